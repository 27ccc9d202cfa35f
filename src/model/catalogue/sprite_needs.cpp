/*
 * Condenses the object catalogue into one list of used sprites per group, built on first request
 * and shared by later lookups. Both zooms of a group get the same sprites and count, differing
 * only in set name.
 */
#include "model/catalogue/sprite_needs.h"

#include <algorithm>
#include <map>

#include "model/catalogue/catalogue.h"

namespace {

std::vector<SpriteSetNeeds> BuildNeeds() {
  // Per group: sprite -> its first use; a sprite counts as animated if any record animates it.
  std::map<int, SpriteUse> uses[kSpriteGroups];
  auto table = Catalogue();
  for (int i = 0; i < kCatalogueSize; ++i) {
    const ObjectRecord& r = table[static_cast<std::size_t>(i)];
    for (int cell = 0; cell < kFootprintCells; ++cell) {
      if (!r.Draws(cell)) continue;
      bool animated = (r.animatedMask >> cell) & 1;
      // try_emplace leaves an existing entry alone, so record and cell keep naming the lowest
      // catalogue index that draws the sprite.
      auto [it, added] = uses[r.group].try_emplace(
          r.sprites[cell], SpriteUse{r.sprites[cell], animated, static_cast<uint16_t>(i),
                                     static_cast<uint8_t>(cell)});
      if (!added) it->second.animated = it->second.animated || animated;
    }
  }
  std::vector<SpriteSetNeeds> all;
  for (int g = 0; g < kSpriteGroups; ++g) {
    std::vector<SpriteUse> list;
    int count = 0;
    for (const auto& [sprite, use] : uses[g]) {
      list.push_back(use);
      // The maximum is taken per sprite because the frames of a lower animated sprite can reach
      // past a higher still one; a still sprite 7 alone needs 8.
      count = std::max(count, sprite + 1 + (use.animated ? kAnimationFrames : 0));
    }
    for (int zoom = 0; zoom < 2; ++zoom) all.push_back({SpriteSetName(g, zoom), g, zoom, list, count});
  }
  return all;
}

}  // namespace

const std::vector<SpriteSetNeeds>& AllSpriteSetNeeds() {
  // Built once and never changed, so pointers from FindSpriteSetNeeds stay valid.
  static const std::vector<SpriteSetNeeds> needs = BuildNeeds();
  return needs;
}

const SpriteSetNeeds* FindSpriteSetNeeds(std::string_view setName) {
  for (const SpriteSetNeeds& n : AllSpriteSetNeeds())
    if (setName == n.setName) return &n;
  return nullptr;
}

std::vector<int> RequiredSpriteIndices(const SpriteSetNeeds& needs) {
  std::vector<int> out;
  for (const SpriteUse& u : needs.sprites) {
    out.push_back(u.sprite);
    if (u.animated)
      for (int f = 1; f <= kAnimationFrames; ++f) out.push_back(u.sprite + f);
  }
  // A frame may also be drawn in its own right and appear twice; unique drops only adjacent
  // duplicates, hence the sort.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}
