# Debian package of the program: run `cpack -G DEB` (or just `cpack`) in a
# configured and built build folder. The package holds what the install rules
# put under the prefix, with the prefix set to /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trellisk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TRELLISK_AUTHOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compose the map lists of arena files")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorlin's Trellisk composes the entries of arena files, the plain-text
lists of maps a multiplayer game offers. For each map you fill in its BSP
file name, in-game name and frag limit and tick its game types and bots;
the program collects the entries in an editable document and saves it as an
arena file or exports it as a text file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A package carries no debugging information; the build folder keeps it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Trellisk maintainers <maintainers@trellisk.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRELLISK_WEBSITE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries the program links. Qt loads its window
# system plugins at run time instead, and Debian only recommends the package
# holding them, so without this a minimal system could not open the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")

include(CPack)
