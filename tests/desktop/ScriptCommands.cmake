# Plays every script command with the real program, headless, and checks what the `state` files,
# the exit status, the log and the saved progress say:
# - the state JSON has every field, of the right kind, at the title and in the game;
# - `quit` stops the script (nothing after it runs) and leaves as closing the window does, so the
#   wall turned to is saved, as `--show-save` shows, and looking does not change the store;
# - a mistake stops the run with the file and the line (exit 2), a folder is no script (exit 1), and
#   a screenshot that cannot be written names the script and its line (exit 1).
#   cmake -DPROGRAM=... -DSCRIPT=... -DWORK_DIR=... -P ScriptCommands.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScriptRun.cmake")
play_script(--offline)

# Fails with WHAT unless VALUE compares to EXPECTED by OP (STREQUAL, EQUAL, GREATER or MATCHES).
function(expect what value op expected)
  if(NOT "${value}" ${op} "${expected}")
    message(FATAL_ERROR "${what}: got ${value}")
  endif()
endfunction()

# Reads one state file into STATE_<field> variables (arrays as their JSON text).
function(read_state name)
  file(READ "${WORK_DIR}/${name}.json" json)
  foreach(field screen game_state wall flags items selected_item language sound music effects music_playing host_calls)
    string(JSON type ERROR_VARIABLE missing TYPE "${json}" ${field})
    if(missing)
      message(FATAL_ERROR "${name}.json has no ${field}")
    endif()
    string(JSON value GET "${json}" ${field})
    set(STATE_${field} "${value}" PARENT_SCOPE)
    set(TYPE_${field} "${type}" PARENT_SCOPE)
  endforeach()
  string(JSON flag_count LENGTH "${json}" flags)
  set(STATE_flag_count ${flag_count} PARENT_SCOPE)
  string(JSON call_count LENGTH "${json}" host_calls)
  set(STATE_call_count ${call_count} PARENT_SCOPE)
  set(STATE_json "${json}" PARENT_SCOPE)
endfunction()

read_state(title)
expect("the title's screen is the title layer" "${STATE_screen}" STREQUAL "TitleLayer")
expect("outside the game the game state is null" "${TYPE_game_state}" STREQUAL "NULL")
expect("there are 27 flags" "${STATE_flag_count}" EQUAL 27)
expect("sound is a switch" "${TYPE_sound}" STREQUAL "BOOLEAN")
expect("music is a switch" "${TYPE_music}" STREQUAL "BOOLEAN")
expect("a new store plays in English here" "${STATE_language}" EQUAL 1)
expect("the title plays no effect yet" "${STATE_effects}" STREQUAL "[]")
expect("nothing plays headless at the title" "${STATE_music_playing}" STREQUAL "")
set(title_calls ${STATE_call_count})

read_state(wall1)
expect("the game screen runs" "${STATE_screen}" STREQUAL "GameMainLayer")
expect("the game plays" "${STATE_game_state}" EQUAL 1)
expect("a new game faces the first wall" "${STATE_wall}" EQUAL 0)
expect("a new game carries nothing" "${STATE_items}" STREQUAL "[]")
expect("nothing is selected" "${STATE_selected_item}" EQUAL 0)
expect("the buttons' sound played twice" "${STATE_effects}" MATCHES "^\\[ *\"se00\", *\"se00\" *\\]$")
expect("host calls only grow" "${STATE_call_count}" GREATER "${title_calls}")

read_state(wall2)
expect("the turn with the second finger reached the second wall" "${STATE_wall}" EQUAL 1)
expect("turning played se01 last" "${STATE_effects}" MATCHES "\"se01\" *\\]$")
# The game asked the host to play the turn's sound: the call is there with its arguments.
set(found_turn_sound FALSE)
math(EXPR last "${STATE_call_count} - 1")
foreach(index RANGE ${last})
  string(JSON method GET "${STATE_json}" host_calls ${index} method)
  string(JSON class GET "${STATE_json}" host_calls ${index} class)
  if(method STREQUAL "PlayEffectAsync" AND class STREQUAL "jp/co/kestrowe/commonlib/ActivityBase")
    string(JSON arguments GET "${STATE_json}" host_calls ${index} arguments)
    if(arguments MATCHES "^\\[ *0, *\"se01.ogg\" *\\]$")
      set(found_turn_sound TRUE)
    endif()
  endif()
