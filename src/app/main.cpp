// rededit: the editor in its SDL2 window.
#include <string>

#include "base/audio/audio.h"
#include "core/durable_file.h"
#include "base/text.h"
#include "editor/startup.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  // A write over a file-size limit fails like any failed write instead of killing the editor.
  IgnoreFileSizeSignal();
  // The program reads one command line, as the arguments joined by spaces, in its own code page.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  static platform::SdlPlatform backend;
  platform::Install(&backend);
  audio::SetDeviceOpener(audio::OpenSdlDevice);
  return RunEditor(text::FromUtf8(line).c_str());
}
