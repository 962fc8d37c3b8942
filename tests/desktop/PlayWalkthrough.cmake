# Plays the whole game with the real program, headless and online (the second ending screen needs
# a connection), and checks that the room really was escaped:
# - every milestone screenshot shows a frame of its own, so no step left the screen as it was;
# - every screenshot has the pixels listed in tests/pixels/walkthrough.txt;
# - back at the title the game saved the exit door as opened, which only the key out of the gacha
#   machine does, and that key needs every puzzle before it;
# - the ending tune is reported playing at the first ending, and no longer once it has played out.
#   cmake -DPROGRAM=... -DSCRIPT=... -DWORK_DIR=... -DPIXELHASH=... -DLIST=... -P PlayWalkthrough.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScriptRun.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../pixels/CheckPixels.cmake")
# The walkthrough with a look at the music: at the first ending, and once the tune has had time
# to play out at the title.
file(READ "${SCRIPT}" walkthrough)
string(REPLACE "screenshot ending1.png\n" "screenshot ending1.png\nstate ending1.json\n" walkthrough "${walkthrough}")
set(SCRIPT "${WORK_DIR}-script.txt")
file(WRITE "${SCRIPT}" "${walkthrough}wait 15\nstate played-out.json\n")
play_script()
foreach(moment ending1 played-out)
  file(READ "${WORK_DIR}/${moment}.json" state)
  string(JSON music_${moment} GET "${state}" music_playing)
endforeach()
if(NOT music_ending1 STREQUAL "bgm_ending" OR NOT music_played-out STREQUAL "")
  message(FATAL_ERROR "the ending tune must be reported while it plays and not after: "
                      "'${music_ending1}' at the ending, '${music_played-out}' after it")
endif()
expect_different_screenshots(title wall1 wall4 wall4-done wall3 wall3-done wall2 wall2-card wall1-panel
  wall3-bank wall4-piece wall3-leaf wall2-cat wall2-key ending1 ending2 title-again)
check_pixels()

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
