# A user id that no account has, to run the program as another user than the files' owner: only
# root can drop to it, through setpriv. Sets `out` to the id and `SETPRIV` to the program, or
# `out` to "" where this cannot be done (not root, no setpriv, no free id).
function(escape_other_user out)
  set(${out} "" PARENT_SCOPE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_program(SETPRIV setpriv)
  if(NOT uid STREQUAL "0" OR NOT SETPRIV)
    return()
  endif()
  foreach(candidate RANGE 61000 61100)
    execute_process(COMMAND getent passwd ${candidate} RESULT_VARIABLE taken OUTPUT_QUIET)
    if(NOT taken EQUAL 0)
      set(${out} ${candidate} PARENT_SCOPE)
      set(SETPRIV "${SETPRIV}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
