// The private store as folders of a temporary folder, named by the variables the editor reads.
#include "private_settings.h"

#include <stdlib.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {
constexpr const char* kVariables[2] = {"XDG_CONFIG_HOME", "XDG_STATE_HOME"};
}  // namespace

bool PrivateSettings::Make() {
  std::string pattern = (fs::temp_directory_path() / "redmap-play-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  dir = pattern;
  for (int i = 0; i < 2; ++i) {
    if (const char* old = std::getenv(kVariables[i])) previous[i] = old, hadPrevious[i] = true;
    setenv(kVariables[i], (dir / (i ? "state" : "config")).c_str(), 1);
  }
  return true;
}

PrivateSettings::~PrivateSettings() {
  if (dir.empty()) return;
  for (int i = 0; i < 2; ++i) {
    if (hadPrevious[i]) setenv(kVariables[i], previous[i].c_str(), 1);
    else unsetenv(kVariables[i]);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
