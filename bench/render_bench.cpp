// Drawing the map: the whole 72 x 72 map at both cell sizes (what `redmap render` does), one full
// view as the editing screen redraws it, and the radar picture. Uses the built data archive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>
#include <memory>

#include "base/res/bitmap.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/res/tileset.h"
#include "model/catalogue/catalogue.h"
#include "editor/view/cell_drawing.h"
#include "editor/view/radar_picture.h"
#include "platform/headless/headless.h"
#include "../tests/render/render_fixture.h"
#include "yardstick.h"

namespace {

// A busy map: every terrain in bands, and catalogue objects stamped wherever they fit (the way the
// drawing suite stamps them).
std::unique_ptr<MapModel> BusyMap() {
  auto map = std::make_unique<MapModel>();
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) {
      Cell& c = map->CellAt(x, y);
      c = Cell{};
      c.ground = static_cast<uint8_t>((x / 11 % 7) * 20 + (x + y) % 4);
      c.flags = static_cast<uint8_t>((x * 7 + y) % 4);
    }
  int record = 0;
  for (int y = 4; y < kMapHeight; y += 5)
    for (int x = 0; x + 5 <= kMapWidth; x += 5)
      render_fixture::Stamp(*map, CatalogueRecord(record++ % kCatalogueSize), x, y);
  return map;
}

struct Setup {
  platform::HeadlessPlatform host;
  std::unique_ptr<ResMgr> resources;
  std::unique_ptr<CellArtSets> art;
  std::unique_ptr<MapModel> map = BusyMap();

