# Installs the build into a fresh prefix and checks what a Debian user gets: the program in bin,
# its assets, the menu entry and the icon in share, and an installed program that plays from the
# installed assets (a strings file taken out of them is missed, though the build tree has it).
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P Install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(file bin/escape-room share/escape-room/dot_font.fnt share/escape-room/hd/Default.png
             share/escape-room/strings_en.txt share/applications/escape-room.desktop
             share/icons/hicolor/128x128/apps/escape-room.png)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
file(READ "${prefix}/share/applications/escape-room.desktop" entry)
if(NOT entry MATCHES "Exec=escape-room\n" OR NOT entry MATCHES "Icon=escape-room\n" OR NOT entry MATCHES "Name=Escape Room\n")
  message(FATAL_ERROR "the menu entry does not start the program with its icon:\n${entry}")
endif()

set(run "${prefix}/bin/escape-room" --headless --frames 30 --offline --data-dir "${WORK_DIR}/data")
execute_process(COMMAND ${run} --screenshot "${WORK_DIR}/installed.png" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK_DIR}/installed.png")
  message(FATAL_ERROR "the installed program did not run (${status}):\n${err}")
endif()
file(REMOVE "${prefix}/share/escape-room/strings_en.txt")
execute_process(COMMAND ${run} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT err MATCHES "cannot use strings_en.txt")
  message(FATAL_ERROR "the installed program did not read the installed assets:\n${err}")
endif()
