# A surface made again on a new thread in mid-game changes no frame: the Recreation program plays
# the same input straight and across a recreated surface, and the number and checksum of every
# frame must be the same in both runs.
#   cmake -DJAVA=... -DCLASS_PATH=... -DLIBRARY_DIR=... -DASSETS=... -DWORK_DIR=... [-DPRELOAD=...]
#         -P JavaHostRecreation.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(mode straight recreated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env}
    "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -cp "${CLASS_PATH}"
    Recreation "${ASSETS}" "${WORK_DIR}/${mode}/data" "${WORK_DIR}/${mode}" ${mode}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${mode} run: exit status ${status}\n${out}${err}")
  endif()
endforeach()
file(READ "${WORK_DIR}/straight/frames.txt" straight)
file(READ "${WORK_DIR}/recreated/frames.txt" recreated)
if(NOT straight STREQUAL recreated)
  message(FATAL_ERROR "the frames across the recreated surface differ from the straight run's: compare "
    "${WORK_DIR}/straight/frames.txt with ${WORK_DIR}/recreated/frames.txt")
endif()
# And the input did something: the frames are not all one picture.
string(REGEX MATCHALL " [0-9a-f]+\n" checksums "${straight}")
list(REMOVE_DUPLICATES checksums)
list(LENGTH checksums pictures)
if(pictures LESS 10)
  message(FATAL_ERROR "the run showed only ${pictures} different pictures")
endif()
