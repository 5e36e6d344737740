# cmake --install: the program, its desktop entry and software-centre entry,
# the icon in the hicolor theme sizes, the help manual, the man page and the
# package documents. The icons come from the artwork the build draws
# (cmake/resources.cmake).
include(GNUInstallDirs)

# The folders the rules below install into; those missing before an install
# (and their missing parents) are recorded for the uninstall target
# (cmake/install_record.cmake).
set(VANTEL_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR}/vantel/plugins
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_DATADIR}/vantel/help ${CMAKE_INSTALL_DATADIR}/vantel/examples
    ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR} ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
foreach(size ${VANTEL_ICON_SIZES})
  list(APPEND VANTEL_INSTALL_FOLDERS ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(CMAKE_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(VANTEL_INSTALL_FOLDERS \"${VANTEL_INSTALL_FOLDERS}\")")
install(CODE [[
  set(VANTEL_NEW_FOLDERS "")
  foreach(rel IN LISTS VANTEL_INSTALL_FOLDERS)
    set(d "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${rel}")
    while(NOT EXISTS "${d}" AND NOT d STREQUAL "/" AND NOT d STREQUAL "")
      list(APPEND VANTEL_NEW_FOLDERS "${d}")
      get_filename_component(d "${d}" DIRECTORY)
    endwhile()
  endforeach()
  # The menu's refresh below may make this cache; it is the install's then.
  set(VANTEL_NEW_FILES "")
  set(cache "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/mimeinfo.cache")
  if("$ENV{DESTDIR}" STREQUAL "" AND NOT EXISTS "${cache}")
    list(APPEND VANTEL_NEW_FILES "${cache}")
  endif()
]])

# Installed programs are stripped even without --strip: the debug
# information quadruples the file and stays available in the build tree.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS vantel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A folder of its own below the library folder: the module is opened by its
# path and is nothing the dynamic linker's cache should list.
install(TARGETS vantel_sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vantel/plugins)
# strip keeps the C runtime's compiler stamps in .comment; packages drop them.
install(CODE "set(VANTEL_OBJCOPY \"${CMAKE_OBJCOPY}\")
  set(VANTEL_BINARIES \"${CMAKE_INSTALL_BINDIR}/vantel\" \"${CMAKE_INSTALL_LIBDIR}/vantel/plugins/vantel-sound.so\")")
install(CODE [[
  if(VANTEL_OBJCOPY)
    foreach(bin ${VANTEL_BINARIES})
      execute_process(COMMAND ${VANTEL_OBJCOPY} --remove-section=.comment
                      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${bin}")
    endforeach()
  endif()
]])
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/vantel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/org.example.vantel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${VANTEL_ICON_SIZES})
  install(FILES ${VANTEL_ART_DIR}/icons/10001_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vantel.png)
endforeach()
# Where the help window looks beside the program, for the shell's open too.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/resources/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantel/help)

# Help > Examples lists these, beside the program in the build tree (copied
# there by the build) and here once installed.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/resources/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantel/examples)

# man and Debian's tools expect compressed pages and changelogs; -n keeps the
# bytes the same from build to build.
set(VANTEL_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
add_custom_command(
  OUTPUT ${VANTEL_DOC_DIR}/vantel.1.gz ${VANTEL_DOC_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTEL_DOC_DIR}
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/src/resources/vantel.1
          ${VANTEL_DOC_DIR}/vantel.1.gz
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/cmake/deb/changelog
          ${VANTEL_DOC_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/vantel.1 ${PROJECT_SOURCE_DIR}/cmake/deb/changelog
  VERBATIM)
add_custom_target(vantel_docs ALL DEPENDS ${VANTEL_DOC_DIR}/vantel.1.gz ${VANTEL_DOC_DIR}/changelog.gz)
install(FILES ${VANTEL_DOC_DIR}/vantel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/deb/copyright ${VANTEL_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package's reasons for lintian's remarks, for staged installs (cpack and
# other packagers); a plain install has no use for them.
install(CODE "set(VANTEL_OVERRIDES \"${PROJECT_SOURCE_DIR}/cmake/deb/lintian-overrides\")")
install(CODE [[
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    file(INSTALL "${VANTEL_OVERRIDES}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/lintian/overrides"
         RENAME vantel)
  endif()
]])

# After a "sudo cmake --install" the list of installed files belongs to root;
# the user may still delete it in the own build folder, so a later install as
# the user (or cpack) can write it afresh.
install(CODE "file(REMOVE \"${PROJECT_BINARY_DIR}/install_manifest.txt\")")

# The menu shows the entry only once the desktop database knows it, and a
# stale icon cache hides the new icon. Packages leave this to the system's
# own triggers, so a staged install (DESTDIR, cpack) skips it.
install(CODE "set(VANTEL_DATA \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "" AND NOT CPACK_GENERATOR)
    find_program(VANTEL_UPDATE_DESKTOP_DB update-desktop-database)
    if(VANTEL_UPDATE_DESKTOP_DB)
      execute_process(COMMAND ${VANTEL_UPDATE_DESKTOP_DB} -q "${VANTEL_DATA}/applications")
    endif()
    set(icons "${VANTEL_DATA}/icons/hicolor")
    find_program(VANTEL_UPDATE_ICON_CACHE gtk-update-icon-cache)
    if(VANTEL_UPDATE_ICON_CACHE AND EXISTS "${icons}/icon-theme.cache")
      execute_process(COMMAND ${VANTEL_UPDATE_ICON_CACHE} -q -f -t "${icons}")
    endif()
  endif()
]])
