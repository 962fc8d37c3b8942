# Installs the build into a fresh prefix, stripped as the README says, and checks what a Debian user
# gets: the program in bin without debugging symbols, its assets, the menu entry, the icon at every
# theme size and the software centre's metadata in share, both valid, and an installed program that
# plays from the installed assets only (a strings file taken out of them stops the start, though
# the build tree has it).
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P Install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --strip
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
set(icons)
foreach(size 16 32 48 64 128 256)
  list(APPEND icons share/icons/hicolor/${size}x${size}/apps/escape-room.png)
endforeach()
foreach(file bin/escape-room share/escape-room/dot_font.fnt share/escape-room/hd/Default.png
             share/escape-room/strings_en.txt share/applications/escape-room.desktop
             share/metainfo/jp.co.kestrowe.dotroomescape.metainfo.xml ${icons})
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
execute_process(COMMAND readelf --sections "${prefix}/bin/escape-room" OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR sections MATCHES "\\.debug_info|\\.symtab")
  message(FATAL_ERROR "the installed program is not stripped (${status})")
endif()
foreach(check "desktop-file-validate;${prefix}/share/applications/escape-room.desktop"
              "appstreamcli;validate;--no-net;${prefix}/share/metainfo/jp.co.kestrowe.dotroomescape.metainfo.xml")
  list(GET check 0 tool)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    message(FATAL_ERROR "${tool} is missing: scripts/install-deps.sh installs it")
  endif()
  list(POP_FRONT check)
  execute_process(COMMAND ${tool_path} ${check} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} refuses the install's file (${status}):\n${out}${err}")
  endif()
  unset(tool_path)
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
# A file taken out of the installed assets stops the start, named where it was looked for,
# though the build tree has it: the installed program never falls back to another folder.
file(REMOVE "${prefix}/share/escape-room/strings_en.txt")
execute_process(COMMAND ${run} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "${prefix}/share/escape-room/strings_en.txt: ")
  message(FATAL_ERROR "the installed program must stop on its own missing strings file (${status}):\n${err}")
endif()
# The whole folder gone: the same, naming what is missing there.
file(REMOVE_RECURSE "${prefix}/share/escape-room")
execute_process(COMMAND ${run} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "${prefix}/share/escape-room")
  message(FATAL_ERROR "the installed program must stop without its assets (${status}):\n${err}")
endif()
