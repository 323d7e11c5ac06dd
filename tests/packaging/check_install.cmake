# Installs BUILD_DIR into a fresh PREFIX and checks that every file a desktop
# needs is there and that the desktop entry starts the installed program with
# the chosen exam. (desktop-files.sh and man-pages.sh go on from PREFIX.)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path bin/tentor bin/tentor-check share/applications/tentor.desktop
             share/icons/hicolor/32x32/apps/tentor.xpm share/mime/packages/tentor.xml
             share/metainfo/nl.omva_opleidingen.tentor.metainfo.xml
             share/man/man1/tentor.1.gz share/man/man1/tentor-check.1.gz
             share/doc/tentor/copyright ${MODULEDIR}/libtentor-results.so)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/tentor.desktop" entry)
foreach(line "Type=Application" "Exec=tentor %f" "Icon=tentor" "MimeType=application/x-tentor-exam;application/x-tentor-profile;")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()

if(EXISTS "${PREFIX}/bin/tentor-make-reclame")
  message(FATAL_ERROR "tentor-make-reclame is for the repository only, yet it is installed")
endif()
