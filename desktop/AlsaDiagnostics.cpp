#include "AlsaDiagnostics.h"

#include <dlfcn.h>

namespace desktop {

namespace {

// The library's error handler type, declared here so that building needs no ALSA headers.
using AlsaErrorHandler = void (*)(char const* file, int line, char const* function, int error, char const* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void dropAlsaDiagnostic(char const*, int, char const*, int, char const*, ...)
{
}

}

void silenceAlsaDiagnostics()
{
    // SDL loads the library itself when it opens the sound device; loaded here first, it is the
    // same library, already told where its diagnostics go. It stays loaded for the process.
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(library, "snd_lib_error_set_handler")))
        set(dropAlsaDiagnostic);
}

}
