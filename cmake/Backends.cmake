# The one list of backends: where the engine or the game reach a library through an interface of
# their own, the source file each build compiles for it, named after the library it uses. Every
# other source of engine/ and src/ is compiled in every build. The browser build is the one made
# with emscripten; "-" is no file.
#
# Where a service's entry point calls its backend by namespace (the XML tree, the PNG decoder, the
# text rasterizer), the namespace of the chosen file is written to the generated header
# "engine/Backends.h" as that service's `backend`; the other file of the pair stays reachable, so
# native tests and fuzzers can compile it too and hold the two against each other.

set(ESCAPE_ENGINE_BACKENDS)
set(ESCAPE_GAME_BACKENDS)
# Every file the list names, chosen or not: the source globs leave them out.
set(ESCAPE_ALL_BACKENDS)
# The other build's file of each service picked by namespace: native tests and fuzzers compile the
# browser's decoder and parsers beside the native ones and compare them.
set(ESCAPE_COMPARED_BACKENDS)
set(ESCAPE_BACKEND_ALIASES "")

# escape_backend(SERVICE NATIVE_FILES BROWSER_FILES [NAMESPACES NATIVE_NS BROWSER_NS] [WHEN CONDITION])
function(escape_backend service native browser)
  cmake_parse_arguments(BACKEND "" "WHEN" "NAMESPACES" ${ARGN})
  set(all)
  foreach(file IN LISTS native browser)
    if(NOT file STREQUAL "-")
      list(APPEND all ${PROJECT_SOURCE_DIR}/${file})
    endif()
  endforeach()
  set(ESCAPE_ALL_BACKENDS ${ESCAPE_ALL_BACKENDS} ${all} PARENT_SCOPE)
  if(EMSCRIPTEN)
    set(chosen ${browser})
    set(other ${native})
    list(GET BACKEND_NAMESPACES 1 namespace)
  else()
    set(chosen ${native})
    set(other ${browser})
    list(GET BACKEND_NAMESPACES 0 namespace)
  endif()
  if(DEFINED BACKEND_WHEN AND NOT ${BACKEND_WHEN})
    set(chosen "-")
  endif()
  set(engine ${ESCAPE_ENGINE_BACKENDS})
  set(game ${ESCAPE_GAME_BACKENDS})
  foreach(file IN LISTS chosen)
    if(file MATCHES "^engine/")
      list(APPEND engine ${PROJECT_SOURCE_DIR}/${file})
    elseif(file MATCHES "^src/")
      list(APPEND game ${PROJECT_SOURCE_DIR}/${file})
    endif()
  endforeach()
  set(ESCAPE_ENGINE_BACKENDS ${engine} PARENT_SCOPE)
  set(ESCAPE_GAME_BACKENDS ${game} PARENT_SCOPE)
  if(BACKEND_NAMESPACES)
    set(compared)
    foreach(file IN LISTS other)
      list(APPEND compared ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    set(ESCAPE_COMPARED_BACKENDS ${ESCAPE_COMPARED_BACKENDS} ${compared} PARENT_SCOPE)
    set(ESCAPE_COMPARED_BACKEND_${service} ${compared} PARENT_SCOPE)
    set(ESCAPE_BACKEND_ALIASES "${ESCAPE_BACKEND_ALIASES}namespace engine::${service} {\nnamespace ${namespace} { }\nnamespace backend = ${namespace};\n}\n" PARENT_SCOPE)
  endif()
endfunction()

#              service   every native build                         the browser build
escape_backend(xml       engine/services/XmlTreeTinyxml2.cpp        engine/services/XmlTreeRapidxml.cpp
               NAMESPACES tinyxml2Backend rapidxmlBackend)
escape_backend(png       engine/render/ImageCodecLibpng.cpp         engine/render/PngDecodeStb.cpp
               NAMESPACES libpngBackend stbBackend)
# Natively the PNG encoder is libpng's, in the decoder's file.
escape_backend(png-write -                                          engine/render/PngEncodeStb.cpp)
escape_backend(text      engine/label/TextRasterizerFreetype.cpp    engine/label/TextRasterizerStbTruetype.cpp
               NAMESPACES freetypeBackend stbTruetypeBackend)
escape_backend(http      engine/net/HttpTransfersCurl.cpp           engine/net/HttpTransfersFetch.cpp)
escape_backend(lock      engine/services/DataFolderLockFlock.cpp    engine/services/DataFolderLockNone.cpp)
escape_backend(md5       src/storage/CGetMD5Libmd.cpp               src/storage/CGetMD5Boost.cpp)
# Host calls into a Java VM, where there is a JDK to build against.
escape_backend(jni       engine/host/JniHostTransport.cpp           -   WHEN JNI_FOUND)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/engine/Backends.h CONTENT
"#pragma once

// Written by cmake/Backends.cmake: the backend each service of this build calls.
@ESCAPE_BACKEND_ALIASES@")

# escape_sources(VARIABLE): the sources in VARIABLE without any backend the list names.
function(escape_sources variable)
  set(sources ${${variable}})
  if(ESCAPE_ALL_BACKENDS)
    list(REMOVE_ITEM sources ${ESCAPE_ALL_BACKENDS})
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
