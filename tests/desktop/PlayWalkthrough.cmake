# Plays the whole game with the real program, headless and online (the second ending screen needs
# a connection), and checks that the room really was escaped:
# - every milestone screenshot shows a frame of its own, so no step left the screen as it was;
# - back at the title the game saved the exit door as opened, which only the key out of the gacha
#   machine does, and that key needs every puzzle before it.
#   cmake -DPROGRAM=... -DSCRIPT=... -DWORK_DIR=... -P PlayWalkthrough.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${PROGRAM}" --script "${SCRIPT}" --data-dir "${WORK_DIR}/data"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}${err}")
endif()

set(hashes)
foreach(shot title wall1 wall4 wall4-done wall3 wall3-done wall2 wall2-card wall1-panel wall3-bank
             wall4-piece wall3-leaf wall2-cat wall2-key ending1 ending2 title-again)
  if(NOT EXISTS "${WORK_DIR}/${shot}.png")
    message(FATAL_ERROR "the script wrote no ${shot}.png")
  endif()
  file(MD5 "${WORK_DIR}/${shot}.png" hash)
  if(hash IN_LIST hashes)
    message(FATAL_ERROR "${shot}.png shows the same frame as an earlier screenshot: a step did not play")
  endif()
  list(APPEND hashes ${hash})
endforeach()

# The store keeps each number under the MD5 of its name, with a check entry holding the MD5 of the
# number's decimal text; game flag 19 (index 18) is 3 once the exit door has been opened.
function(hashed_name text out)
  string(MD5 hash "${text}")
  string(TOUPPER "${hash}" hash)
  set(${out} "_${hash}_" PARENT_SCOPE)
endfunction()
set(store "${WORK_DIR}/data/UserDefault.xml")
if(NOT EXISTS "${store}")
  message(FATAL_ERROR "no saved progress: the game never returned to the title")
endif()
file(READ "${store}" saved)
hashed_name("m_gameFlg_18Check" door_key)
hashed_name("3" door_opened)
if(NOT saved MATCHES "<entry key=\"${door_key}\">${door_opened}</entry>")
  message(FATAL_ERROR "the saved progress does not have the exit door opened")
endif()
