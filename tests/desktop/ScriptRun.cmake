# Shared by the play-script tests: playing a script with the real program, and checking that its
# screenshots all show different frames.

# Plays SCRIPT with PROGRAM in a fresh WORK_DIR (saved data in WORK_DIR/data), with the extra
# arguments given; fails unless it exits with status 0 and logs nothing but the seed line and the
# engine's word on downloads that failed (the promotion server of a test run may not be there).
function(play_script)
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  execute_process(
    COMMAND "${PROGRAM}" --script "${SCRIPT}" --data-dir "${WORK_DIR}/data" ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}\n${out}${err}")
  endif()
  string(REGEX REPLACE "HttpClient: GET [^\n]* failed: [^\n]*\n" "" rest "${err}")
  if(NOT rest MATCHES "^Init Random = [0-9]+\n$")
    message(FATAL_ERROR "the log must be one seed line and failed downloads, got:\n${err}")
  endif()
endfunction()

# Fails unless every named screenshot (WORK_DIR/NAME.png) exists and differs from the ones before:
# a step whose taps missed leaves the screen as it was.
function(expect_different_screenshots)
  set(hashes)
  foreach(shot IN LISTS ARGN)
    if(NOT EXISTS "${WORK_DIR}/${shot}.png")
      message(FATAL_ERROR "the script wrote no ${shot}.png")
    endif()
    file(MD5 "${WORK_DIR}/${shot}.png" hash)
    if(hash IN_LIST hashes)
      message(FATAL_ERROR "${shot}.png shows the same frame as an earlier screenshot: the taps did not play")
    endif()
    list(APPEND hashes ${hash})
  endforeach()
endfunction()
