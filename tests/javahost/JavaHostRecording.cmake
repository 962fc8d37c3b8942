# A window run recorded and played back: the WindowRun program feeds the Java window's input path
# on an irregular clock and records a script; the Java host's player and the desktop program's
# driver play the recording headless with the options its first line names, and both must end on
# the window run's state and frame.
#   cmake -DPROGRAM=... -DJAVA=... -DCLASS_PATH=... -DHOST_JAR=... -DTEST_JAR=... -DLIBRARY_DIR=...
#         -DASSETS=... -DWORK_DIR=... [-DPRELOAD=...] -P JavaHostRecording.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/window" "${WORK_DIR}/java" "${WORK_DIR}/cpp")

function(run_checked what directory)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${directory}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${out}${err}")
  endif()
endfunction()

run_checked("the window run" "${WORK_DIR}/window"
  ${CMAKE_COMMAND} -E env ${java_env}
  "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -cp "${CLASS_PATH}"
  WindowRun "${ASSETS}" "${WORK_DIR}/window" 4242)

# The options a replay needs, from the recording's first line; then the state and frame at its end.
file(STRINGS "${WORK_DIR}/window/recorded.txt" header LIMIT_COUNT 1)
if(NOT header MATCHES "^# escape-room-java (.*)$")
  message(FATAL_ERROR "the recording does not begin with the options it needs: ${header}")
endif()
separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
file(READ "${WORK_DIR}/window/recorded.txt" recorded)
file(WRITE "${WORK_DIR}/replay.txt" "${recorded}state state.json\nscreenshot frame.png\n")

run_checked("the Java host playing the recording" "${WORK_DIR}/java"
  ${CMAKE_COMMAND} -E env ${java_env}
  "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -jar "${HOST_JAR}"
  --assets "${ASSETS}" --data-dir "${WORK_DIR}/java/data" ${options} --script ../replay.txt)
run_checked("the desktop driver playing the recording" "${WORK_DIR}/cpp"
  "${PROGRAM}" --data-dir "${WORK_DIR}/cpp/data" ${options} --script ../replay.txt)

file(READ "${WORK_DIR}/window/window.json" window)
foreach(player java cpp)
  file(READ "${WORK_DIR}/${player}/state.json" replayed)
  if(NOT replayed STREQUAL window)
    message(FATAL_ERROR "the ${player} replay ends on another state than the window run: compare "
      "${WORK_DIR}/${player}/state.json with ${WORK_DIR}/window/window.json")
  endif()
  file(COPY_FILE "${WORK_DIR}/${player}/frame.png" "${WORK_DIR}/${player}/window.png")
  run_checked("the ${player} replay's last frame against the window run's" "${WORK_DIR}"
    "${JAVA}" -cp "${TEST_JAR}" FrameCompare "${WORK_DIR}/window" "${WORK_DIR}/${player}" window.png)
endforeach()

# The run did what it played: a new game, and the key taken.
string(JSON items GET "${window}" items)
string(JSON screen GET "${window}" screen)
if(NOT screen STREQUAL "GameMainLayer" OR items STREQUAL "[]")
  message(FATAL_ERROR "the window run did not play as meant: ${screen}, items ${items}")
endif()
