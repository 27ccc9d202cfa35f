#include <windows.h>

#include <cwchar>

#include "platform/user_folders.h"

namespace platform {

namespace {

std::filesystem::path LocalAppData() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (!local || !*local) return {};
  return std::filesystem::path(local) / L"rededit";
}

}  // namespace

std::filesystem::path RecoveryFolder() { return LocalAppData(); }

std::filesystem::path ScreenshotFallbackFolder() {
  std::filesystem::path dir = LocalAppData();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  return dir;
}

// Tried, as Windows' rights are not in a file's attributes: a file that deletes itself on close.
bool WorkingFolderWritable() {
  HANDLE h = CreateFileW(L".rededit-write-test", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(h);
  return true;
}

}  // namespace platform
