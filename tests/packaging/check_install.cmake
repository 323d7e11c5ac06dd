# Installs BUILD_DIR into a fresh PREFIX and checks that every file a desktop
# needs is there and that the desktop entry starts the installed program.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path bin/tentor bin/tentor-check share/applications/tentor.desktop
             share/icons/hicolor/32x32/apps/tentor.xpm)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/tentor.desktop" entry)
foreach(line "Type=Application" "Exec=tentor" "Icon=tentor")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()
