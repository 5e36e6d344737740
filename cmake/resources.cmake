# Artwork, sounds and the help manual, compiled into vantel_resources.
# The pictures and sounds are drawn by vantel_artgen at build time; it links
# vantel_core, so the resources live in a library of their own that only the
# executables link (an object library: its registration runs without any
# Q_INIT_RESOURCE call in the mains).
set(VANTEL_ART_DIR ${PROJECT_BINARY_DIR}/art)
set(VANTEL_HELP_DIR ${PROJECT_SOURCE_DIR}/src/resources/help)
file(GLOB VANTEL_HELP_FILES CONFIGURE_DEPENDS ${VANTEL_HELP_DIR}/*)

# What the generator writes, so that a missing file is drawn again.
set(VANTEL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VANTEL_ART_FILES)
foreach(id 1011 1012 1013 1014 10002 10001 15550)
  list(APPEND VANTEL_ART_FILES ${VANTEL_ART_DIR}/bitmaps/${id}.png ${VANTEL_ART_DIR}/bitmaps/${id}@2x.png
       ${VANTEL_ART_DIR}/bitmaps/${id}.img)
endforeach()
foreach(id 10001 15550)
  foreach(size ${VANTEL_ICON_SIZES})
    list(APPEND VANTEL_ART_FILES ${VANTEL_ART_DIR}/icons/${id}_${size}.png ${VANTEL_ART_DIR}/icons/${id}_${size}.img)
  endforeach()
endforeach()
foreach(id RANGE 10050 10058)
  list(APPEND VANTEL_ART_FILES ${VANTEL_ART_DIR}/sounds/${id}.wav)
endforeach()

set(VANTEL_ART_QRC ${VANTEL_ART_DIR}/vantel_resources.qrc)
add_custom_command(
  OUTPUT ${VANTEL_ART_QRC} ${VANTEL_ART_FILES}
  # A runtime folder of its own, so a build without a login session leaves
  # nothing behind in /tmp.
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${VANTEL_ART_DIR}/runtime
          $<TARGET_FILE:vantel_artgen> ${VANTEL_ART_DIR} ${VANTEL_HELP_DIR}
  DEPENDS vantel_artgen ${VANTEL_HELP_FILES}
  COMMENT "Drawing the artwork and sounds"
  VERBATIM)

set(VANTEL_ART_CPP ${VANTEL_ART_DIR}/qrc_vantel_resources.cpp)
add_custom_command(
  OUTPUT ${VANTEL_ART_CPP}
  COMMAND Qt6::rcc --name vantel_resources --output ${VANTEL_ART_CPP} ${VANTEL_ART_QRC}
  DEPENDS ${VANTEL_ART_QRC} ${VANTEL_ART_FILES} ${VANTEL_HELP_FILES}
  VERBATIM)

add_library(vantel_resources OBJECT ${VANTEL_ART_CPP})
set_target_properties(vantel_resources PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
target_link_libraries(vantel_resources PRIVATE Qt6::Core)
target_link_libraries(vantel PRIVATE vantel_resources)
