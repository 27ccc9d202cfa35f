// The editor's settings and its recovery copies go to a store of the run's own, removed whatever
// way the command leaves: a script never reads or changes the user's.
#pragma once

#include <filesystem>
#include <string>

struct PrivateSettings {
  PrivateSettings() = default;
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;
  ~PrivateSettings();
  // False when the private store could not be made.
  bool Make();

  std::filesystem::path dir;
  std::string previous[2];
  bool hadPrevious[2] = {};
  void* key = nullptr;  // Windows: the registry key standing in for the user's
};
