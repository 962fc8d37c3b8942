# --ca-file: a promotion site on 127.0.0.1 with a certificate of a private authority is refused
# without the authority's file (the log names the address and "certificate not trusted") and used
# with it; a file that cannot be read stops the start.
#   cmake -DJAVA=... -DCLASS_PATH=... -DHOST_JAR=... -DLIBRARY_DIR=... -DASSETS=... -DSITE=... -DWORK_DIR=...
#         [-DPRELOAD=...] -P JavaHostCaFile.cmake
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/JavaEnvironment.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(jdk_bin "${JAVA}" DIRECTORY)
set(keytool "${jdk_bin}/keytool")

function(run_checked what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${out}${err}")
  endif()
endfunction()

# A throwaway authority, and the site's certificate for 127.0.0.1 signed by it.
set(store -storetype PKCS12 -storepass secret)
run_checked("the authority" "${keytool}" -genkeypair -alias ca -keyalg RSA -keysize 2048 -dname CN=escape-test-ca
  -ext bc:c -ext KeyUsage=keyCertSign,cRLSign -validity 2 -keystore ca.p12 ${store})
run_checked("its certificate" "${keytool}" -exportcert -rfc -alias ca -keystore ca.p12 ${store} -file ca.pem)
run_checked("the site's key" "${keytool}" -genkeypair -alias server -keyalg RSA -keysize 2048 -dname CN=127.0.0.1
  -validity 2 -keystore server.p12 ${store})
run_checked("the site's request" "${keytool}" -certreq -alias server -keystore server.p12 ${store} -file server.csr)
run_checked("the site's certificate" "${keytool}" -gencert -alias ca -keystore ca.p12 ${store} -infile server.csr
  -outfile server.pem -rfc -ext SAN=IP:127.0.0.1 -validity 2)
run_checked("the chain" "${keytool}" -importcert -alias ca -file ca.pem -keystore server.p12 ${store} -noprompt)
run_checked("the chain" "${keytool}" -importcert -alias server -file server.pem -keystore server.p12 ${store})

foreach(authority without with)
  set(ca_file -)
  if(authority STREQUAL "with")
    set(ca_file "${WORK_DIR}/ca.pem")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env}
    "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -cp "${CLASS_PATH}"
    PrivateAuthority "${ASSETS}" "${WORK_DIR}/${authority}" "${SITE}" "${WORK_DIR}/server.p12" "${ca_file}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the game ${authority} the authority's file: exit status ${status}\n${out}${err}")
  endif()
  if(authority STREQUAL "with" AND NOT out STREQUAL "downloaded\n")
    message(FATAL_ERROR "with the authority's file the served settings were not used: ${out}${err}")
  endif()
  if(authority STREQUAL "without")
    if(NOT out STREQUAL "not downloaded\n")
      message(FATAL_ERROR "without the authority's file the site was trusted: ${out}${err}")
    endif()
    if(NOT err MATCHES "GET https://127\\.0\\.0\\.1:[0-9]+/[^ ]+ failed: certificate not trusted")
      message(FATAL_ERROR "the refusal is not said with the address and the reason:\n${err}")
    endif()
  endif()
endforeach()

# The launcher stops on a file it cannot read.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${java_env}
  "${JAVA}" -Djava.awt.headless=true "-Djava.library.path=${LIBRARY_DIR}" -jar "${HOST_JAR}"
  --assets "${ASSETS}" --data-dir "${WORK_DIR}/missing" --ca-file "${WORK_DIR}/absent.pem" --headless --frames 1
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "cannot read the certificate authority file ${WORK_DIR}/absent.pem")
  message(FATAL_ERROR "an unreadable --ca-file: exit status ${status}\n${err}")
endif()
