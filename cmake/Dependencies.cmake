# Every outside library the project uses, found once here so that targets only link them.
if(EMSCRIPTEN)
  # The browser build takes header-only libraries from Debian, and nothing else. /usr/include itself
  # never goes on emscripten's path (glibc's headers would win over its own), so a folder in the
  # build tree holds links to just these headers and is added as a system folder.
  set(ESCAPE_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
  file(MAKE_DIRECTORY ${ESCAPE_WEB_HEADERS})
  foreach(header
      /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h
      /usr/include/rapidxml/rapidxml.hpp /usr/include/rapidxml/rapidxml_print.hpp
      /usr/include/rapidxml/rapidxml_utils.hpp /usr/include/rapidxml/rapidxml_iterators.hpp
      /usr/include/nlohmann /usr/include/boost)
    if(NOT EXISTS ${header})
      message(FATAL_ERROR "${header} is missing: run scripts/install-deps.sh")
    endif()
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${ESCAPE_WEB_HEADERS}/${name} SYMBOLIC)
  endforeach()
  add_library(web_headers INTERFACE)
  target_include_directories(web_headers SYSTEM INTERFACE ${ESCAPE_WEB_HEADERS})
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 REQUIRED)

pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(LIBMD REQUIRED IMPORTED_TARGET libmd)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# vorbisenc and vorbisfile depend on vorbis and ogg; list them all so static link order holds.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg)

# find_package(JNI) needs JAVA_HOME; take it from the real location of javac.
if(NOT DEFINED ENV{JAVA_HOME})
  find_program(ESCAPE_JAVAC javac)
  if(ESCAPE_JAVAC)
    file(REAL_PATH ${ESCAPE_JAVAC} _javac_real)
    get_filename_component(_java_bin ${_javac_real} DIRECTORY)
    get_filename_component(_java_home ${_java_bin} DIRECTORY)
    set(ENV{JAVA_HOME} ${_java_home})
  endif()
endif()
find_package(Java COMPONENTS Development)
find_package(JNI)

if(ESCAPE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The XML tests hold the well-formedness check against expat.
  pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
endif()
if(ESCAPE_BUILD_TESTS OR ESCAPE_BUILD_FUZZERS)
  # The browser build's font backend is compiled into native tests, to compare it with FreeType,
  # and its PNG decoder into tests and a fuzzer, to compare it with libpng.
  pkg_check_modules(STB REQUIRED stb)
  # And its XML backend into tests and a fuzzer, to compare it with tinyxml2.
  find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATH_SUFFIXES rapidxml REQUIRED)
  # The HTTP and promotion tests, and the promotion fuzzer, run a real web server on the loopback interface.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(ESCAPE_BUILD_TESTS)
  # The HTTP tests make a throwaway certificate authority for their HTTPS server.
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
endif()
if(ESCAPE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
  # The frame benchmark measures our rasterizer against pixman.
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
