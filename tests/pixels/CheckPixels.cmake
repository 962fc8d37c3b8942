# check_pixels(): fails unless the PNG pictures in WORK_DIR are exactly those of LIST, pixel for
# pixel (PIXELHASH is the pixelhash tool).
function(check_pixels)
  execute_process(COMMAND "${PIXELHASH}" --check "${LIST}" "${WORK_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the pictures in ${WORK_DIR} are not those of ${LIST}:\n${out}${err}")
  endif()
endfunction()
