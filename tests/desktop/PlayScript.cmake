# Plays the sample script of the first steps with the real program, headless, and checks that it
# ran through: exit status 0, the seed as the only log line, and three different screenshots (the
# title, wall 1 after starting a new game, wall 2 after turning right).
#   cmake -DPROGRAM=... -DSCRIPT=... -DWORK_DIR=... -P PlayScript.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/ScriptRun.cmake")
play_script(--offline)
expect_different_screenshots(title wall1 wall2)
