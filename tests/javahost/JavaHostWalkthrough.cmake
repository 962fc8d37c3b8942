# The whole game under the Java host's script player, started through scripts/escape-room-java with
# the desktop program's options, against the desktop program's script driver: the walkthrough with
# a `state` beside every screenshot and one at the end, and every state and every screenshot of the
# two must be the same; and both programs show what it saved alike.
#   cmake -DPROGRAM=... -DJAVA=... -DTEST_JAR=... -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=...
#         [-DPRELOAD=...] -P JavaHostWalkthrough.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")
list(APPEND java_env ESCAPE_BUILD_DIR=${BUILD_DIR})
set(common --seed 1 --offline)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/java" "${WORK_DIR}/cpp")

file(STRINGS "${SOURCE_DIR}/desktop/scripts/walkthrough.txt" lines)
set(script "")
set(shots "")
set(states final.json)
foreach(line IN LISTS lines)
  string(APPEND script "${line}\n")
  if(line MATCHES "^screenshot +([^ #]+)\\.png")
    list(APPEND shots "${CMAKE_MATCH_1}.png")
    list(APPEND states "${CMAKE_MATCH_1}.json")
    string(APPEND script "state ${CMAKE_MATCH_1}.json\n")
  endif()
endforeach()
string(APPEND script "state final.json\n")
file(WRITE "${WORK_DIR}/walkthrough.txt" "${script}")

function(run_checked what directory)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${directory}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${out}${err}")
  endif()
endfunction()

run_checked("the desktop driver" "${WORK_DIR}/cpp"
  "${PROGRAM}" --script ../walkthrough.txt --data-dir "${WORK_DIR}/cpp/data" ${common})
run_checked("the Java host" "${WORK_DIR}/java"
  ${CMAKE_COMMAND} -E env ${java_env} "${SOURCE_DIR}/scripts/escape-room-java"
  --script ../walkthrough.txt --data-dir "${WORK_DIR}/java/data" ${common})

foreach(state IN LISTS states)
  file(READ "${WORK_DIR}/cpp/${state}" desktop)
  file(READ "${WORK_DIR}/java/${state}" java)
  if(NOT java STREQUAL desktop)
    message(FATAL_ERROR "the Java host's ${state} differs from the desktop program's: compare "
      "${WORK_DIR}/java/${state} with ${WORK_DIR}/cpp/${state}")
  endif()
endforeach()
run_checked("comparing the screenshots of both hosts" "${WORK_DIR}"
  "${JAVA}" -cp "${TEST_JAR}" FrameCompare "${WORK_DIR}/cpp" "${WORK_DIR}/java" ${shots})

# The run got out of the room: the exit door's flag (19) is 3 and the ending was shown.
file(READ "${WORK_DIR}/java/final.json" final)
string(JSON door GET "${final}" flags 18)
file(READ "${WORK_DIR}/java/ending1.json" ending)
string(JSON ending_state GET "${ending}" game_state)
if(NOT door EQUAL 3 OR ending_state LESS 2)
  message(FATAL_ERROR "the walkthrough did not reach the ending: flag 19 is ${door}, the game state at the ending ${ending_state}")
endif()

# What the run saved, as both programs' --show-save print it, changing nothing in the store.
file(SHA256 "${WORK_DIR}/java/data/UserDefault.xml" store_before)
execute_process(COMMAND "${PROGRAM}" --show-save --data-dir "${WORK_DIR}/java/data"
  RESULT_VARIABLE status OUTPUT_VARIABLE desktop_save ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the desktop program's --show-save: exit status ${status}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env} "${SOURCE_DIR}/scripts/escape-room-java"
  --show-save --data-dir "${WORK_DIR}/java/data"
  RESULT_VARIABLE status OUTPUT_VARIABLE java_save ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Java host's --show-save: exit status ${status}\n${err}")
endif()
if(NOT java_save STREQUAL desktop_save)
  message(FATAL_ERROR "the Java host's --show-save differs from the desktop program's:\n${java_save}\n${desktop_save}")
endif()
string(JSON saved GET "${java_save}" saved)
file(SHA256 "${WORK_DIR}/java/data/UserDefault.xml" store_after)
if(NOT saved OR NOT store_after STREQUAL store_before)
  message(FATAL_ERROR "--show-save found no save, or changed the store")
endif()
