/*
 * Drives the stages that turn terrain shares and densities into a map, and holds the catalogue
 * lookups and small conversions they share. GenerateAttempt runs one pass over a Generator,
 * through which the stages share the map, the random sequence and landCount; their order matters
 * because later stages read the ground, objects and land count left by earlier ones. GenerateMap
 * and RunRandomMapCommand both repeat attempts until one is accepted, and the random state runs on
 * between them, so a retry draws new numbers. The command adds settings, description, repair and
 * saving through optional hooks.
 */
#include "model/randmap/generator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/language.h"
#include "core/text.h"
#include "model/catalogue/catalogue.h"
#include "model/fix_terrain.h"
#include "model/map_tables.h"
#include "model/randmap/playable.h"

namespace randmap {

namespace {

std::string LowerName(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values other than EOF, and bytes above 127 are negative
  // where char is signed, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Integer part of a share or density, kept within 0..100 so that a damaged settings record cannot
// push a stage outside its tables.
int Whole(double value) {
  if (!(value > 0)) return 0;  // also NaN
  if (value >= 100) return 100;
  // Drops the fraction, so a share of 0.9 becomes 0 and its terrain is left out; RunDescription
  // prints the same whole number.
  return static_cast<int>(value);
}

// The thin-cell cleanup for every class, then the shape pass over the whole map.
void RepairTiles(Generator& g) {
  MapModel& map = g.map;
  for (int t = 0; t < 7; ++t) ThinTerrain(map, t, false);
  ShapeTerrain(map, g.random);
}

}  // namespace

const char* TerrainName(int terrain) {
  static const char* const kNames[7] = {"Вода"_cp,    "Трава"_cp,   "Снег"_cp, "Болото"_cp,
                                        "Лава"_cp,    "Пустыня"_cp, "Земля"_cp};
  return terrain >= 0 && terrain < 7 ? kNames[terrain] : "";
}

void ScaleByDensity(int& n, int density) {
  // Small counts shrink and large ones grow: 20 becomes 20 * 70 / 100 = 14, 50 stays 50 and 100
  // becomes 150. Density then turns the 14 into 7 at 0 or 28 at 100.
  n = n * (n + 50) / 100;
  if (density < 50)
    n = (density + 50) * n / 100;
  else
    n = n * density / 50;
}

int CountCastles(const MapModel& map) {
  int count = 0;
  for (const Cell& c : map.grid.cells) count += IsCastleEntrance(c);
  return count;
}

const ObjectRecord* LastRecordNamed(const char* name) {
  // Every stage looks records up by name for every object it places: the names are indexed once,
  // the last record of a name winning, and never changed after.
  static const std::unordered_map<std::string, const ObjectRecord*> kByName = [] {
    std::unordered_map<std::string, const ObjectRecord*> byName;
    // Names are read as exactly 8 bytes, so they need no terminator. The index keeps pointers into
    // the catalogue, whose records must therefore stay where they are.
    for (const ObjectRecord& r : Catalogue()) byName[LowerName(std::string_view(r.name, 8))] = &r;
    return byName;
  }();
  const std::string_view given(name);
  if (given.size() > 8) return nullptr;
  std::string padded(given);
  // Blanks bring a short name to the catalogue's fixed width: "xtown" is sought with three blanks
  // after it.
  padded.resize(8, ' ');
  const auto found = kByName.find(LowerName(padded));
  return found == kByName.end() ? nullptr : found->second;
}

const ObjectRecord* LastWithPrefix(std::string_view prefix, int terrain) {
  const ObjectRecord* found = nullptr;
  for (int i : FindObjectsByPrefix(prefix)) {
    const ObjectRecord& r = CatalogueRecord(i);
    if (r.AllowsTerrain(terrain)) found = &r;
  }
  return found;
}

bool Generator::Place(const ObjectRecord& record, int x, int y) {
  const PlaceResult result = PlaceObject(map, record, x, y);
  if (result != PlaceResult::kPlaced && refused) refused(result);
  return result == PlaceResult::kPlaced;
}

bool Generator::Attach(const ObjectRecord& marker, int x, int y) {
  const PlaceResult result = AttachMarker(map, marker, x, y, true);
  if (result != PlaceResult::kPlaced && refused) refused(result);
  return result == PlaceResult::kPlaced;
}

bool GenerateAttempt(Generator& g) {
  MapModel& map = g.map;
  const auto& p = g.params;
  ClearRegion(map, g.random, 0, 0, kMapWidth, kMapHeight);
  g.landCount = 0;
  g.Progress(nullptr);  // the driver redraws the cleared map

  int base = -1;
  for (int j = 0; j < 7; ++j) {
    if (Whole(p.terrainShare[j]) > 0) {
      base = j;
      break;
    }
  }
  // With shares 30, 40, 30 and then zeros, class 0 is painted at 100 whatever its own share, then
  // classes 1 and 2 at 40 and 30 with class 0 as their base. If no share reaches 1, nothing is
  // painted and the later stages get the cleared map.
  if (base >= 0) {
    PaintTerrain(g, base, 100, 0);
    for (int j = base + 1; j < 7; ++j) {
      const int share = Whole(p.terrainShare[j]);
      if (share <= 0) continue;
      g.Progress(lang::Format(120, "%s%s", lang::Text("Генерация карты - рисую землю - "_cp),
                              lang::Text(TerrainName(j))).c_str());
      PaintTerrain(g, j, share, base);
    }
  }
  g.Progress("Генерация карты - шлифую рельеф..."_cp);
  // Must come before the object, castle and treasure stages: it sets landCount, from which they
  // work out their numbers.
  SmoothTerrain(g);
  RepairTiles(g);

  g.Progress("Генерация карты - размещаю горы..."_cp);
  PlaceRanges(g, Whole(p.density[DENSITY_MOUNTAINS]), kGroupMountains);
  g.Progress("Генерация карты - размещаю деревья..."_cp);
  PlaceRanges(g, Whole(p.density[DENSITY_TREES]), kGroupTrees);
  g.Progress("Генерация карты - размещаю объекты..."_cp);
  PlaceObjects(g, Whole(p.density[DENSITY_MINES]),
               Whole(p.density[DENSITY_MONSTERS]));
  g.Progress("Генерация карты - анализирую земной массив..."_cp);
  const bool castlesPlaced = PlaceCastles(g);

  // PlaceCastles writes the bare value class * 20 into the ground under each castle, so the tiles
  // are thinned and shaped once more.
  for (int t = 0; t < 7; ++t) ThinTerrain(map, t, false);
  ShapeTerrain(map, g.random, Variants::kDrawnAgain);

  g.Progress("Генерация карты - размещаю сокровища..."_cp);
  PlaceTreasure(g, Whole(p.density[DENSITY_TREASURE]),
                Whole(p.density[DENSITY_MONSTERS]));
  RemoveLoneGate(map);
  // The castles are counted as well because PlaceCastles does not look at the result of placing a
  // castle object.
  return castlesPlaced && CountCastles(map) > 3;
}

std::string RunDescription(const RandomMapParams& params, uint32_t seed) {
  const double* t = params.terrainShare;
  const double* d = params.density;
  // snprintf cuts the text to this size, terminator included, however long the translated format
  // is.
  char text[MapInfo::kDescriptionBytes];
  // The map's own text, made in the interface's language of the moment.
  std::snprintf(text, sizeof text, lang::Tr("Зерно %u. Доли: %d/%d/%d/%d/%d/%d/%d. Плотности: %d/%d/%d/%d/%d.%s"_cp), seed,
                Whole(t[0]), Whole(t[1]), Whole(t[2]), Whole(t[3]), Whole(t[4]), Whole(t[5]), Whole(t[6]),
                Whole(d[0]), Whole(d[1]), Whole(d[2]), Whole(d[3]), Whole(d[4]),
                params.scatterLand ? "" : lang::Tr(" К центру."_cp));
  return text;
}

int GenerateMap(Generator& g) {
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    if (GenerateAttempt(g)) return attempt;
  }
  return -kMaxAttempts;
}

void RunRandomMapCommand(MapModel& map, RandomMapParams& params, Random& random, bool& pendingSave,
                         const DriverHooks& hooks, bool repair) {
  auto refresh = [&] {
    if (hooks.refresh) hooks.refresh();
  };
  auto status = [&](const char* text) {
    if (hooks.showStatus) hooks.showStatus(text);
  };
  // Cancelling leaves before pendingSave, the map information or the records are touched.
  if (hooks.editSettings && !hooks.editSettings()) {
    refresh();
    return;
  }
  if (params.saveWithoutViewing) pendingSave = true;
  if (hooks.newMapInfo) {
    hooks.newMapInfo(map);
  } else {
    FillNewMapInfo(map, true, 0, 0);
    ClearRecords(map);
  }

  // Read before the first attempt draws. If the second attempt is accepted, this is still the seed
  // the first one started from, so a rerun goes through the rejected attempt too.
  const uint32_t seed = random.state;
  // The hooks set below capture this function's locals by reference, so g must not outlive the
  // call.
  Generator g{map, params, random};
  // A null progress text marks the cleared map of a new attempt.
  g.progress = [&](const char* text) {
    if (text)
      status(text);
    else
      refresh();
  };
  g.complain = hooks.complain;
  g.refused = [&](PlaceResult result) {
    if (hooks.complain) hooks.complain(PlaceResultText(result).c_str());
  };

  auto repaired = [&] {
    if (repair && MakePlayable(map, g.random) != PlayableStatus::kDone && hooks.complain)
      hooks.complain("Карту не удалось сделать проходимой"_cp);
  };
  int attempt = 0;
  for (; attempt < kMaxAttempts; ++attempt) {
    if (!GenerateAttempt(g)) continue;
    repaired();
    const std::string description = RunDescription(params, seed) + (repair ? lang::Tr(" Проходимая."_cp) : "");
    for (char* d : map.info.descriptions) {
      // Clearing the whole field and copying at most kDescriptionBytes - 1 bytes keeps a null at
      // the end even when the repair note makes the text too long.
      std::memset(d, 0, static_cast<size_t>(MapInfo::kDescriptionBytes));
      std::memcpy(d, description.data(), std::min<size_t>(description.size(), MapInfo::kDescriptionBytes - 1));
    }
    if (pendingSave) {
      status("Нажмите 'ОК' чтобы сохранить карту, 'ОТМЕНА', чтобы отменить."_cp);
      const bool confirmed = hooks.editDetails && hooks.editDetails() != 0;
      if (confirmed && hooks.save && hooks.save(map) == MapFileStatus::kOk && hooks.message) {
        hooks.message(lang::Format(160, "'%s' сохранена успешно"_cp, MapName(map.info)).c_str());
      }
      // The cells are cleared whatever the answer was, and pendingSave is dropped only after that,
      // so the closing refresh does not reveal the map that was made to stay unseen.
      ClearRegion(map, g.random, 0, 0, kMapWidth, kMapHeight);
      pendingSave = false;
    }
    break;
  }
  if (attempt == kMaxAttempts) repaired();  // the last attempt stays on the map
  // The old map's records are gone with its information: undo must not bring its cells back.
  TakeSnapshot(map);
  refresh();
  status("");
  if (hooks.endStatus) hooks.endStatus();
  refresh();
}

}  // namespace randmap
