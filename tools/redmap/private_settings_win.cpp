// The private store on Windows: the editor's registry key goes to a volatile key of the run's own,
// which stands in for HKEY_CURRENT_USER in this process, and its recovery copies to a temporary
// folder named by LOCALAPPDATA.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "private_settings.h"

namespace fs = std::filesystem;

namespace {

const wchar_t kVariable[] = L"LOCALAPPDATA";
const wchar_t kParent[] = L"Software\\redmap-play";

// One private store a run.
std::wstring gKeyName;

}  // namespace

bool PrivateSettings::Make() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return false;
  for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
    fs::path candidate = base / (L"redmap-play-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(GetTickCount64() + static_cast<unsigned>(attempt)));
    if (fs::create_directory(candidate, ec)) dir = candidate;
  }
  if (dir.empty()) return false;
  gKeyName = std::wstring(kParent) + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount64());
  HKEY own = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, gKeyName.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &own, nullptr) != ERROR_SUCCESS)
    return false;
  key = own;
  if (RegOverridePredefKey(HKEY_CURRENT_USER, own) != ERROR_SUCCESS) return false;
  if (const wchar_t* old = _wgetenv(kVariable)) {
    hadPrevious[0] = true;
    previous[0] = fs::path(old).string();
  }
  SetEnvironmentVariableW(kVariable, (dir / L"state").c_str());
  _wputenv_s(kVariable, (dir / L"state").c_str());
  return true;
}

PrivateSettings::~PrivateSettings() {
  if (key) {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(static_cast<HKEY>(key), nullptr);
    RegCloseKey(static_cast<HKEY>(key));
    RegDeleteKeyW(HKEY_CURRENT_USER, gKeyName.c_str());
    // The common parent goes with the last run that used it.
    RegDeleteKeyW(HKEY_CURRENT_USER, kParent);
  }
  if (dir.empty()) return;
  const std::wstring old = hadPrevious[0] ? fs::path(previous[0]).wstring() : std::wstring();
  SetEnvironmentVariableW(kVariable, hadPrevious[0] ? old.c_str() : nullptr);
  _wputenv_s(kVariable, old.c_str());
  std::error_code ec;
  fs::remove_all(dir, ec);
}
