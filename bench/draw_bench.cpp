// The inner loops of the map view: tiles and sprites drawn into the frame buffer, each beside a
// plain copy of the same bytes into the same rows with memcpy of a size known when compiling (the
// drawing code knows its tile sizes too). A sprite counts the pixels it inks, not its box.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/frame_buffer.h"
#include "base/res/archive_writer.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/tileset.h"
#include "yardstick.h"

namespace {

struct Scene {
  Scene() : screen(33, 640, 480) {
    std::memset(screen.pixels, 0, 640 * 480);
    archive::Writer w;
    for (int n : {16, 32}) {
      std::vector<archive::IndexedImage> tiles;
      for (int t = 0; t < 4; ++t) {
        archive::IndexedImage img{n, n, std::vector<uint8_t>(n * n)};
        for (int i = 0; i < n * n; ++i) img.px[i] = static_cast<uint8_t>(10 + (i * 7 + t) % 236);
        tiles.push_back(img);
      }
      w.Add(n == 16 ? "g16.til" : "g32.til", archive::EncodeTileset(n, n, tiles));
    }
    // A typical object sprite: a rounded shape with a transparent surround, about 70% ink.
    archive::IndexedImage sprite{32, 32, std::vector<uint8_t>(32 * 32, 0)};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        int dx = x - 16, dy = y - 18;
        if (dx * dx + dy * dy < 15 * 15) {
          sprite.px[y * 32 + x] = static_cast<uint8_t>(20 + (x + y) % 40);
          ++inked;
        }
      }
    w.Add("obj.icn", archive::EncodeIcn({{0, 0, sprite}}, 0, archive::IcnMode::Pixels));
    archive::Bytes bytes = w.Build();
    resources.OpenArchiveBytes(bytes.data(), bytes.size());
    t16 = resources.GetTileset("g16.til");
    t32 = resources.GetTileset("g32.til");
    icon = resources.GetIcon("obj.icn");
    gFrameBuffer = &screen;
  }
  ~Scene() { gFrameBuffer = nullptr; }

  Bitmap screen;
  ResMgr resources;
  Tileset* t16 = nullptr;
  Tileset* t32 = nullptr;
  Icon* icon = nullptr;
  int inked = 0;  // pixels of the sprite that are not transparent
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_DrawTile(benchmark::State& state) {
  Scene& s = TheScene();
  Tileset* set = state.range(0) == 16 ? s.t16 : s.t32;
  uint16_t flips = static_cast<uint16_t>(state.range(1));
  for (auto _ : state) {
    DrawTile(set, static_cast<uint16_t>(flips | 2), &s.screen, 96, 64);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * set->width * set->height);
}
BENCHMARK(BM_DrawTile)
    ->ArgsProduct({{16, 32}, {0, kTileFlipVertical, kTileMirror, kTileMirror | kTileFlipVertical}});

// The same rows of the same size copied with memcpy into the frame buffer, n known when compiling.
template <int n>
void CopyRows(benchmark::State& state, const uint8_t* src, uint8_t* dst) {
  for (auto _ : state) {
    for (int r = 0; r < n; ++r) std::memcpy(dst + r * 640, src + r * n, n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * n * n);
}

void BM_MemcpyRows(benchmark::State& state) {
  Scene& s = TheScene();
  uint8_t* dst = s.screen.pixels + 64 * 640 + 96;
  if (state.range(0) == 16) CopyRows<16>(state, s.t16->pixels.data(), dst);
  else CopyRows<32>(state, s.t32->pixels.data(), dst);
}
BENCHMARK(BM_MemcpyRows)->Arg(16)->Arg(32);

void BM_DrawIcon(benchmark::State& state) {
  Scene& s = TheScene();
  bool mirrored = state.range(0) != 0;
  for (auto _ : state) {
    DrawIcon(s.icon, 200, 100, 0, mirrored);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * s.inked);
}
BENCHMARK(BM_DrawIcon)->Arg(0)->Arg(1);

const std::vector<yardstick::Pair> kPairs = {
    {"DrawTile 16 plain / memcpy of its rows", "BM_DrawTile/16/0", "BM_MemcpyRows/16", yardstick::Compare::Rate},
    {"DrawTile 32 plain / memcpy of its rows", "BM_DrawTile/32/0", "BM_MemcpyRows/32", yardstick::Compare::Rate},
    {"DrawTile 16 flipped / plain (time)", "BM_DrawTile/16/16384", "BM_DrawTile/16/0"},
    {"DrawTile 16 mirrored / plain (time)", "BM_DrawTile/16/32768", "BM_DrawTile/16/0"},
    {"DrawTile 16 turned / plain (time)", "BM_DrawTile/16/49152", "BM_DrawTile/16/0"},
    {"DrawTile 32 flipped / plain (time)", "BM_DrawTile/32/16384", "BM_DrawTile/32/0"},
    {"DrawTile 32 mirrored / plain (time)", "BM_DrawTile/32/32768", "BM_DrawTile/32/0"},
    {"DrawTile 32 turned / plain (time)", "BM_DrawTile/32/49152", "BM_DrawTile/32/0"},
    {"DrawIcon 32 inked pixels / memcpy of its rows", "BM_DrawIcon/0", "BM_MemcpyRows/32", yardstick::Compare::Rate},
    {"DrawIcon 32 mirrored / memcpy of its rows", "BM_DrawIcon/1", "BM_MemcpyRows/32", yardstick::Compare::Rate},
};

}  // namespace

YARDSTICK_MAIN(kPairs)
