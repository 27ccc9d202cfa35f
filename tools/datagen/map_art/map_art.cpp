#include "map_art/map_art.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <thread>

#include "model/catalogue/catalogue.h"
#include "model/catalogue/sprite_needs.h"
#include "map_art/draw.h"
#include "map_art/ground.h"
#include "map_art/quantise.h"
#include "map_art/scene.h"

namespace map_art {
namespace {

const Quantiser& Palette() { return MapPalette(); }

const Rgb kOutlineColour = Hex(0x14110E);
constexpr float kGroundDither = 0.05f;

// Whether a record stands up from the ground and so casts a shadow: everything but water, cracks
// and what lies flat.
bool Stands(const ObjectRecord& rec) {
  if (rec.group > 7) return true;
  const std::string_view n = rec.Name();
  for (std::string_view flat : {"lake", "crack", "fissure", "stream", "hole", "sandpit", "vglow", "vflow", "whrlpool", "deadguy"})
    if (n.starts_with(flat)) return false;
  return true;
}

// A cell of a finished picture as a trimmed sprite positioned within its cell.
archive::Sprite CutSprite(const Paint& pic, int x0, int y0, int size, float dither) {
  Paint cell = pic.Crop(x0, y0, size, size);
  // The box starts inverted, so maxx is still -1 when no pixel holds ink.
  int minx = size, miny = size, maxx = -1, maxy = -1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (cell.at(x, y).a >= 0.5f) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
      }
  archive::Sprite s;
  if (maxx < 0) {  // nothing on this cell: one clear pixel
    // The result still counts as a drawn sprite, so Complete() accepts its number. The offset has
    // no meaning here.
    s.image = {1, 1, {static_cast<uint8_t>(kTransparent)}};
    return s;
  }
  s.x = static_cast<int16_t>(minx);
  s.y = static_cast<int16_t>(miny);
  // Reduce the whole cell so the dither follows the cell, then keep the inked box.
  archive::IndexedImage whole = Palette().Reduce(cell, dither);
  // Both limits are inclusive, hence the + 1: ink in columns 5 to 9 gives x = 5 and a width of 5.
  s.image.w = maxx - minx + 1;
  s.image.h = maxy - miny + 1;
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x) s.image.px.push_back(whole.At(x, y));
  return s;
}

// The painted picture of a record (frame -1: still parts), clipped to the cells it draws.
Paint Picture(const ObjectRecord& rec, const datagen::IconSet* icons, int frame, int cell = kCell) {
  Scene s(rec, icons, frame, cell);
  PaintObject(s);
  // Clearing resets the whole pixel, shadow mark included, and happens before Finish() so that no
  // outline or dither grows from parts this record does not draw.
  for (int y = 0; y < s.pic.h(); ++y)
    for (int x = 0; x < s.pic.w(); ++x)
      if (!s.Drawn(x, y)) s.pic.at(x, y) = Px{};
  // A member is not moved implicitly on return; without std::move the whole picture would be
  // copied.
  return std::move(s.pic);
}

// Both vectors share one numbering and are resized together. An empty slot means that no record
// has drawn that sprite yet.
struct BuiltSet {
  std::vector<std::optional<archive::Sprite>> big, small;
};

BuiltSet BuildGroup(int group, const datagen::IconSet* icons) {
  const SpriteSetNeeds* needs = FindSpriteSetNeeds(SpriteSetName(group, 0));
  BuiltSet out;
  size_t count = needs ? static_cast<size_t>(needs->minimumCount) : 0;
  out.big.resize(count);
  out.small.resize(count);
  for (const ObjectRecord& rec : Catalogue()) {
    if (rec.group != group) continue;
    bool anyNew = false, anyAnimated = false;
    for (int i = 0; i < kFootprintCells; ++i)
      if (rec.Draws(i)) {
        if (!out.big[rec.sprites[i]]) anyNew = true;
        if ((rec.animatedMask >> i) & 1) anyAnimated = true;
      }
    if (!anyNew) continue;
    const int frames = anyAnimated ? kAnimationFrames : 0;
    for (int f = -1; f < frames; ++f) {
      Paint raw = Picture(rec, icons, f);
      Paint big = raw;
      const bool stands = Stands(rec);
      // What lies in the ground (water, cracks, pits) takes neither shadow nor outline; the bones
      // keep their outline, or they would vanish on pale ground.
      const bool outlined = stands || rec.Name() == "deadguy";
      Finish(big, kOutlineColour, stands ? 3 : 0, outlined);
      // Pictograms are clearer painted at the small size than reduced from the large one.
      Paint small = group >= kGroupMonsters ? Picture(rec, icons, f, kCell / 2) : raw.Half();
      Finish(small, kOutlineColour, stands ? 2 : 0, outlined);
      Scene geo(rec, icons, f);
      for (int i = 0; i < kFootprintCells; ++i) {
        if (!rec.Draws(i)) continue;
        bool animated = (rec.animatedMask >> i) & 1;
        if (f >= 0 && !animated) continue;
        size_t index = rec.sprites[i] + (f >= 0 ? 1 + f : 0);
        if (index >= out.big.size()) {
          out.big.resize(index + 1);
          out.small.resize(index + 1);
        }
        if (out.big[index]) continue;
        // Every object is shaded in flat tones and reduced without a dither, as the creatures are
        // shaded in exact palette colours: a checker of two colours would be a second way of shading.
        out.big[index] = CutSprite(big, geo.CellX(i), geo.CellY(i), kCell, 0);
        out.small[index] = CutSprite(small, geo.CellX(i) / 2, geo.CellY(i) / 2, kCell / 2, 0);
      }
    }
  }
  return out;
}

