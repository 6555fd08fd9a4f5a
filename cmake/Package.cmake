# The Debian package of the Linux program (cpack -G DEB in the build folder):
# what the program needs at run time, the copyright and changelog files
# Debian asks for, and a stripped binary.
include(GNUInstallDirs)

set(_gt_doc ${CMAKE_INSTALL_DATADIR}/doc/gm-tolvane)
set(_gt_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${_gt_changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/linux/changelog > ${_gt_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/linux/changelog
  COMMENT "Package changelog"
  VERBATIM)
add_custom_target(gt_changelog ALL DEPENDS ${_gt_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/copyright ${_gt_changelog} DESTINATION ${_gt_doc})

# Packing installs what is built; it does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gm-tolvane)
set(CPACK_PACKAGE_VENDOR "Marnoc")
set(CPACK_PACKAGE_CONTACT "Marnoc <marnoc@gmtolvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "macros, stopwatch and notes for Velmora Online")
set(CPACK_PACKAGE_DESCRIPTION
  "A small desktop companion for Game Masters and players of Velmora Online.
Function keys pressed anywhere type chat commands into the focused window;
a stopwatch times tournaments; a notepad keeps the participants; reference
windows show the Game Master commands, the rules, NPC and object lists and
a world map. The interface is in Spanish.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.gmtolvane.example/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries by dpkg-shlibdeps (Qt 6, X11, XTest, XInput2, RandR, the C
# and C++ run time); besides them the Qt platform plugin that opens the X
# display and the fonts the windows are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
