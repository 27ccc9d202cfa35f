// rededit: the editor in its SDL2 window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "base/audio/audio.h"
#include "base/system.h"
#include "core/durable_file.h"
#include "core/text.h"
#include "core/version.h"
#include "editor/interface_language.h"
#include "editor/settings.h"
#include "editor/startup.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/termination.h"
#include "rededit_revision.h"

int main(int argc, char** argv) {
  // Asked before anything starts: no window, no lock, no settings.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(VersionLine("rededit", REDEDIT_SOURCE_REVISION).c_str(), stdout);
    return 0;
  }
  // A write over a file-size limit fails like any failed write instead of killing the editor.
  IgnoreFileSizeSignal();
  // The program reads one command line of switches, as those arguments joined by spaces, in its
  // own code page. Any other argument names a map to open (the first such one): a file manager
  // passes the file it was asked to open with the editor.
  std::string line, map;
  for (int i = 1; i < argc; ++i) {
    if (IsSwitchArgument(argv[i])) {
      if (!line.empty()) line += ' ';
      line += argv[i];
    } else if (map.empty()) {
      map = argv[i];
    }
  }
  // Before the window system starts, so that its own handlers stay away from these signals.
  termination::InstallHandlers();
  // An exception nothing caught is a fatal error too: unsaved work is kept before the end.
  std::set_terminate([] {
    sys::KeepUnsavedWork();
    std::abort();
  });
  static platform::SdlPlatform backend;
  platform::Install(&backend);
  audio::SetDeviceOpener(audio::OpenSdlDevice);
  sys::Get().startMap = map;
  interface_language::Start(StoredLanguage());
  return RunEditor(text::FromUtf8(line).c_str());
}