std::vector<archive::Sprite> Complete(const std::vector<std::optional<archive::Sprite>>& set,
                                      const SpriteSetNeeds* needs, const char* name) {
  // Stops the build if a required number is missing, so a gap cannot reach the archive unnoticed.
  // With no needs listed, nothing is checked.
  if (needs)
    for (int index : RequiredSpriteIndices(*needs))
      if (index >= static_cast<int>(set.size()) || !set[index])
        throw std::runtime_error(std::string("map art: sprite ") + std::to_string(index) + " of " + name +
                                 " is used by the catalogue but was not drawn");
  std::vector<archive::Sprite> out;
  // Numbers that nobody requires get a one-pixel filler; dropping them would shift every later
  // sprite.
  for (const auto& s : set) out.push_back(s ? *s : archive::Sprite{0, 0, {1, 1, {0}}});
  return out;
}

std::vector<archive::IndexedImage> ReduceTiles(const std::vector<Paint>& tiles, bool half, bool ground) {
  std::vector<archive::IndexedImage> out;
  // The four variants of a tile share two dither patterns, each once upright and once inverted, so
  // the grain cancels over a field of random variants as their textures do (ground.h).
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Dirt repeats its first tile over whole fields: a coarse grain would repeat with it.
    const float spread = ground && i / 20 == kDirt ? kGroundDither * 0.4f : kGroundDither;
    out.push_back(Palette().Reduce(half ? tiles[i].Half() : tiles[i], spread, true,
                                   static_cast<uint32_t>(i / 4 * 2 + i % 4 / 2), i % 2 == 1));
  }
  return out;
}

}  // namespace

MapArt BuildMapArt(const datagen::IconSet* icons) {
  std::vector<Paint> ground, cover;
  std::array<BuiltSet, kSpriteGroups> groups;
  {
    // Every set is independent of the others, so they are painted side by side; each worker's
    // result depends only on its inputs, so the archive is the same whatever the timing.
    std::vector<std::thread> workers;
    std::array<std::exception_ptr, kSpriteGroups + 1> failed{};
    workers.emplace_back([&] {
      try {
        ground = PaintGroundTiles();
        cover = PaintCoverTiles();
      } catch (...) {
        failed[kSpriteGroups] = std::current_exception();
      }
    });
    for (int g = 0; g < kSpriteGroups; ++g)
      workers.emplace_back([&, g] {
        try {
          groups[g] = BuildGroup(g, icons);
        } catch (...) {
          failed[g] = std::current_exception();
        }
      });
    for (auto& t : workers) t.join();
    for (auto& e : failed)
      if (e) std::rethrow_exception(e);
  }
  MapArt art;
  art.ground32 = ReduceTiles(ground, false, true);
  art.ground16 = ReduceTiles(ground, true, true);
  art.cover32 = ReduceTiles(cover, false, false);
  art.cover16 = ReduceTiles(cover, true, false);
  for (int g = 0; g < kSpriteGroups; ++g) {
    const char* big = SpriteSetName(g, 0);
    const char* small = SpriteSetName(g, 1);
    art.big.push_back(Complete(groups[g].big, FindSpriteSetNeeds(big), big));
    art.small.push_back(Complete(groups[g].small, FindSpriteSetNeeds(small), small));
  }
  return art;
}

// Expects one entry per sprite group in both lists, as BuildMapArt leaves them.
void AddMapArt(archive::Writer& w, const MapArt& art) {
  w.Add("ground32.til", archive::EncodeTileset(32, 32, art.ground32));
  w.Add("ground16.til", archive::EncodeTileset(16, 16, art.ground16));
  w.Add("clof32.til", archive::EncodeTileset(32, 32, art.cover32));
  w.Add("clof16.til", archive::EncodeTileset(16, 16, art.cover16));
  for (int g = 0; g < kSpriteGroups; ++g) {
    w.Add(SpriteSetName(g, 0), archive::EncodeIcn(art.big[g], kTransparent, archive::IcnMode::Pixels));
    w.Add(SpriteSetName(g, 1), archive::EncodeIcn(art.small[g], kTransparent, archive::IcnMode::Pixels));
  }
}

}  // namespace map_art
