// Placement: the only way objects reach the map. The object tool and the random map generator both
// go through these, so both obey the same footprint rules, map-wide limits and messages.
//
// Coordinates are map cells: x is the column 0..71, y the row 0..71, y growing downwards. The
// anchor is the bottom-left cell of a footprint (FootprintCellOffset in object_record.h).
//
// Everything here works on a bare MapModel; no window, resource or manager is needed. A refusal is
// returned with its reason, which the object tool shows on the status line with a beep
// (PlaceResultText) and the random map generator passes on to its driver.
#pragma once

#include <cstdint>
#include <string>

#include "model/catalogue/object_record.h"
#include "model/map_model.h"

// Map-wide limits.
constexpr int kMaxTownGates = 36;       // town and castle gates
constexpr int kMaxWorksEntrances = 34;  // mines, sawmills and alchemist's labs
constexpr int kMaxArtifacts = 33;       // artifacts and random artifacts

// Why a placement was refused, or kPlaced.
enum class [[nodiscard]] PlaceResult : uint8_t {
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

// kPlaced if the record may stand with its anchor at (x, y), else kUnsuitable. Changes nothing.
PlaceResult CanPlace(const MapModel& map, const ObjectRecord& record, int x, int y);

// The map-wide limit the record would break on this map, or kPlaced. Footprint not looked at.
PlaceResult CheckPlacementLimits(const MapModel& map, const ObjectRecord& record);

// Places the record: the footprint test, the limits, then the stamping (serial, sprites, types,
// town or hero record, mine marker). A refusal changes nothing.
PlaceResult PlaceObject(MapModel& map, const ObjectRecord& record, int x, int y);

// Puts a mine's resource marker onto (x, y). With `check`, a marker piece must go onto a mine cell
// whose left neighbour is the mine's entrance, else it is refused as kUnsuitable
// ("Неподходящее место"). A cell outside the map is always refused.
PlaceResult AttachMarker(MapModel& map, const ObjectRecord& marker, int x, int y, bool check);

// The marker record that placing this record attaches: the marker piece named by attachSprite for
// records that choose their own, else the first marker piece. nullptr if the catalogue has none.
const ObjectRecord* MarkerFor(const ObjectRecord& record);

// Counts over the whole map, as the limits see them.
int CountTownGates(const MapModel& map);
int CountWorksEntrances(const MapModel& map);
int CountArtifacts(const MapModel& map);

// True for the records the works limit applies to (mines, the palette's mines, sawmills, labs).
bool IsWorksRecord(const ObjectRecord& record);
