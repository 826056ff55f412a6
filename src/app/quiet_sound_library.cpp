#include "app/quiet_sound_library.h"

#ifdef __EMSCRIPTEN__

// A browser plays through its own audio: there is no sound library to quieten.
void QuietSoundLibraryErrors() {}

#else
#include <dlfcn.h>

namespace {

// The library's error hook takes a printf-like handler. Its header is not needed for one
// function: the signature is fixed by the library's ABI.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void DropError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibraryErrors() {
    // The audio layer loads the library by this name too, so both share the hook. The handle is
    // kept open for the life of the program so the hook stays installed.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&DropError);
}
#endif
