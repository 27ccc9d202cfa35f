// The random map generator: turns the random map settings into a complete 72 x 72 map with land and
// water, mountains and forests, decorations, towns, mines, obelisks, four castles joined by cleared
// corridors, gates, treasure and monsters.
//
// Everything here works on a bare MapModel; the screen is reached only through the hooks, so the
// editing screen, the redmap tool, the suites and the benchmark run the same code. Every random
// number comes from the run's Random in a fixed order: the same seed and settings give the same map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "model/catalogue/object_record.h"
#include "model/map_file.h"
#include "model/map_model.h"
#include "model/placement.h"
#include "model/randmap/random_map_params.h"

namespace randmap {

// Attempts before the generator settles for a map with fewer than four castles.
constexpr int kMaxAttempts = 5;

// One run's working state, shared by the stages.
struct Generator {
  Generator(MapModel& m, const RandomMapParams& p, Random& r) : map(m), params(p), random(r) {}

  MapModel& map;
  const RandomMapParams& params;
  Random& random;  // every number the run draws, in a fixed order
  int landCount = 0;  // land cells, counted by SmoothTerrain
  // Shows a progress text (code page 1251); may be empty.
  std::function<void(const char* text)> progress;
  // Shows a complaint with a beep (a castle that finds no place); may be empty.
  std::function<void(const char* text)> complain;
  // Told of every placement the rules refused; may be empty.
  std::function<void(PlaceResult result)> refused;

  void Progress(const char* text) const {
    if (progress) progress(text);
  }
  // PlaceObject and AttachMarker (checked), telling `refused` of a refusal.
  PlaceResult Place(const ObjectRecord& record, int x, int y);
  PlaceResult Attach(const ObjectRecord& marker, int x, int y);
};

// n = n * (n + 50) / 100, then halved at density 0, unchanged at 50, doubled at 100.
void ScaleByDensity(int& n, int density);
// Random castles' entrances plus the entrances of catalogue towns that are castles.
int CountCastles(const MapModel& map);

// Terrain class of a cell and whether it is land, as every stage reads them.
inline int ClassAt(const MapModel& map, int x, int y) { return TerrainOf(map.CellAt(x, y).ground); }
inline bool IsLand(const MapModel& map, int x, int y) { return map.CellAt(x, y).ground >= 20; }
// The last catalogue record named so (8-character name compared without regard to case), or null.
const ObjectRecord* LastRecordNamed(const char* name);
// The last record whose name begins with `prefix` and that may stand on the terrain, or null.
const ObjectRecord* LastWithPrefix(std::string_view prefix, int terrain);

// Terrain stages.
void PaintTerrain(Generator& g, int terrain, int share, int base);
void SmoothTerrain(Generator& g);
void PlaceRanges(Generator& g, int density, int kind);
// Places one mountain or tree piece at (x, y) heading `dir`; on success moves (x, y) on by the
// direction's step and returns 1.
int PlacePiece(Generator& g, int& x, int& y, int dir, int kind, char letter);

// Castles, corridors and gates. False when a castle found no place (the rest of the stage is then
// given up and the attempt cannot be accepted).
bool PlaceCastles(Generator& g);
// Puts a gate for the castle whose cell is (castleX, castleY) onto a cell of its reach (a byte per
// cell, column after column), far from the castle and from other gates while the tries last.
void PlaceGate(Generator& g, int castleX, int castleY, const std::vector<uint8_t>& reach);

// Gates lead from one to another, so a map with a single gate loses it. A castle alone with a
// random gate, or a second gate that could not be placed, leaves one. Only that cell changes: every
// number the attempt drew stays as it was.
void RemoveLoneGate(MapModel& map);

// Decorations, towns, mines with their guards, obelisks.
void PlaceObjects(Generator& g, int minesDensity, int monstersDensity);
void ScatterDecorations(Generator& g);
void PlaceTowns(Generator& g);
void PlaceMine(Generator& g, int x, int y, int kind);
// Treasure with its guards, then wandering monsters.
void PlaceTreasure(Generator& g, int treasureDensity, int monstersDensity);

// One attempt from open water to treasure (everything but the save question). True when the map
// has more than three castles.
bool GenerateAttempt(Generator& g);
// Attempts until one is accepted or kMaxAttempts were made; the number of attempts made, negated
// when none was accepted.
int GenerateMap(Generator& g);

// What the random map command needs from the screen; every hook may be left empty.
struct DriverHooks {
  std::function<int()> editSettings;              // 0 when the settings dialog was cancelled
  std::function<void(const char* text)> showStatus;
  std::function<void()> endStatus;
  std::function<void()> refresh;                  // redraw the view, present it, redraw the radar
  std::function<int()> editDetails;               // nonzero when the details were confirmed
  std::function<MapFileStatus(MapModel& map)> save;
  std::function<void(const char* text)> message;  // a message box with one OK button
  std::function<void(const char* text)> complain; // a status line text with a beep
  std::function<void(MapModel& map)> newMapInfo;  // new-map information (counted by the editor)
};

// The random map command: settings, new-map information, attempts, the optional save question.
// Refused placements are complained about. Without a newMapInfo hook the map is numbered 0.
// `pendingSave` is set while a map made to be saved unseen is on the map (the view and the radar
// hide it); it is set at the start when the settings ask for saving without viewing and cleared
// once an accepted map went through the save question, so after five rejected attempts it stays.
// With `repair` each map made is repaired by the pass of model/randmap/playable.h before the save
// question; one it cannot repair is complained about and kept as it is.
void RunRandomMapCommand(MapModel& map, RandomMapParams& params, Random& random, bool& pendingSave,
                         const DriverHooks& hooks, bool repair = false);

// The description a generated map gets: the seed its attempts started from and the settings (the
// whole parts the generator used), enough to make the same cells again with `redmap generate`.
std::string RunDescription(const RandomMapParams& params, uint32_t seed);

// The progress texts.
const char* TerrainName(int terrain);

}  // namespace randmap
