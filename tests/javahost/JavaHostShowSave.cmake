# --show-save under the Java host says what the desktop program says, on a table of data folders:
# a save, its main file damaged (the last good copy loads), its checksum removed, its files
# unreadable to the player (when the test can run as another user), nothing saved; the same output,
# the same message after the program's name, the same exit status, and the store left as it was.
#   cmake -DPROGRAM=... -DJAVA=... -DHOST_JAR=... -DLIBRARY_DIR=... -DASSETS=... -DWORK_DIR=...
#         [-DPRELOAD=...] -P JavaHostShowSave.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# A save with an item carried, made by the Java host itself.
file(WRITE "${WORK_DIR}/play.txt" "wait 3\ntap 88 326\nwait 0.5\ntap 104 297\nwait 2\ntap 55 326\nwait 1\n"
  "tap 160 92\nwait 1\ntap 160 192\nwait 0.5\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env}
  "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -jar "${HOST_JAR}"
  --assets "${ASSETS}" --data-dir "${WORK_DIR}/saved" --script "${WORK_DIR}/play.txt" --seed 9 --offline --lang en
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK_DIR}/saved/UserDefault.xml.last-good")
  message(FATAL_ERROR "making the save: exit status ${status}\n${err}")
endif()

# As another user, when the test runs as root with setpriv; else the player's own files are made unreadable.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/OtherUser.cmake")
escape_other_user(player)

set(cases saved damaged-main no-checksum unreadable nothing-saved)
foreach(case IN LISTS cases)
  set(folder "${WORK_DIR}/${case}")
  set(launcher "")
  if(case STREQUAL "nothing-saved")
    file(MAKE_DIRECTORY "${folder}")
  else()
    file(COPY "${WORK_DIR}/saved/" DESTINATION "${folder}")
  endif()
  if(case STREQUAL "damaged-main")
    file(WRITE "${folder}/UserDefault.xml" "<?xml version=\"1.0\"?><UserDefault crc32=\"00000000\"><entry")
  elseif(case STREQUAL "no-checksum")
    file(READ "${folder}/UserDefault.xml" store)
    string(REGEX REPLACE " crc32=\"[0-9A-F]+\"" "" store "${store}")
    file(WRITE "${folder}/UserDefault.xml" "${store}")
  elseif(case STREQUAL "unreadable")
    if(player)
      execute_process(COMMAND chown ${player}:${player} "${folder}")
      execute_process(COMMAND chmod 700 "${folder}")
      set(launcher ${SETPRIV} --reuid=${player} --regid=${player} --clear-groups)
    else()
      file(CHMOD "${folder}/UserDefault.xml" "${folder}/UserDefault.xml.last-good" PERMISSIONS)
    endif()
  endif()
  file(GLOB_RECURSE before LIST_DIRECTORIES true "${folder}/*")
  set(hashes "")
  foreach(store UserDefault.xml UserDefault.xml.last-good)
    if(EXISTS "${folder}/${store}")
      file(SHA256 "${folder}/${store}" hash)
      string(APPEND hashes "${hash} ")
    endif()
  endforeach()

  execute_process(COMMAND ${launcher} "${PROGRAM}" --show-save --data-dir "${folder}"
    RESULT_VARIABLE desktop_status OUTPUT_VARIABLE desktop_out ERROR_VARIABLE desktop_err)
  execute_process(COMMAND ${launcher} ${CMAKE_COMMAND} -E env ${java_env}
    "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -jar "${HOST_JAR}"
    --assets "${ASSETS}" --show-save --data-dir "${folder}"
    RESULT_VARIABLE java_status OUTPUT_VARIABLE java_out ERROR_VARIABLE java_err)
  # The programs' own lines begin with their names.
  string(REGEX REPLACE "(^|\n)escape-room: " "\\1" desktop_err "${desktop_err}")
  string(REGEX REPLACE "(^|\n)escape-room-java: " "\\1" java_err "${java_err}")
  if(NOT java_status EQUAL desktop_status OR NOT java_out STREQUAL desktop_out OR NOT java_err STREQUAL desktop_err)
    message(FATAL_ERROR "${case}: the Java host's --show-save (status ${java_status}) differs from the desktop "
      "program's (status ${desktop_status}):\n${java_out}${java_err}\n---\n${desktop_out}${desktop_err}")
  endif()
  # What each case must show.
  if(case STREQUAL "unreadable")
    if(NOT java_status EQUAL 1 OR NOT java_err MATCHES "cannot read ${folder}/UserDefault.xml")
      message(FATAL_ERROR "${case}: not refused naming the store: status ${java_status}, ${java_err}")
    endif()
  else()
    string(JSON source GET "${java_out}" source)
    string(JSON items GET "${java_out}" items)
    set(expected_source main)
    # A store without its checksum is damaged as well.
    if(case STREQUAL "damaged-main" OR case STREQUAL "no-checksum")
      set(expected_source last-good)
    elseif(case STREQUAL "nothing-saved")
      set(expected_source none)
    endif()
    if(NOT java_status EQUAL 0 OR NOT source STREQUAL expected_source)
      message(FATAL_ERROR "${case}: status ${java_status}, source ${source} (expected ${expected_source})")
    endif()
    if(NOT case STREQUAL "nothing-saved" AND items MATCHES "^\\[ *\\]$")
      message(FATAL_ERROR "${case}: the carried item is not shown: ${java_out}")
    endif()
  endif()
  # Looking changed nothing.
  file(GLOB_RECURSE after LIST_DIRECTORIES true "${folder}/*")
  set(hashes_after "")
  foreach(store UserDefault.xml UserDefault.xml.last-good)
    if(EXISTS "${folder}/${store}")
      file(SHA256 "${folder}/${store}" hash)
      string(APPEND hashes_after "${hash} ")
    endif()
  endforeach()
  if(NOT before STREQUAL after OR NOT hashes STREQUAL hashes_after)
    message(FATAL_ERROR "${case}: --show-save changed the folder")
  endif()
  if(case STREQUAL "unreadable" AND player)
    execute_process(COMMAND chown -R 0:0 "${folder}")
  endif()
endforeach()
