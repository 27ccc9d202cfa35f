/*
 * Filters the catalogue into the palette's pages and keeps the one static palette state. BuildPage
 * walks the catalogue and lets OnPage decide on each record, so a selection index means something
 * only beside the page its list was built from.
 */
#include "editor/object_tool/object_palette.h"

#include <cctype>

#include "core/text.h"
#include "model/catalogue/catalogue.h"

namespace overlay {
namespace {

// The prefix must be lower case, since only the record's letters are folded.
bool StartsNoCase(const ObjectRecord& r, const char* prefix) {
  for (int i = 0; prefix[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(r.name[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

PaletteState& Palette() {
  static PaletteState state;
  return state;
}

const char* PageTitle(int page) {
  static const char* const kTitles[kPageCount] = {
      "1 - Вода"_cp,   "2 - Трава"_cp,  "3 - Снег"_cp,     "4 - Болота"_cp,
      "5 - Лава"_cp,   "6 - Пустыня"_cp, "7 - Грязь"_cp,   "8 - Города"_cp,
      "9 - Монстры"_cp, "10 - Артефакты"_cp, "11 - Сокровища"_cp,
  };
  return page >= 0 && page < kPageCount ? kTitles[page] : "";
}

bool OnPage(const ObjectRecord& r, int page) {
  if (page < 0 || page >= kPageCount) return false;
  if (StartsNoCase(r, "mine-") || StartsNoCase(r, "rovr-")) return false;
  // One record can sit on several terrain pages: a mask of 5 offers it on pages 0 and 2.
  if (page < 7) return r.paletteClass == kPaletteTerrain && ((r.terrainMask >> page) & 1);
  // Page 7 takes class 1, page 10 class 4.
  return r.paletteClass == page - 6;
}

std::vector<ObjectRecord> BuildPage(int page) {
  std::vector<ObjectRecord> entries;
  for (const ObjectRecord& r : Catalogue()) {
    if (!OnPage(r, page)) continue;
    if (static_cast<int>(entries.size()) == kMaxEntries) break;
    entries.push_back(r);
  }
  return entries;
}

}  // namespace overlay
