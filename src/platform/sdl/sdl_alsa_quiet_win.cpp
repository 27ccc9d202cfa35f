#include "platform/sdl/sdl_alsa_quiet.h"

namespace audio {

// Windows' sound drivers write nothing to the terminal.
void QuietenAlsa() {}

}  // namespace audio
