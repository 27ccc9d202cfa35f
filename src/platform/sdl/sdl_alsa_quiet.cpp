#include "platform/sdl/sdl_alsa_quiet.h"

#include <dlfcn.h>

extern "C" {
static void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}
}

namespace audio {

// The handler is set in the library SDL loads for its ALSA driver, which stays loaded for the rest
// of the process.
void QuietenAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaReport);
}

}  // namespace audio
