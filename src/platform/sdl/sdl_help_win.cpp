// The guide opens in the viewer Windows has for its file type, through ShellExecute.
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/win/wide_text.h"

namespace platform {

bool SdlPlatform::OpenHelp(const std::string& path) {
  // The path is the program's own (code page 1251, relative to the working folder); only a regular
  // file is handed to the shell, as one argument.
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(win::Wide(path)), ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return false;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
