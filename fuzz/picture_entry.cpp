// Tile set, bitmap, palette and sample entries of any bytes (the first byte picks the kind):
// loading and using them never leaves the entry or the pictures; damage ends with a message.
#include "archive_fuzz_support.h"
#include "base/res/bitmap.h"
#include "base/res/palette.h"
#include "base/res/sample.h"
#include "base/res/tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The remainder picks both the entry's name and the case below: a first byte of 5 gives 1, the
  // bitmap. The entry is whatever follows that byte, and is empty when the input is one byte long.
  const int kind = data[0] % 4;
  archive::Writer w;
  const char* names[] = {"e.til", "e.bmp", "e.pal", "e.82m"};
  w.Add(names[kind], archive::Bytes(data + 1, data + size));
  archive::Bytes bytes = w.Build();

  // A FatalExit while loading leaves this body before its Release; Run catches it and destroys the
  // ResMgr.
  fuzzing::Run([&](ResMgr& r) {
    r.OpenArchiveBytes(bytes.data(), bytes.size());
    switch (kind) {
      case 0: {
        Tileset* t = r.GetTileset(names[0]);
        Bitmap small(0, 24, 24);
        // Flags sit above the low twelve bits, which hold the index. Indexes just past the set are
        // tried too, and for an empty set count - 1 is -1, which the mask turns into 0x0FFF.
        for (uint16_t flips : {0x0000, 0x4000, 0x8000, 0xC000, 0x3000})
          for (int index : {0, 1, t->count - 1, static_cast<int>(t->count), 0x0FFF})
            for (const auto& at : fuzzing::kPlaces) {
              DrawTile(t, static_cast<uint16_t>(flips | (index & 0x0FFF)), gFrameBuffer, at[0], at[1]);
              // The remainder keeps its sign, so places land near the 24 by 24 picture on both
              // sides: -40 becomes -10, 80 becomes 20.
              DrawTile(t, static_cast<uint16_t>(flips | (index & 0x0FFF)), &small, at[0] % 30, at[1] % 30);
            }
        r.Release(t);
        break;
      }
      case 1: {
        Bitmap* b = r.GetBitmap(names[1]);
        for (const auto& at : fuzzing::kPlaces) {
          DrawBitmap(b, at[0], at[1]);
          GrabScreen(b, at[0], at[1]);
          PresentRect(b, 0, 0, b->width, b->height, at[0], at[1]);
        }
        r.Release(b);
        break;
      }
      case 2: {
        Palette* p = r.GetPalette(names[2]);
        RemapPalette(PaletteData(p));
        SetWorkingPalette(PaletteData(p), true);
        FadeOut(16);
        FadeIn(16);
        r.Release(p);
        DestroyWorkingPalette();
        break;
      }
      default: {
        Sample* s = r.GetSample(names[3]);
        r.Release(s);
        break;
      }
    }
  });
  return 0;
}
