# Runs the program with a window on SDL's dummy display (1024 x 768, asked for by name, so no
# real display is needed) and checks the window's size as the data folder remembers it:
# - a first start on that screen fills its height through the sharp-pixel filter, 480 x 720, since
#   1x would fill two thirds of it and 2x would not fit;
# - a remembered size that fits is kept, one that no longer fits gives way to the fitting size;
# - whole pixels (--whole-pixels) open at 1x, 320 x 480, and are remembered for the next start.
#   cmake -DPROGRAM=... -DWORK_DIR=... -P WindowRun.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
set(data "${WORK_DIR}/data")

function(run_window remembered expected)
  set(flags ${ARGN})
  if(remembered)
    file(WRITE "${data}/window-size" "${remembered}\n")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy "${PROGRAM}" --frames 20 --offline --data-dir "${data}" ${flags}
    TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the windowed run failed (${status}):\n${err}")
  endif()
  file(READ "${data}/window-size" size)
  if(NOT size STREQUAL "${expected}\n")
    message(FATAL_ERROR "remembered '${remembered}': the window should be ${expected}, got ${size}")
  endif()
endfunction()

run_window("" "480 720")
run_window("600 700" "600 700")
run_window("700 1000" "480 720")
file(REMOVE "${data}/window-size")
run_window("" "320 480" --whole-pixels)
file(READ "${data}/picture-scaling" scaling)
if(NOT scaling STREQUAL "whole-pixels\n")
  message(FATAL_ERROR "the choice of whole pixels must be remembered, got '${scaling}'")
endif()
file(REMOVE "${data}/window-size")
run_window("" "320 480")
