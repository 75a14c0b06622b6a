# Debian package of the program: scripts/package-deb builds it the way a
# release is built. Run by hand, `cpack -G DEB` in a configured and built
# build folder makes the same package, only without Debian's compiler flags.
# The package holds what the install rules put under the prefix, with the
# prefix set to /usr, and the Debian files below.

if(WIN32)
  # Windows: `cpack` in the cross build folder makes a zip and an installer
  # (NSIS, which Debian packages), both holding the program and its read-me
  # side by side, since Help > Read Me opens readme.txt from the folder the
  # program runs in, and trellisk.com, which a cmd prompt runs for
  # "trellisk --check", beside trellisk.exe. Only their own component goes
  # in, none of the files a Linux install puts under share/.
  install(TARGETS trellisk trellisk_console RUNTIME DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/readme.txt
          DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};windows;/")

  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_NAME trellisk)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "${TRELLISK_AUTHOR}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compose the map lists of arena files")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

  # Program Files\Trellisk, a Start menu folder "Quorlin's Trellisk" with the
  # program started in its install folder, and an uninstaller that Add or
  # Remove Programs lists under the program's title.
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Trellisk)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Trellisk)
  set(CPACK_NSIS_PACKAGE_NAME "Quorlin's Trellisk")
  set(CPACK_NSIS_DISPLAY_NAME "Quorlin's Trellisk")
  set(CPACK_PACKAGE_EXECUTABLES trellisk "Quorlin's Trellisk")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_INSTALLED_ICON_NAME trellisk.exe)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/trellisk.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/trellisk.ico)
  set(CPACK_NSIS_URL_INFO_ABOUT "${TRELLISK_WEBSITE}")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # A 64-bit installer for a 64-bit program: it installs into the 64-bit
  # Program Files and registry, and runs where only 64-bit Wine is installed.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  # Explorer's "Open with" lists the program for .arena files without
  # taking them over: whatever opens them by default stays as it was. The
  # program's own entry says which types it opens, and a type of ours joins
  # the extension's list of possible ones. The uninstaller takes out exactly
  # these, and the extension's keys only when nothing else is left in them.
  # Written as the installer script reads them; CPack writes the value into
  # its configuration unescaped and reads it back, so it is escaped once.
  set(open_with_install [=[
    WriteRegStr SHCTX "Software\Classes\Applications\trellisk.exe" "FriendlyAppName" "Quorlin's Trellisk"
    WriteRegStr SHCTX "Software\Classes\Applications\trellisk.exe\SupportedTypes" ".arena" ""
    WriteRegStr SHCTX "Software\Classes\Applications\trellisk.exe\shell\open\command" "" '"$INSTDIR\trellisk.exe" "%1"'
    WriteRegStr SHCTX "Software\Classes\Trellisk.arena" "" "Arena file"
    WriteRegStr SHCTX "Software\Classes\Trellisk.arena\shell\open\command" "" '"$INSTDIR\trellisk.exe" "%1"'
    WriteRegStr SHCTX "Software\Classes\.arena\OpenWithProgids" "Trellisk.arena" ""
    System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
  ]=])
  set(open_with_uninstall [=[
    DeleteRegKey SHCTX "Software\Classes\Applications\trellisk.exe"
    DeleteRegKey SHCTX "Software\Classes\Trellisk.arena"
    DeleteRegValue SHCTX "Software\Classes\.arena\OpenWithProgids" "Trellisk.arena"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.arena\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.arena"
    System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
  ]=])
  foreach(commands open_with_install open_with_uninstall)
    string(REPLACE "\\" "\\\\" ${commands} "${${commands}}")
    string(REPLACE "\"" "\\\"" ${commands} "${${commands}}")
  endforeach()
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "${open_with_install}")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "${open_with_uninstall}")
  include(CPack)
  return()
endif()

# The licence goes with every install. Its Debian form, in Debian's
# machine-readable copyright format, takes holder and terms from LICENSE, so
# the two cannot drift apart.
set(licence_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence_file})
file(READ ${licence_file} licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) <year> <holder>\" line")
endif()
set(trellisk_copyright "${CMAKE_MATCH_1}")
string(FIND "${licence}" "${CMAKE_MATCH_0}" copyright_at)
string(LENGTH "${CMAKE_MATCH_0}" copyright_length)
math(EXPR terms_at "${copyright_at} + ${copyright_length}")
string(SUBSTRING "${licence}" ${terms_at} -1 terms)
string(STRIP "${terms}" terms)
# Every line of the terms is indented by one blank; an empty line becomes " .".
string(REPLACE "\n" "\n " trellisk_licence " ${terms}")
string(REPLACE "\n \n" "\n .\n" trellisk_licence "${trellisk_licence}")
configure_file(packaging/debian/copyright.in packaging/debian/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Files only the package carries, kept out of a plain install by their own
# component: Debian's changelog, compressed without name or time stamp so the
# same changelog gives the same bytes; lintian's notes on this package; and
# the program stripped of the compiler's identification as well as its
# symbols (the install has already stripped it when cpack asks for that).
# file(INSTALL) puts DESTDIR in front by itself; a plain command needs it
# spelled out.
set(debian_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set(debian_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/debian/changelog.Debian.gz)
find_program(TRELLISK_GZIP gzip REQUIRED)
install(CODE "
  execute_process(COMMAND [[${TRELLISK_GZIP}]] -9 -n -c [[${debian_changelog}]]
                  OUTPUT_FILE [[${debian_changelog_gz}]]
                  COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\"
       TYPE FILE FILES [[${debian_changelog_gz}]])
  execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/trellisk\"
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TRELLISK_WINDOW_PART_DIR}/libtrellisk-window.so\"
                  COMMAND_ERROR_IS_FATAL ANY)
" COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME trellisk
        COMPONENT deb EXCLUDE_FROM_ALL)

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
# Everything a plain install puts in place, then the package's own files.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};deb;/")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Trellisk maintainers <maintainers@trellisk.example>")
# The first entry of Debian's changelog names this package revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The desktop entry files the program under Development: it is a tool for
# building maps, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRELLISK_WEBSITE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries the program links; what the backend
# loads at run time besides, it declares (vcl/<backend>/backend.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TRELLISK_BACKEND_PACKAGE_DEPENDS}")
# Help > Read Me and Go To Website hand their target to xdg-open; without it
# they do nothing at all.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
