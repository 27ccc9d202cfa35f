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

std::filesystem::path StateFolder() { return LocalAppData(); }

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

// %LOCALAPPDATA% is the user's own by its rights; what is checked is that the folder is one and
// no link (a reparse point) to somewhere else.
bool OwnPrivateFolder(const std::filesystem::path& dir, bool create, std::string* why) {
  std::error_code ec;
  if (create) std::filesystem::create_directories(dir, ec);
  const DWORD attributes = GetFileAttributesW(dir.c_str());
  const char* refusal = attributes == INVALID_FILE_ATTRIBUTES                ? "it cannot be found"
                        : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "it is a link, which is not followed"
                        : (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0     ? "it is not a folder"
                                                                           : nullptr;
  if (refusal && why) *why = dir.string() + ": " + refusal;
  return refusal == nullptr;
}

pid_t ProcessId() { return static_cast<pid_t>(GetCurrentProcessId()); }

bool ProcessRuns(pid_t pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return runs;
}

}  // namespace platform
