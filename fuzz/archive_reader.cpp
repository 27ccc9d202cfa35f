// The whole archive is outside input: whatever its bytes, opening it, reading every entry raw and
// loading each as a sprite set and drawing it either works or ends with a message, never outside
// the file or the pictures.
#include "archive_fuzz_support.h"
#include "base/res/icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<DirectoryEntry> directory;
  fuzzing::Run([&](ResMgr& r) {
    r.OpenArchiveBytes(data, size);
    directory = r.Directory();
    for (const DirectoryEntry& e : directory) {
      r.PointToFile(e.id);
      uint8_t buffer[64];
      r.ReadBytes(buffer, sizeof buffer);
      r.SavePosition();
      r.ReadWord();
      r.ReadLong();
      r.RestorePosition();
      r.GetFileSize(e.id);
    }
  });
  for (size_t i = 0; i < directory.size() && i < 16; ++i) {
    fuzzing::Run([&](ResMgr& r) {
      r.OpenArchiveBytes(data, size);
      Icon* icon = r.GetIcon(directory[i].id);
      for (int s = 0; s < icon->Count() && s < 64; ++s)
        for (const auto& at : fuzzing::kPlaces) {
          DrawIcon(icon, static_cast<int16_t>(at[0]), static_cast<int16_t>(at[1]), s, false);
          DrawIcon(icon, static_cast<int16_t>(at[0]), static_cast<int16_t>(at[1]), s, true);
        }
      r.Release(icon);
    });
  }
  return 0;
}
