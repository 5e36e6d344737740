# What an install made, so the uninstall target can take it back: every file
# it wrote and every folder that was not there before it. Included last, so
# every install rule has run when the record is written. The record lives in
# the build folder (VANTEL_INSTALL_RECORD names another) and grows with each
# install, so installing twice and uninstalling once leaves nothing.
set(VANTEL_INSTALL_RECORD_DEFAULT ${PROJECT_BINARY_DIR}/install_record.txt)
install(CODE "set(VANTEL_INSTALL_RECORD_DEFAULT \"${VANTEL_INSTALL_RECORD_DEFAULT}\")")
install(CODE [[
  set(record "$ENV{VANTEL_INSTALL_RECORD}")
  if(record STREQUAL "")
    set(record "${VANTEL_INSTALL_RECORD_DEFAULT}")
  endif()
  set(lines "")
  if(EXISTS "${record}")
    file(STRINGS "${record}" lines)
  endif()
  foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND lines "file ${f}")
  endforeach()
  foreach(f IN LISTS VANTEL_NEW_FILES)
    if(EXISTS "${f}")
      list(APPEND lines "file ${f}")
    endif()
  endforeach()
  foreach(d IN LISTS VANTEL_NEW_FOLDERS)
    list(APPEND lines "folder ${d}")
  endforeach()
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE "${record}" "${text}\n")
]])

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DVANTEL_INSTALL_RECORD_DEFAULT=${VANTEL_INSTALL_RECORD_DEFAULT}
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what cmake --install installed from this build folder"
  VERBATIM)
