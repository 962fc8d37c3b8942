# Starts the desktop program headless, as a script or a player's first start would, and checks
# what a start-up must leave: exit status 0, the seed as the only log line, a screenshot of the
# first scene, and the save file written on the very first start. The promotion server is a
# closed loopback port, so the services stay on this machine.
#   cmake -DPROGRAM=... -DWORK_DIR=... -P HeadlessStartUp.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(shot "${WORK_DIR}/first-scene.png")
execute_process(
  COMMAND "${PROGRAM}" --headless --frames 30 --screenshot "${shot}"
          --data-dir "${WORK_DIR}/data" --promo-server http://127.0.0.1:9/
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${out}${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "nothing belongs on standard output, got:\n${out}")
endif()
if(NOT err MATCHES "^Init Random = [0-9]+\n$")
  message(FATAL_ERROR "the log must be exactly one seed line, got:\n${err}")
endif()
string(REGEX MATCH "[0-9]+" seed "${err}")
if(seed GREATER 255)
  message(FATAL_ERROR "the logged number is taken modulo 256, got ${seed}")
endif()
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "no screenshot of the first scene")
endif()
file(READ "${shot}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the screenshot is not a PNG")
endif()
if(NOT EXISTS "${WORK_DIR}/data/UserDefault.xml")
  message(FATAL_ERROR "the first start saved nothing in the data folder")
endif()
