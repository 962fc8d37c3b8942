# Runs the real program where the start must be refused, and checks that the player is told which
# file and why (exit status 1), that no game starts (no seed line, no frame), and that nothing of
# the progress is changed:
# - a copy of the build's assets with one file damaged or missing, of every kind, through --assets;
# - a second copy of the program on a data folder another copy holds, while the first plays on
#   and keeps its save; headless runs on other folders are not held up;
# - a store the program may not read (root only: a store of another user, mode 600, with the
#   program run as a free user through setpriv).
#   cmake -DPROGRAM=... -DASSETS=... -DWORK_DIR=... -P StartRefusals.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(headless --headless --frames 5 --offline --lang en)

function(expect_refused what file_pattern)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "${what}: the start must be refused with exit status 1, got ${status}\n${err}")
  endif()
  if(NOT err MATCHES "escape-room: [^\n]*${file_pattern}")
    message(FATAL_ERROR "${what}: the message must name ${file_pattern}, got:\n${err}")
  endif()
  if(err MATCHES "Init Random")
    message(FATAL_ERROR "${what}: the game must not start, got:\n${err}")
  endif()
endfunction()

# Damaged assets, one case a copy: the file to change and what becomes of it ("" deletes it).
set(cases
  "deleted picture|main_dot.png|"
  "empty font|dot_font.fnt|EMPTY"
  "line height 0|dot_font.fnt|s/lineHeight=[0-9]+/lineHeight=0/"
  "line height INT_MIN|dot_font_back.fnt|s/lineHeight=[0-9]+/lineHeight=-2147483648/"
  "2^31 characters|dot_font.fnt|s/chars count=[0-9]+/chars count=2147483648/"
  "a page outside the folder|dot_font.fnt|s/file=\"dot_font.png\"/file=\"..\\/..\\/etc\\/passwd\"/"
  "a broken sound|se06.ogg|BROKEN"
  "a missing strings file|strings_ja.txt|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(LENGTH parts count)
  set(change "")
  if(count GREATER 2)
    list(GET parts 2 change)
  endif()
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(copy "${WORK_DIR}/assets-${folder}")
  file(COPY "${ASSETS}/" DESTINATION "${copy}")
  if(change STREQUAL "")
    file(REMOVE "${copy}/${file}")
  elseif(change STREQUAL "EMPTY")
    file(WRITE "${copy}/${file}" "")
  elseif(change STREQUAL "BROKEN")
    file(WRITE "${copy}/${file}" "OggS but nothing of Vorbis after it")
  else()
    string(REGEX MATCH "^s/(.*[^\\])/(.*)/$" matched "${change}")
    set(from "${CMAKE_MATCH_1}")
    string(REPLACE "\\/" "/" to "${CMAKE_MATCH_2}")
    file(READ "${copy}/${file}" text)
    string(REGEX REPLACE "${from}" "${to}" changed "${text}")
    if(changed STREQUAL text)
      message(FATAL_ERROR "${name}: the change did not apply to ${file}")
    endif()
    file(WRITE "${copy}/${file}" "${changed}")
  endif()
  execute_process(COMMAND "${PROGRAM}" ${headless} --assets "${copy}" --data-dir "${WORK_DIR}/data-${folder}"
                          --screenshot "${WORK_DIR}/${folder}.png"
    TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
  expect_refused("${name}" "${copy}/${file}: ")
  if(EXISTS "${WORK_DIR}/${folder}.png")
    message(FATAL_ERROR "${name}: a refused start must draw no frame")
  endif()
endforeach()
# A relative --assets is the same folder, named absolute.
execute_process(COMMAND "${PROGRAM}" ${headless} --assets "assets-deleted_picture" --data-dir "${WORK_DIR}/data-relative"
  WORKING_DIRECTORY "${WORK_DIR}" TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
expect_refused("a relative asset folder" "${WORK_DIR}/assets-deleted_picture/main_dot.png: ")

# Two copies on one data folder. The first plays in a window on the dummy video driver, in real
# time, from a save a script made; the second is refused while the first holds the folder.
set(shared "${WORK_DIR}/shared")
file(WRITE "${WORK_DIR}/new-game.txt" "wait 3\ntap 88 326\nwait 0.5\ntap 104 297\nwait 2\ntap 290 345\nwait 1\n")
execute_process(COMMAND "${PROGRAM}" --script "${WORK_DIR}/new-game.txt" --offline --seed 1 --data-dir "${shared}"
  TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS "${shared}/UserDefault.xml")
  message(FATAL_ERROR "the first run did not save (${status})\n${err}")
endif()
execute_process(COMMAND "${PROGRAM}" --show-save --data-dir "${shared}" OUTPUT_VARIABLE saved_before RESULT_VARIABLE status)
file(MD5 "${shared}/UserDefault.xml" store_before)
# The first copy runs until it is told to go (SIGTERM closes the window as the player would), once
# the second has been turned away; the shell reports both.
execute_process(
  COMMAND sh -c [=[
    program=$1; shared=$2; other=$3
    SDL_VIDEODRIVER=dummy "$program" --offline --seed 1 --data-dir "$shared" --frames 36000 2>"$shared.first.err" &
    first=$!
    # The lock file names the holder once it holds the folder.
    for i in $(seq 1 600); do
      grep -qx "$first" "$shared/escape-room.lock" 2>/dev/null && break
      sleep 0.05
    done
    "$program" --headless --frames 5 --offline --data-dir "$shared" 2>"$shared.second.err"
    echo "second=$?"
    "$program" --headless --frames 5 --offline --data-dir "$other" 2>"$shared.other.err"
    echo "other=$?"
    kill -TERM "$first"
    wait "$first"
    echo "first=$? pid=$first"
  ]=] sh "${PROGRAM}" "${shared}" "${WORK_DIR}/other"
  TIMEOUT 180 RESULT_VARIABLE status OUTPUT_VARIABLE out)
file(READ "${shared}.second.err" err)
if(NOT out MATCHES "second=1\n")
  message(FATAL_ERROR "a second copy on a held folder must exit 1, got:\n${out}\n${err}")
endif()
string(REGEX MATCH "pid=([0-9]+)" ignored "${out}")
set(first_pid "${CMAKE_MATCH_1}")
if(NOT err MATCHES "the game is already running with ${shared} \\(process ${first_pid}\\)")
  message(FATAL_ERROR "the second copy must name the folder and the first copy's process ${first_pid}, got:\n${err}")
endif()
if(NOT out MATCHES "other=0\n")
  message(FATAL_ERROR "a copy on another folder must run, got:\n${out}")
endif()
if(NOT out MATCHES "first=0 ")
  file(READ "${shared}.first.err" first_err)
  message(FATAL_ERROR "the first copy must play on and leave normally, got:\n${out}\n${first_err}")
endif()
execute_process(COMMAND "${PROGRAM}" --show-save --data-dir "${shared}" OUTPUT_VARIABLE saved_after RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT saved_after STREQUAL saved_before)
  message(FATAL_ERROR "the first copy's progress changed:\nbefore ${saved_before}\nafter ${saved_after}")
endif()

# A store of another user that the program may not read: only root can make one and drop to a
# free user; elsewhere this part says it was skipped.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/OtherUser.cmake")
escape_other_user(free_uid)
if(NOT free_uid)
  message(STATUS "skipped: an unreadable store needs root, setpriv and a free user id")
  return()
endif()
set(denied "${WORK_DIR}/denied")
file(COPY "${shared}/" DESTINATION "${denied}")
file(REMOVE "${denied}/escape-room.lock")
execute_process(COMMAND chown -R ${free_uid}:${free_uid} "${denied}")
execute_process(COMMAND chown 0:0 "${denied}/UserDefault.xml")
file(CHMOD "${denied}/UserDefault.xml" PERMISSIONS OWNER_READ OWNER_WRITE)
file(CHMOD "${WORK_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(MD5 "${denied}/UserDefault.xml" main_before)
file(MD5 "${denied}/UserDefault.xml.last-good" last_good_before)
execute_process(
  COMMAND ${SETPRIV} --reuid=${free_uid} --regid=${free_uid} --clear-groups env HOME=${denied}
          "${PROGRAM}" ${headless} --assets "${ASSETS}" --data-dir "${denied}"
  TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
expect_refused("a store of another user" "${denied}/UserDefault.xml")
if(NOT err MATCHES "ermission denied")
  message(FATAL_ERROR "the message must say why the store cannot be read, got:\n${err}")
endif()
file(MD5 "${denied}/UserDefault.xml" main_after)
file(MD5 "${denied}/UserDefault.xml.last-good" last_good_after)
if(NOT main_before STREQUAL main_after OR NOT last_good_before STREQUAL last_good_after OR EXISTS "${denied}/UserDefault.xml.damaged")
  message(FATAL_ERROR "a refused start must leave the store and its last good copy as they were")
endif()
