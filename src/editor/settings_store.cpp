// The settings key as a text file. The game and the editor share the key, so the file is read whole,
// the editor's values replaced, and every other line kept; a rewrite goes through a temporary file
// and a rename, so a crash half-way never leaves a torn file behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/audio/audio.h"
#include "core/durable_file.h"
#include "editor/settings.h"

namespace {

constexpr const char* kFileName = "settings.ini";
// Far more than the key ever holds; a bigger file is not ours and is treated as damaged.
constexpr size_t kMaxFileSize = 1 << 20;

// Whether the store's path holds something that is not a file (a FIFO, a folder): it is then
// neither read nor replaced.
bool IsNotAFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::FILE* f = OpenRegularFileStream(path, nullptr);
  if (!f) return std::nullopt;
  std::string data;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    data.append(buffer, got);
    if (data.size() > kMaxFileSize) break;
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

// Opens (creating where needed) the folder of the key.
bool MakeFolders(const std::string& filePath) {
  size_t slash = filePath.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  std::string folder = filePath.substr(0, slash);
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void HandToAudio(const Settings& s) {
  audio::SetVolumes(s.fxVolume, s.musicVolume);
  audio::SetMusicSource(s.soundQuality != 0 ? 1 : 0);
}

}  // namespace

std::string SettingsFilePath() {
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') {
    base = config;
  } else {
    // A relative XDG_CONFIG_HOME is not valid and is ignored, as everywhere else on the desktop.
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = std::string(home) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string key = kSettingsKeyPath;
  key = key.substr(key.find('\\') + 1);  // the folder stands for the machine's software root
  for (char& c : key)
    if (c == '\\') c = '/';
  return base + "/" + key + "/" + kFileName;
}

void LoadSettings() {
  Settings& s = GetSettings();
  std::string path = SettingsFilePath();
  if (path.empty() || !MakeFolders(path)) {
    // No store at all: the defaults stand in for it, and nothing is written.
    ResetSettings();
    HandToAudio(s);
    return;
  }
  std::optional<std::string> text = ReadFile(path);
  if (!text && IsNotAFile(path)) {
    ResetSettings();
    HandToAudio(s);
    return;
  }
  if (!text || !ReadSettingsText(*text, s)) {
    // First run, or a file that cannot be read: start from the defaults and write them.
    ResetSettings();
    SaveSettings();
  }
  HandToAudio(s);
}

namespace {

// Says once for each reason that the settings could not be written (moving the window saves at
// every step, and would repeat it); the old file stays as it was.
void ReportUnsaved(const std::string& error) {
  static std::string last;
  if (!error.empty() && error != last) std::fprintf(stderr, "rededit: the settings were not saved: %s\n", error.c_str());
  last = error;
}

}  // namespace

void SaveSettings() {
  std::string path = SettingsFilePath();
  if (path.empty()) return;
  if (!MakeFolders(path)) return ReportUnsaved("cannot make the folder of " + path + ": " + std::strerror(errno));
  if (IsNotAFile(path)) return ReportUnsaved(path + " is not a file");
  std::optional<std::string> previous = ReadFile(path);
  std::string text = WriteSettingsText(GetSettings(), previous.value_or(std::string{}));
  // Moving the window saves at every step; a file that already says it all is left alone.
  if (previous && *previous == text) return;
  std::string error;
  if (!WriteFileDurably(path, text, &error, 0600) && error.empty()) error = "cannot write " + path;
  ReportUnsaved(error);
}

std::string StoredLanguage() {
  const std::string path = SettingsFilePath();
  if (path.empty() || IsNotAFile(path)) return {};
  std::optional<std::string> text = ReadFile(path);
  Settings s;
  if (!text || !ReadSettingsText(*text, s)) return {};
  return s.language;
}
