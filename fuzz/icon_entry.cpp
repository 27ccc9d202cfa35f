// A sprite set entry of any bytes: loading it and drawing every sprite, in both modes, mirrored and
// not, at the edges of the frame buffer and into a small picture, never leaves the entry or the
// picture; a damaged set ends with a message.
#include "archive_fuzz_support.h"
#include "base/res/icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  archive::Writer w;
  w.Add("f.icn", archive::Bytes(data, data + size));
  archive::Bytes bytes = w.Build();
  Bitmap small(0, 7, 5);
  for (int mode = 0; mode < 3; ++mode) {
    fuzzing::Run([&](ResMgr& r) {
      r.OpenArchiveBytes(bytes.data(), bytes.size());
      Icon* icon = r.GetIcon("f.icn");
      for (int s = 0; s < icon->Count() && s < 64; ++s) {
        for (const auto& at : fuzzing::kPlaces) {
          int16_t x = static_cast<int16_t>(at[0]), y = static_cast<int16_t>(at[1]);
          if (mode == 0) {
            DrawIcon(icon, x, y, s, false);
            DrawIcon(icon, x, y, s, true);
          } else if (mode == 1) {
            DrawIconInColour(icon, x, y, s, 77, false);
            DrawIconInColour(icon, x, y, s, 77, true);
          } else {
            BlitIcon(icon, &small, static_cast<int16_t>(x % 8), static_cast<int16_t>(y % 6), s);
          }
        }
      }
      r.Release(icon);
    });
  }
  return 0;
}
