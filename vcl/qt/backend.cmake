# What the build outside vcl/ needs to know of this backend, read by the
# top-level CMakeLists.txt before anything is built.
#
# Packages the program needs at run time that the package's scan of linked
# libraries cannot see: the toolkit loads its window system plugins itself,
# and the distribution only recommends the package that holds them.
set(TRELLISK_BACKEND_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The titles of the file dialogs, which the tests that drive the program on
# the screen wait for.
set(TRELLISK_BACKEND_SAVE_DIALOG_TITLE "Save As")
set(TRELLISK_BACKEND_OPEN_DIALOG_TITLE "Open")
