// The stored settings: one key shared with the game, read once at start-up and written back whole
// after every change. Values only the game uses are carried through unchanged.
//
// The key SOFTWARE\Zelmar\Quorvex\Valdoria\1.000 lives in a text file, settings.ini, in the folder
// Zelmar/Quorvex/Valdoria/1.000 below $XDG_CONFIG_HOME (or ~/.config). One value per line:
//
//     VRN1 MusicVolume=dword:00000001
//     VRN1 ModemInitString="ATZ\x0d"
//
// Numbers are 32-bit, written as eight hex digits; texts are quoted, with every byte outside
// printable ASCII (and the backslash and the quote) written as \xHH, so any code page 1251 byte
// survives. Lines the editor does not know (values the game keeps in the same key) are kept as they
// are when the file is rewritten.
//
// On Windows the key is the registry's, under HKEY_CURRENT_USER (settings_store_win.cpp): numbers as
// REG_DWORD, the text as REG_SZ, and the game's values there left as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A display record: the same six fields for the game and for the editor.
struct DisplayRecord {
  int32_t showMenu = 1;
  int32_t left = 10;
  int32_t top = 10;
  int32_t clientWidth = 640;
  int32_t clientHeight = 480;
  int32_t fullScreen = 1;
};

struct Settings {
  int32_t musicVolume = 1;           // "VRN1 MusicVolume"; its absence marks the first run
  int32_t fxVolume = 1;              // "VRN1 FXVolume"
  int32_t walkSpeed = 2;             // game value
  int32_t showRoute = 1;             // game value
  int32_t blackoutComputer = 0;      // game value
  int32_t soundQuality = 1;          // "VRN1 SoundQuality"
  int32_t directConnectComPort = 0;  // game value
  int32_t directConnectBaudRate = 0; // game value
  int32_t modemComPort = 0;          // game value
  int32_t modemBaudRate = 0;         // game value
  char modemInitString[99] = {};     // game value, up to 98 characters
  int32_t useAutosave = 1;           // game value
  int32_t firstMapOffset = 0;        // base number for naming new maps
  int32_t currentMapOffset = 0;      // counter of new maps
  DisplayRecord game;                // the game's display record, carried through
  DisplayRecord editor;              // the editor's own display record
  char cdDrive[99] = {};             // root of the music tracks; read, never written
  // "Rededit Language": the interface language the user chose ("ru", "en"), the editor's own
  // value beside the key's; empty until one is chosen, and then not written.
  char language[99] = {};
  // "VRN1 EditorPlayableRandomMaps": the random map command repairs its maps (the menu bar's
  // item). The editor's own value, written only while it is on, so a file without it is as before.
  int32_t playableRandomMaps = 0;
};

// The key and the names of its values the program reads itself.
inline constexpr const char* kSettingsKeyPath = "SOFTWARE\\Zelmar\\Quorvex\\Valdoria\\1.000";
inline constexpr const char* kMusicVolumeValue = "VRN1 MusicVolume";
inline constexpr const char* kModemInitStringValue = "VRN1 ModemInitString";
inline constexpr const char* kCdDriveValue = "VRN1 CDDrive";
// The editor's own value beside the key's: the interface language chosen.
inline constexpr const char* kLanguageValue = "Rededit Language";
inline constexpr size_t kSettingsTextCapacity = 99;  // bytes, the terminating zero included

// A 32-bit value of the key and the setting it holds.
struct SettingsNumber {
  const char* name;
  int32_t& (*field)(Settings&);
  bool isLevel;  // a volume level, kept to 0..10
};
// Every number the editor writes, in the order it writes them.
std::span<const SettingsNumber> NumberSettings();

// The one in-memory settings record.
Settings& GetSettings();

// Reads every value, or writes the defaults on the first run (or when the file is damaged or
// unreadable); then hands the volumes and the sound quality to the audio service.
void LoadSettings();
// Writes every value except "VRN1 CDDrive" (a stored one is kept as it is); silently does nothing
// when the store cannot be written. The file is replaced atomically.
void SaveSettings();
// The defaults of a first run ("VRN1 FirstMapOffset" is a random number from 0 to 32000).
void ResetSettings();

// The stored "Rededit Language" ("ru", "en"; empty when none was chosen or the store cannot be
// read), read on its own before start-up so that the first message is already in that language.
std::string StoredLanguage();

// Where the settings file lives: $XDG_CONFIG_HOME (default ~/.config) plus a path made from the key.
// Empty when neither gives an absolute folder; the store is then unavailable.
std::string SettingsFilePath();

// The new-map counter step: adds 1 to "VRN1 CurrentMapOffset", or sets it to 0 when
// "VRN1 FirstMapOffset" plus the new value would exceed 65000. Returns the new counter. The caller
// names the map from it and then saves the settings.
int32_t AdvanceNewMapCounter(Settings& settings);

// The reader of the settings file, on its own for tests and the fuzz target: takes the values it
// finds in `fileText` into `settings` (numbers that are missing or malformed keep their value, texts
// become empty). Returns false when "VRN1 MusicVolume" cannot be read: the first-run case.
[[nodiscard]] bool ReadSettingsText(std::string_view fileText, Settings& settings);
// The file text SaveSettings writes: every value but "VRN1 CDDrive", then the lines of `previous`
// (the file as it was) that hold values the editor does not write.
std::string WriteSettingsText(const Settings& settings, std::string_view previous);
