// In-memory settings until the settings store is written; replaced by settings.cpp.
#include "editor/settings.h"

Settings& GetSettings() {
  static Settings settings;
  return settings;
}
void LoadSettings() {}
void SaveSettings() {}
void ResetSettings() { GetSettings() = Settings{}; }
std::string SettingsFilePath() { return {}; }
