# The environment of every JVM these tests start, in `java_env`: a sanitized library in a plain JVM
# needs the sanitizer's runtime loaded first (PRELOAD); the JVM's own allocations make
# LeakSanitizer useless, and it handles SIGSEGV itself.
set(java_env ASAN_OPTIONS=detect_leaks=0:handle_segv=0)
if(PRELOAD)
  list(APPEND java_env LD_PRELOAD=${PRELOAD})
endif()
