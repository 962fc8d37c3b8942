# Draws a screenshot tool's views into a fresh folder and checks their pixels against the list
# checked in beside this script. A changed hash is a change in what the player sees: rewrite the
# list (pixelhash --write LIST DIR) only when the change is meant, and say why in the commit.
#   cmake -DPROGRAM=... -DPIXELHASH=... -DLIST=... -DWORK_DIR=... -P DrawAndCheck.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/CheckPixels.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${PROGRAM}" --out "${WORK_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}\n${out}${err}")
endif()
check_pixels()
