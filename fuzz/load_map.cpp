// Map files come from anywhere: whatever the bytes, reading them either refuses the file or yields
// a map on which the editor's save path (adjustments, checks, tables, writing) runs safely, and
// which reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "model/map_adjust.h"
#include "model/map_file.h"
#include "model/map_problems.h"
#include "model/map_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One map model for every input (two would be allocated and cleared each time otherwise); what
  // the reading does not set is put back as a new model has it.
  static MapModel* const map = new MapModel();
  map->info = MapInfo{};
  map->placementCounter = 1;
  map->changed = false;
  std::memset(map->fileName, 0, sizeof map->fileName);

  std::string reason;
  std::unique_ptr<DecodedMap> decoded = DecodeMapFile(data, size, reason);
  if (!decoded) {
    if (reason.empty()) std::abort();
    return 0;
  }
  InstallDecodedMap(*map, *decoded);

  MapProblems problems;
  PreSaveAdjust(*map, problems);
  DerivedTables tables = BuildDerivedTables(*map, problems);
  std::vector<uint8_t> bytes = EncodeMapFile(*map, tables);

  // What was written must read back as the same map.
  std::unique_ptr<DecodedMap> again = DecodeMapFile(bytes.data(), bytes.size(), reason);
  if (!again) std::abort();
  // Cells are plain bytes: compared whole, as memory.
  static_assert(sizeof(Cell) == kCellBytes && sizeof(CellSerials) == kSerialBytes);
  if (std::memcmp(again->grid.cells.data(), map->grid.cells.data(), sizeof map->grid.cells) != 0 ||
      again->records.size() + 1 != map->recordCount ||
      again->current != (map->formatFlag != 0))
    std::abort();
  for (size_t i = 0; i < again->records.size(); ++i)
    if (again->records[i] != map->records[i + 1]) std::abort();
  if (map->formatFlag &&
      (std::memcmp(again->grid.serials.data(), map->grid.serials.data(), sizeof map->grid.serials) != 0 ||
       again->placementCounter != map->placementCounter))
    std::abort();
  return 0;
}
