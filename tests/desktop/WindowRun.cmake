# Runs the program with a window on SDL's dummy display (1024 x 768, asked for by name, so no
# real display is needed) and checks the window's size as the data folder remembers it:
# - a first start on that screen opens at 1x, 320 x 480, since 2x would not fit;
# - a remembered size that fits is kept, one that no longer fits gives way to the fitting size.
#   cmake -DPROGRAM=... -DWORK_DIR=... -P WindowRun.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
set(data "${WORK_DIR}/data")

function(run_window remembered expected)
  if(remembered)
    file(WRITE "${data}/window-size" "${remembered}\n")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy "${PROGRAM}" --frames 20 --offline --data-dir "${data}"
    TIMEOUT 120 RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the windowed run failed (${status}):\n${err}")
  endif()
  file(READ "${data}/window-size" size)
  if(NOT size STREQUAL "${expected}\n")
    message(FATAL_ERROR "remembered '${remembered}': the window should be ${expected}, got ${size}")
  endif()
endfunction()

run_window("" "320 480")
run_window("600 700" "600 700")
run_window("700 1000" "320 480")
