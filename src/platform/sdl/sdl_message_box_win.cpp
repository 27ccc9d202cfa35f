#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

namespace platform {

// Windows draws the box in the program's own process, takes the texts as Unicode (SDL converts
// them from UTF-8) and centres a box without an owner window; the process's end takes it along.
bool ShowNativeMessageBox(bool error, const std::string& captionUtf8, const std::string& textUtf8) {
  return SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, captionUtf8.c_str(),
                                  textUtf8.c_str(), nullptr) == 0;
}

}  // namespace platform
