// The settings key in the registry, under HKEY_CURRENT_USER (a user may not write the machine's
// root): every value read once at start-up and all written back whenever they are saved. Values
// the editor does not write stay in the key untouched, and "VRN1 CDDrive" is read, never written.
#include <windows.h>

#include <cstring>

#include "base/audio/audio.h"
#include "editor/settings.h"
#include "platform/win/wide_text.h"

namespace {

HKEY OpenKey(bool create) {
  HKEY key = nullptr;
  const std::wstring path = win::Wide(kSettingsKeyPath);
  const LONG status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                               KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                             : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  return status == ERROR_SUCCESS ? key : nullptr;
}

bool ReadNumber(HKEY key, const char* name, int32_t& out) {
  DWORD type = 0, value = 0, size = sizeof value;
  if (RegQueryValueExW(key, win::Wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

// A text that cannot be read, or that does not fit with its terminating zero, becomes empty.
void ReadText(HKEY key, const char* name, char (&out)[kSettingsTextCapacity]) {
  std::memset(out, 0, sizeof out);
  wchar_t wide[kSettingsTextCapacity + 1] = {};
  DWORD type = 0, size = sizeof wide - sizeof(wchar_t);
  if (RegQueryValueExW(key, win::Wide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(wide), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return;
  const std::string text = win::Narrow(std::wstring_view(wide, wcsnlen(wide, size / sizeof(wchar_t))));
  if (text.size() < sizeof out) std::memcpy(out, text.data(), text.size());
}

void HandToAudio(const Settings& s) {
  audio::SetVolumes(s.fxVolume, s.musicVolume);
  audio::SetMusicSource(s.soundQuality != 0 ? 1 : 0);
}

}  // namespace

std::string SettingsFilePath() { return std::string("HKEY_CURRENT_USER\\") + kSettingsKeyPath; }

void LoadSettings() {
  Settings& s = GetSettings();
  HKEY key = OpenKey(true);
  if (!key) {
    // No store at all: the defaults stand in for it, and nothing is written.
    ResetSettings();
    HandToAudio(s);
    return;
  }
  int32_t music = 0;
  if (!ReadNumber(key, kMusicVolumeValue, music)) {
    RegCloseKey(key);
    ResetSettings();
    SaveSettings();
    HandToAudio(s);
    return;
  }
  for (const SettingsNumber& v : NumberSettings()) {
    int32_t n = 0;
    if (!ReadNumber(key, v.name, n)) continue;
    if (v.isLevel && (n < 0 || n >= audio::kLevelCount)) continue;
    v.field(s) = n;
  }
  ReadText(key, kModemInitStringValue, s.modemInitString);
  ReadText(key, kCdDriveValue, s.cdDrive);
  ReadText(key, kLanguageValue, s.language);
  RegCloseKey(key);
  HandToAudio(s);
}

void SaveSettings() {
  HKEY key = OpenKey(true);
  if (!key) return;
  Settings copy = GetSettings();
  for (const SettingsNumber& v : NumberSettings()) {
    const DWORD value = static_cast<DWORD>(v.field(copy));
    RegSetValueExW(key, win::Wide(v.name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
  }
  const std::wstring text =
      win::Wide(std::string_view(copy.modemInitString, strnlen(copy.modemInitString, kSettingsTextCapacity - 1)));
  RegSetValueExW(key, win::Wide(kModemInitStringValue).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  // The interface language, once one was chosen.
  if (copy.language[0]) {
    const std::wstring language =
        win::Wide(std::string_view(copy.language, strnlen(copy.language, kSettingsTextCapacity - 1)));
    RegSetValueExW(key, win::Wide(kLanguageValue).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(language.c_str()),
                   static_cast<DWORD>((language.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
}

std::string StoredLanguage() {
  HKEY key = OpenKey(false);
  if (!key) return {};
  char language[kSettingsTextCapacity];
  ReadText(key, kLanguageValue, language);
  RegCloseKey(key);
  return language;
}
