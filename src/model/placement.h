// Placement: the only way objects reach the map. The object tool and the random map generator both
// go through these, so both obey the same footprint rules, map-wide limits and messages.
//
// Coordinates are map cells: x is the column 0..71, y the row 0..71, y growing downwards. The
// anchor is the bottom-left cell of a footprint (FootprintCellOffset in object_record.h).
//
// Everything here works on a bare MapModel; no window, resource or manager is needed. Refusals are
// shown on the editing screen's status line with a beep when the editing screen is open, else not
// at all; SetPlacementStatusBeep sends them elsewhere (tests, tools).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/catalogue/object_record.h"
#include "model/map_model.h"

// Map-wide limits.
constexpr int kMaxTownGates = 36;       // town and castle gates
constexpr int kMaxWorksEntrances = 34;  // mines, sawmills and alchemist's labs
constexpr int kMaxArtifacts = 33;       // artifacts and random artifacts

// Why a placement was refused, or kPlaced.
enum class PlaceResult : uint8_t {
  kPlaced = 0,
  kUnsuitable,        // footprint leaves the grid, a layer is taken, or the terrain is wrong
  kTownLimit,
  kWorksLimit,        // mines, sawmills and labs
  kSecondLighthouse,
  kSecondDragonCity,
  kArtifactLimit,
  kRecordTableFull,   // no slot left for the town or hero record the object needs
};

// The status line text of a refusal (code page 1251); empty for kPlaced.
std::string PlaceResultText(PlaceResult result);

// Where refusals are shown instead of the editing screen; an empty function goes back to it.
void SetPlacementStatusBeep(std::function<void(const char* text)> beep);

// 1 if the record may stand with its anchor at (x, y), else 0. Changes nothing and shows nothing.
int CanPlace(const MapModel& map, const ObjectRecord& record, int x, int y);

// The map-wide limit the record would break on this map, or kPlaced. Footprint not looked at.
PlaceResult CheckPlacementLimits(const MapModel& map, const ObjectRecord& record);

// Places the record without showing anything: the footprint test, the limits, then the stamping
// (serial, sprites, types, town or hero record, mine marker). A refusal changes nothing.
PlaceResult TryPlaceObject(MapModel& map, const ObjectRecord& record, int x, int y);

// TryPlaceObject, showing a refusal on the status line with a beep. 1 placed, 0 refused.
int PlaceObject(MapModel& map, const ObjectRecord& record, int x, int y);

// Puts a mine's resource marker onto (x, y). With `check`, a marker piece must go onto a mine cell
// whose left neighbour is the mine's entrance; a refusal shows "Неподходящее место" and returns 0.
int AttachMarker(MapModel& map, const ObjectRecord& marker, int x, int y, bool check);

// The marker record that placing this record attaches: the marker piece named by attachSprite for
// records that choose their own, else the first marker piece. nullptr if the catalogue has none.
const ObjectRecord* MarkerFor(const ObjectRecord& record);

// Counts over the whole map, as the limits see them.
int CountTownGates(const MapModel& map);
int CountWorksEntrances(const MapModel& map);
int CountArtifacts(const MapModel& map);

// True for the records the works limit applies to (mines, the palette's mines, sawmills, labs).
bool IsWorksRecord(const ObjectRecord& record);
