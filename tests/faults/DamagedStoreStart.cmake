# Starts the desktop program headless with something other than a store at the store's path: a
# folder, a FIFO, a link to /dev/zero, bytes that are not a store. Each start must end normally and
# in time, keep what was there as UserDefault.xml.damaged and leave a readable store behind.
#   cmake -DPROGRAM=... -DWORK_DIR=... -P DamagedStoreStart.cmake
foreach(kind folder fifo zero garbage)
  set(data "${WORK_DIR}/${kind}")
  file(REMOVE_RECURSE "${data}")
  file(MAKE_DIRECTORY "${data}")
  set(store "${data}/UserDefault.xml")
  if(kind STREQUAL "folder")
    file(MAKE_DIRECTORY "${store}/inside")
  elseif(kind STREQUAL "fifo")
    execute_process(COMMAND mkfifo "${store}" RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "mkfifo failed")
    endif()
  elseif(kind STREQUAL "zero")
    file(CREATE_LINK /dev/zero "${store}" SYMBOLIC)
  else()
    file(WRITE "${store}" "<UserDefault><entry key=")
  endif()

  execute_process(
    COMMAND "${PROGRAM}" --headless --frames 10 --data-dir "${data}" --promo-server http://127.0.0.1:9/
    TIMEOUT 120
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${kind}: exit status ${status}\n${out}${err}")
  endif()
  if(IS_DIRECTORY "${store}" OR IS_SYMLINK "${store}" OR NOT EXISTS "${store}")
    message(FATAL_ERROR "${kind}: no store file was written in its place")
  endif()
  file(READ "${store}" written LIMIT 200)
  if(NOT written MATCHES "<UserDefault crc32=")
    message(FATAL_ERROR "${kind}: the store written is not one:\n${written}")
  endif()
  if(NOT EXISTS "${store}.damaged" AND NOT IS_SYMLINK "${store}.damaged")
    message(FATAL_ERROR "${kind}: what stood at the store's path was not kept aside")
  endif()
endforeach()
