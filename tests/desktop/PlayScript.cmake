# Plays the sample script of the first steps with the real program, headless, and checks that it
# ran through: exit status 0, the seed as the only log line, and three different screenshots (the
# title, wall 1 after starting a new game, wall 2 after turning right).
#   cmake -DPROGRAM=... -DSCRIPT=... -DWORK_DIR=... -P PlayScript.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${PROGRAM}" --script "${SCRIPT}" --data-dir "${WORK_DIR}/data" --offline
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}${err}")
endif()
if(NOT err MATCHES "^Init Random = [0-9]+\n$")
  message(FATAL_ERROR "the log must be exactly one seed line, got:\n${err}")
endif()
set(hashes)
foreach(shot title wall1 wall2)
  if(NOT EXISTS "${WORK_DIR}/${shot}.png")
    message(FATAL_ERROR "the script wrote no ${shot}.png")
  endif()
  file(MD5 "${WORK_DIR}/${shot}.png" hash)
  if(hash IN_LIST hashes)
    message(FATAL_ERROR "${shot}.png shows the same frame as an earlier screenshot: the taps did not play")
  endif()
  list(APPEND hashes ${hash})
endforeach()
