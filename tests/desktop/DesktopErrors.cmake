# Runs the real program where a player's machine can go wrong and checks that the player is told:
# - a data folder that cannot be made or written stops the start with a message (exit 1);
# - a save that fails later is reported on standard error while the game goes on, and the store
#   saved before stays as it was;
# - without a display the program says so in its own words only, and how to play headless
#   instead of running unseen;
# - the folders follow XDG_DATA_HOME and XDG_CACHE_HOME, else HOME's usual places.
#   cmake -DPROGRAM=... -DWORK_DIR=... -P DesktopErrors.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(headless --headless --frames 5 --offline)

# Runs the program with the arguments after the environment changes given before "--".
function(run_program)
  cmake_parse_arguments(RUN "" "" "ENV;ARGS" ${ARGN})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${RUN_ENV} "${PROGRAM}" ${RUN_ARGS}
    TIMEOUT 120
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Data folders that cannot hold a save: a file in the way, and a place where no folder can be made.
file(WRITE "${WORK_DIR}/a-file" "not a folder\n")
foreach(folder "${WORK_DIR}/a-file/sub" "/proc/escape-room-test")
  run_program(ARGS ${headless} --data-dir "${folder}")
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "an unusable data folder ${folder} must exit 1, got ${status}\n${err}")
  endif()
  if(NOT err MATCHES "cannot keep the game's progress in the data folder ${folder}: .*--data-dir")
    message(FATAL_ERROR "the message must name the folder, why, and the way out, got:\n${err}")
  endif()
  if(err MATCHES "Init Random")
    message(FATAL_ERROR "the game must not start on an unusable data folder")
  endif()
endforeach()

# A read-only folder; root writes anywhere, so only another user can see this one.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  file(MAKE_DIRECTORY "${WORK_DIR}/read-only")
  file(CHMOD "${WORK_DIR}/read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
  run_program(ARGS ${headless} --data-dir "${WORK_DIR}/read-only")
  file(CHMOD "${WORK_DIR}/read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(NOT status EQUAL 1 OR NOT err MATCHES "cannot keep the game's progress")
    message(FATAL_ERROR "a read-only data folder must stop the start, got ${status}\n${err}")
  endif()
endif()

# A save that fails once the game runs: a first run saves, then a second one plays into the
# game under a file-size limit far below the store's size, so its save cannot be written, even for
# root. The player is told, the game plays to the end, and the store saved before is untouched.
set(played "${WORK_DIR}/played")
file(WRITE "${WORK_DIR}/new-game.txt" "wait 3\ntap 88 326\nwait 0.5\ntap 104 297\nwait 2\ntap 290 345\nwait 1\n")
run_program(ARGS --script "${WORK_DIR}/new-game.txt" --offline --data-dir "${played}")
if(NOT status EQUAL 0 OR NOT EXISTS "${played}/UserDefault.xml")
  message(FATAL_ERROR "the first run did not save (${status})\n${err}")
endif()
file(MD5 "${played}/UserDefault.xml" saved_before)
# The limit is in blocks of 512 bytes; ignoring SIGXFSZ turns a write beyond it into an error.
execute_process(
  COMMAND sh -c "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"" "${PROGRAM}"
          --script "${WORK_DIR}/new-game.txt" --offline --data-dir "${played}"
  TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a failed save must not stop the game, got ${status}\n${err}")
endif()
if(NOT err MATCHES "escape-room: the game could not be saved \\(.+\\); it goes on")
  message(FATAL_ERROR "a failed save must be reported, got:\n${err}")
endif()
file(MD5 "${played}/UserDefault.xml" saved_after)
if(NOT saved_before STREQUAL saved_after)
  message(FATAL_ERROR "the failed save replaced the store saved before")
endif()

# No display: a clear word and exit 1 instead of an invisible window that never ends.
run_program(ENV --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
            ARGS --frames 600 --offline --data-dir "${WORK_DIR}/no-display")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "without a display the program must exit 1, got ${status}\n${err}")
endif()
if(NOT err MATCHES "no display" OR NOT err MATCHES "--script")
  message(FATAL_ERROR "the message must say there is no display and how to run headless, got:\n${err}")
endif()
# Only the game's own words: the window systems' libraries are not asked to complain.
string(REGEX REPLACE "escape-room: [^\n]*\n|To play without a window[^\n]*\n" "" rest "${err}")
if(NOT rest STREQUAL "")
  message(FATAL_ERROR "without a display nothing but the program's own message may be printed, got:\n${err}")
endif()

# The folders: XDG first, relative XDG paths ignored, then HOME.
set(xdg "${WORK_DIR}/xdg")
run_program(ENV "XDG_DATA_HOME=${xdg}/data" "XDG_CACHE_HOME=${xdg}/cache" "HOME=${xdg}/home" ARGS ${headless})
if(NOT status EQUAL 0 OR NOT EXISTS "${xdg}/data/escape-room/UserDefault.xml")
  message(FATAL_ERROR "the save belongs in XDG_DATA_HOME/escape-room (${status})\n${err}")
endif()
if(NOT IS_DIRECTORY "${xdg}/cache/escape-room" OR EXISTS "${xdg}/data/escape-room/caches" OR EXISTS "${xdg}/home")
  message(FATAL_ERROR "the caches belong in XDG_CACHE_HOME/escape-room, and nothing in HOME")
endif()
run_program(ENV "XDG_DATA_HOME=relative/data" --unset=XDG_CACHE_HOME "HOME=${xdg}/home" ARGS ${headless})
if(NOT status EQUAL 0 OR NOT EXISTS "${xdg}/home/.local/share/escape-room/UserDefault.xml"
   OR NOT IS_DIRECTORY "${xdg}/home/.cache/escape-room")
  message(FATAL_ERROR "without a usable XDG folder the save goes to ~/.local/share and the caches to ~/.cache (${status})\n${err}")
endif()
