# What the build outside vcl/ needs to know of this backend, read by the
# top-level CMakeLists.txt before anything is built.
#
# The program imports system DLLs only: no package to depend on.
set(TRELLISK_BACKEND_PACKAGE_DEPENDS "")
# The titles of the system's file dialogs, which the tests that drive the
# program on the screen wait for.
set(TRELLISK_BACKEND_SAVE_DIALOG_TITLE "Save As")
set(TRELLISK_BACKEND_OPEN_DIALOG_TITLE "Open")