endforeach()
if(NOT found_turn_sound)
  message(FATAL_ERROR "no PlayEffectAsync(0, \"se01.ogg\") among the host calls")
endif()
if(EXISTS "${WORK_DIR}/after-quit.png")
  message(FATAL_ERROR "the script went on after quit")
endif()

# Leaving saved the wall; looking inside changes nothing.
set(store "${WORK_DIR}/data/UserDefault.xml")
file(MD5 "${store}" before)
file(GLOB listed_before "${WORK_DIR}/data/*")
execute_process(COMMAND "${PROGRAM}" --show-save --data-dir "${WORK_DIR}/data"
  RESULT_VARIABLE status OUTPUT_VARIABLE saved ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--show-save failed: ${status} ${err}")
endif()
string(JSON saved_wall GET "${saved}" wall)
string(JSON saved_flag_count LENGTH "${saved}" flags)
string(JSON was_saved GET "${saved}" saved)
expect("leaving the script saves the wall turned to" "${saved_wall}" EQUAL 1)
if(NOT saved_flag_count EQUAL 27 OR NOT was_saved)
  message(FATAL_ERROR "the save holds 27 flags")
endif()
file(MD5 "${store}" after)
expect("--show-save leaves the store as it was" "${after}" STREQUAL "${before}")
file(GLOB left "${WORK_DIR}/data/*")
if(NOT left STREQUAL listed_before)
  message(FATAL_ERROR "--show-save left files behind: ${left}")
endif()

# Mistakes: the status, the file and the line. Plays SCRIPT (a file, or anything else given as a
# script) and fails unless the run stops with STATUS and a message matching PATTERN.
function(expect_stop what script expected pattern)
  execute_process(COMMAND "${PROGRAM}" --script "${script}" --data-dir "${WORK_DIR}/data" --offline
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL expected OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: expected exit ${expected} and a message matching ${pattern}, got ${status}:\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# A script that cannot be played stops before the game starts, so nothing is saved.
file(MD5 "${store}" before)
file(WRITE "${WORK_DIR}/typo.txt" "wait 1\njump 3 4\n")
expect_stop("an unknown command" "${WORK_DIR}/typo.txt" 2 "typo.txt:2: unknown command \"jump\"")
expect("a script with a mistake starts no game" "${err}" STREQUAL "escape-room: ${WORK_DIR}/typo.txt:2: unknown command \"jump\"\n")
expect_stop("a folder is not a script" "${WORK_DIR}" 1 "it is a folder")
file(MD5 "${store}" after)
expect("a script that cannot be played leaves the store as it was" "${after}" STREQUAL "${before}")
file(WRITE "${WORK_DIR}/shot.txt" "frames 2\nscreenshot ${WORK_DIR}/no/such/folder/x.png\n")
expect_stop("a failed screenshot names the script and its line" "${WORK_DIR}/shot.txt" 1 "shot.txt:2: cannot write the screenshot")

# A folder without a save shows the first-start values, says so, and is not made.
execute_process(COMMAND "${PROGRAM}" --show-save --data-dir "${WORK_DIR}/never-played"
  RESULT_VARIABLE status OUTPUT_VARIABLE fresh ERROR_VARIABLE err)
string(JSON fresh_saved ERROR_VARIABLE bad GET "${fresh}" saved)
if(NOT status EQUAL 0 OR bad OR fresh_saved OR EXISTS "${WORK_DIR}/never-played")
  message(FATAL_ERROR "--show-save without a save must print saved: false and make nothing (${status}):\n${fresh}${err}")
endif()