  Setup() {
    platform::Install(&host);
    if (!std::filesystem::exists(REDEDIT_TEST_ARCHIVE)) return;
    resources = std::make_unique<ResMgr>();
    resources->OpenArchive(REDEDIT_TEST_ARCHIVE);
    art = std::make_unique<CellArtSets>(*resources);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_WholeMap(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.art) {
    state.SkipWithError("the data archive is not built");
    return;
  }
  const int zoom = static_cast<int>(state.range(0));
  const int size = kMapWidth * (zoom ? 16 : 32);
  Bitmap target(0, static_cast<uint16_t>(size), static_cast<uint16_t>(size));
  std::fill(target.pixels, target.pixels + size * size, 0);
  int frame = 0;
  for (auto _ : state) {
    DrawMapPicture(*s.map, s.art->At(zoom), target, frame);
    frame = (frame + 1) % 6;
    benchmark::DoNotOptimize(target.pixels[0]);
  }
  state.SetItemsProcessed(state.iterations() * kCellCount);
}
BENCHMARK(BM_WholeMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One redraw of the editing screen's view: 14 x 14 cells of 32 or 28 x 28 of 16 pixels.
void BM_ViewRedraw(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.art) {
    state.SkipWithError("the data archive is not built");
    return;
  }
  const int zoom = static_cast<int>(state.range(0));
  const int px = zoom ? 16 : 32, n = zoom ? 28 : 14;
  Bitmap screen(0, 640, 480);
  std::fill(screen.pixels, screen.pixels + 640 * 480, 0);
  int frame = 0;
  for (auto _ : state) {
    for (int row = 0; row < n; ++row)
      for (int column = 0; column < n; ++column)
        DrawCell(*s.map, 20 + column, 20 + row, s.art->At(zoom), screen, column * px + 16, row * px + 16,
                 LAYER_ALL, frame);
    frame = (frame + 1) % 6;
    benchmark::DoNotOptimize(screen.pixels[0]);
  }
}
BENCHMARK(BM_ViewRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The yardstick of a redraw: the view's 448 x 448 pixels copied row by row into the same place of
// the frame, 448 bytes a memcpy.
void BM_CopyViewRows(benchmark::State& state) {
  constexpr int kSide = 448;
  Bitmap screen(0, 640, 480);
  std::fill(screen.pixels, screen.pixels + 640 * 480, 0);
  std::vector<uint8_t> picture(kSide * kSide);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
  for (auto _ : state) {
    uint8_t* to = screen.pixels + 16 * 640 + 16;
    for (int row = 0; row < kSide; ++row) std::memcpy(to + row * 640, picture.data() + row * kSide, kSide);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyViewRows)->Unit(benchmark::kMicrosecond);

// The yardstick the redraw is held to: every byte it puts on the screen, copied with memcpy in the
// pieces the art holds them from the art, cache-hot, to where the redraw puts it: each ground
// tile's rows (their width known when compiled), then each sprite's runs. What the redraw costs
// beyond this is the drawing's own.
struct Piece {
  uint32_t to;
  const uint8_t* from;
  uint32_t length;
};

void AddSprite(const Icon* set, int sprite, int px, int py, std::vector<Piece>& pieces) {
  if (!set || sprite < 0 || sprite >= set->Count()) return;
  const SpriteRecord& rec = set->records[static_cast<size_t>(sprite)];
  const int top = std::max(0, py + rec.y), left = std::max(0, px + rec.x);
  if (top + rec.height > 480 || left + rec.width > 640) return;
  uint32_t row = static_cast<uint32_t>(top * 640 + left);
  for (uint32_t i = set->firstRun[static_cast<size_t>(sprite)]; i < set->firstRun[static_cast<size_t>(sprite) + 1]; ++i) {
    const SpriteRun& run = set->runs[i];
    row += run.rows * 640u;
    if (run.length) pieces.push_back({row + run.column, set->data.data() + run.source, run.length});
  }
}

template <int px>
void BM_CopyViewTileBytes(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.art) {
    state.SkipWithError("the data archive is not built");
    return;
  }
  constexpr int zoom = px == 16, n = 448 / px;
  const CellArt& art = s.art->At(zoom);
  std::vector<Piece> pieces, rows;
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column) {
      const Cell& c = s.map->CellAt(20 + column, 20 + row);
      const int x = column * px + 16, y = row * px + 16;
      const uint8_t* tile = art.ground->pixels.data() + static_cast<size_t>(c.ground % art.ground->count) * px * px;
      for (int r = 0; r < px; ++r)
        rows.push_back({static_cast<uint32_t>((y + r) * 640 + x), tile + r * px, static_cast<uint32_t>(px)});
      auto layer = [&](int group, uint8_t sprite, bool animated) {
        if (sprite == kNoSprite || group >= kSpriteGroups || !art.groups[group]) return;
        AddSprite(art.groups[group], sprite, x, y, pieces);
        if (animated) AddSprite(art.groups[group], sprite + 1, x, y, pieces);
      };
      layer(c.lowerGroup & 15, c.lowerSprite, c.flags & CELL_LOWER_ANIMATED);
      if (c.flags & CELL_MARKER) layer(kGroupResources, c.markerSprite, false);
      layer(c.upperGroup & 15, c.upperSprite, c.flags & CELL_UPPER_ANIMATED);
    }
  Bitmap screen(0, 640, 480);
  std::fill(screen.pixels, screen.pixels + 640 * 480, 0);
  for (auto _ : state) {
    for (const Piece& p : rows) std::memcpy(screen.pixels + p.to, p.from, px);
    for (const Piece& p : pieces) std::memcpy(screen.pixels + p.to, p.from, p.length);
    benchmark::ClobberMemory();
  }
  state.counters["runs"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_CopyViewTileBytes<32>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyViewTileBytes<16>)->Unit(benchmark::kMicrosecond);

void BM_RadarPicture(benchmark::State& state) {
  Setup& s = Shared();
  Bitmap target(0, 144, 144);
  for (auto _ : state) {
    DrawRadarPicture(*s.map, target, 0, 0);
    benchmark::DoNotOptimize(target.pixels[0]);
  }
}
BENCHMARK(BM_RadarPicture)->Unit(benchmark::kMicrosecond);

const std::vector<yardstick::Pair> kPairs = {
    {"view redraw 14 x 14 at 32 / row copy of 448 x 448", "BM_ViewRedraw/0", "BM_CopyViewRows"},
    {"view redraw 28 x 28 at 16 / row copy of 448 x 448", "BM_ViewRedraw/1", "BM_CopyViewRows"},
    {"view redraw 14 x 14 at 32 / copy of its tile bytes", "BM_ViewRedraw/0", "BM_CopyViewTileBytes<32>"},
    {"view redraw 28 x 28 at 16 / copy of its tile bytes", "BM_ViewRedraw/1", "BM_CopyViewTileBytes<16>"},
};

}  // namespace

YARDSTICK_MAIN(kPairs)
