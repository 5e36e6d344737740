# cmake --install: the program, its desktop entry, the icon in the hicolor
# theme sizes and the help manual. The icons come from the artwork the build
# draws (cmake/resources.cmake).
include(GNUInstallDirs)

install(TARGETS vantel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/vantel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${VANTEL_ICON_SIZES})
  install(FILES ${VANTEL_ART_DIR}/icons/10001_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vantel.png)
endforeach()
# Where the help window looks beside the program, for the shell's open too.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/resources/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantel/help)
