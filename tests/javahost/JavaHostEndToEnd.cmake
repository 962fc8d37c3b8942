# The game driven through its Java host, end to end: a headless JVM plays play.txt, the desktop
# program's script driver plays the same input with the same seed, and
#   - every screenshot of the two is the same pixel for pixel (and the taps played: no two alike);
#   - the progress the Java host left is loaded by the desktop program, which continues where it stood;
#   - the host calls the Java host saw are the ones the desktop program's host saw, in order.
#   cmake -DPROGRAM=... -DJAVA=... -DHOST_JAR=... -DTEST_JAR=... -DLIBRARY_DIR=... -DASSETS=...
#         -DSOURCE_DIR=... -DWORK_DIR=... [-DPRELOAD=...] -P JavaHostEndToEnd.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../desktop/ScriptRun.cmake")

set(seed 7)
set(common --seed ${seed} --offline --lang en)
set(shots title.png wall1.png item.png turned.png resumed.png continued.png)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/java" "${WORK_DIR}/cpp" "${WORK_DIR}/loaded")

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")

function(run_checked what directory)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${directory}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${out}${err}")
  endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env}
  "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -jar "${HOST_JAR}"
  --assets "${ASSETS}" --data-dir "${WORK_DIR}/java/data" ${common}
  --script "${SOURCE_DIR}/play.txt" --host-log "${WORK_DIR}/java/host-calls.txt"
  WORKING_DIRECTORY "${WORK_DIR}/java" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Java host: exit status ${status}\n${out}${err}")
endif()
# Quiet: the JVM warns of nothing, and the game says only its start-up line.
if(NOT out STREQUAL "" OR NOT err MATCHES "^Init Random = [0-9]+\n$")
  message(FATAL_ERROR "the Java host said more than the game's start-up line:\n${out}${err}")
endif()

# The desktop driver gets the same script, and at its end writes what it holds, its host calls among it.
file(READ "${SOURCE_DIR}/play.txt" text)
set(cpp_script "${WORK_DIR}/play-desktop.txt")
file(WRITE "${cpp_script}" "${text}state state.json\n")
run_checked("the desktop driver" "${WORK_DIR}/cpp"
  "${PROGRAM}" --script "${cpp_script}" --data-dir "${WORK_DIR}/cpp/data" ${common})

run_checked("comparing the frames of both hosts" "${WORK_DIR}"
  "${JAVA}" -cp "${TEST_JAR}" FrameCompare "${WORK_DIR}/cpp" "${WORK_DIR}/java" ${shots})
set(WORK_DIR_SAVED "${WORK_DIR}")
set(WORK_DIR "${WORK_DIR_SAVED}/java")
list(TRANSFORM shots REPLACE "\\.png$" "" OUTPUT_VARIABLE shot_names)
list(REMOVE_ITEM shot_names resumed)
expect_different_screenshots(${shot_names})
set(WORK_DIR "${WORK_DIR_SAVED}")

# The desktop program continues from what the Java host saved: the wall and the item it stood at.
run_checked("the desktop driver continuing" "${WORK_DIR}/loaded"
  "${PROGRAM}" --script "${SOURCE_DIR}/continue.txt" --data-dir "${WORK_DIR}/java/data" ${common})
file(MAKE_DIRECTORY "${WORK_DIR}/expected")
file(COPY_FILE "${WORK_DIR}/java/continued.png" "${WORK_DIR}/expected/loaded.png")
run_checked("comparing the continued game with the Java host's last frame" "${WORK_DIR}"
  "${JAVA}" -cp "${TEST_JAR}" FrameCompare "${WORK_DIR}/expected" "${WORK_DIR}/loaded" loaded.png)

# The host calls: the Java host saw the very calls the desktop program's host saw, in order.
file(READ "${WORK_DIR}/cpp/state.json" state)
string(JSON count LENGTH "${state}" host_calls)
set(desktop_calls "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON method GET "${state}" host_calls ${index} method)
  string(JSON arguments GET "${state}" host_calls ${index} arguments)
  string(JSON argument_count LENGTH "${arguments}")
  set(line "${method}(")
  if(argument_count GREATER 0)
    math(EXPR last_argument "${argument_count} - 1")
    foreach(argument_index RANGE ${last_argument})
      string(JSON type TYPE "${arguments}" ${argument_index})
      if(type STREQUAL "NULL")
        set(value "<null>")
      else()
        string(JSON value GET "${arguments}" ${argument_index})
      endif()
      if(argument_index GREATER 0)
        string(APPEND line ",")
      endif()
      string(APPEND line "${value}")
    endforeach()
  endif()
  string(APPEND desktop_calls "${line})\n")
endforeach()
file(WRITE "${WORK_DIR}/cpp/host-calls.txt" "${desktop_calls}")
file(READ "${WORK_DIR}/java/host-calls.txt" calls)
if(NOT calls STREQUAL desktop_calls)
  message(FATAL_ERROR "the Java host saw other host calls than the desktop program: compare "
    "${WORK_DIR}/java/host-calls.txt with ${WORK_DIR}/cpp/host-calls.txt")
endif()
# And they are the ones a start, a new game, an item and the turns make: the view-port of the
# 640 x 960 surface first, the new-game question's texts, the item's sound.
foreach(expected "^SetGLViewPoint\\(0,0,640,960\\)\n" "\nLocalizedString\\(NewGameConfirm1,1\\)\n"
                 "\nPlayEffectAsync\\(0,se04.ogg\\)\n")
  if(NOT calls MATCHES "${expected}")
    message(FATAL_ERROR "the Java host's calls lack ${expected}: ${WORK_DIR}/java/host-calls.txt")
  endif()
endforeach()
