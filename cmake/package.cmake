# cpack -G DEB: a Debian package of what cmake --install installs, under /usr.
# Run from the build folder: cpack -G DEB (dpkg-shlibdeps from dpkg-dev finds
# the library packages the program needs).
set(CPACK_PACKAGE_NAME vantel)
set(CPACK_PACKAGE_VENDOR "Vantel developers")
set(CPACK_PACKAGE_CONTACT "Vantel developers <vantel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keystroke-programmable RPN scientific calculator")
set(CPACK_PACKAGE_DESCRIPTION
  "Vantel is a scientific calculator in reverse Polish notation that is
programmed by keystrokes, like a hand-held programmable calculator: a
four-level stack with LASTx, thirty storage registers with statistics sums,
FIX, SCI and ENG display modes and a 99-line program memory with labels,
subroutines, tests and loops. Every key has a letter on the keyboard, the
memory is kept between sessions, and Undo takes back what was keyed.
Programs are listed, stepped through, saved as plain text and printed. A
second window plots data sets fed by programs or data files, prints them,
exports them as BMP, GIF, PNG or SVG pictures and copies them to the
clipboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The display's monospaced face is found by name, not linked, so dpkg-shlibdeps
# cannot see it; the library packages it finds are added to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Qt loads its Wayland platform from a plugin package of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
