# The Java host on copies of the asset folder with one file missing or damaged, of every kind: each
# start stops with exit status 1 and names the file, before any frame.
#   cmake -DJAVA=... -DHOST_JAR=... -DLIBRARY_DIR=... -DASSETS=... -DWORK_DIR=... [-DPRELOAD=...]
#         -P JavaHostDamagedAssets.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")

# case name | file | what is done to it: "delete", or the text it is replaced with
set(cases
  "a deleted picture|main_dot.png|delete"
  "a deleted large picture|hd/Default.png|delete"
  "an empty font|dot_font.fnt|"
  "a font of line height 0|dot_font.fnt|@lineHeight=8@lineHeight=0"
  "a font of the lowest line height|dot_font.fnt|@lineHeight=8@lineHeight=-2147483648"
  "a font of 2^31 characters|dot_font.fnt|@chars count=[0-9]+@chars count=2147483648"
  "a font whose page is outside the folder|dot_font.fnt|@file=\"dot_font.png\"@file=\"../../etc/passwd\""
  "a broken sound|se06.ogg|OggS but not a Vorbis stream"
  "a deleted sound|bgm_ending.ogg|delete"
  "a deleted strings file|strings_en.txt|delete"
  "a strings file that does not read|strings_ja.txt|a line without its equals sign\n"
  "an empty strings file|strings_en.txt|")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(LENGTH fields length)
  set(damage "")
  if(length GREATER 2)
    list(GET fields 2 damage)
  endif()
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(assets "${WORK_DIR}/${folder}/assets")
  file(COPY "${ASSETS}/" DESTINATION "${assets}")
  if(damage STREQUAL "delete")
    file(REMOVE "${assets}/${file}")
  elseif(damage MATCHES "^@([^@]*)@(.*)$")
    set(pattern "${CMAKE_MATCH_1}")
    set(replacement "${CMAKE_MATCH_2}")
    file(READ "${assets}/${file}" text)
    string(REGEX REPLACE "${pattern}" "${replacement}" changed "${text}")
    if(changed STREQUAL text)
      message(FATAL_ERROR "${name}: the damage did not apply to ${file}")
    endif()
    file(WRITE "${assets}/${file}" "${changed}")
  else()
    string(REPLACE "\\n" "\n" damage "${damage}")
    file(WRITE "${assets}/${file}" "${damage}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env}
    "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -jar "${HOST_JAR}"
    --assets "${assets}" --data-dir "${WORK_DIR}/${folder}/data" --headless --frames 5
    --screenshot "${WORK_DIR}/${folder}/frame.png"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "${name}: exit status ${status}, expected 1\n${out}${err}")
  endif()
  string(FIND "${err}" "escape-room-java: a file of the game is missing or damaged: ${assets}/${file}: " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the message does not name ${assets}/${file}:\n${err}")
  endif()
  if(EXISTS "${WORK_DIR}/${folder}/frame.png")
    message(FATAL_ERROR "${name}: a frame was shown")
  endif()
endforeach()
list(LENGTH cases count)
message(STATUS "${count} damaged asset folders refused, each naming its file")
