// Map files come from anywhere: whatever the bytes, reading them either refuses the file or yields
// a map on which the editor's save path (adjustments, checks, tables, writing) runs safely, and
// which reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/map_adjust.h"
#include "model/map_file.h"
#include "model/map_problems.h"
#include "model/map_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string reason;
  std::unique_ptr<DecodedMap> decoded = DecodeMapFile(data, size, reason);
  if (!decoded) {
    if (reason.empty()) std::abort();
    return 0;
  }
  auto map = std::make_unique<MapModel>();
  InstallDecodedMap(*map, *decoded);

  MapProblems problems;
  PreSaveAdjust(*map, problems);
  DerivedTables tables = BuildDerivedTables(*map, problems);
  std::vector<uint8_t> bytes = EncodeMapFile(*map, tables);

  // What was written must read back as the same map.
  std::unique_ptr<DecodedMap> again = DecodeMapFile(bytes.data(), bytes.size(), reason);
  if (!again) std::abort();
  auto reread = std::make_unique<MapModel>();
  InstallDecodedMap(*reread, *again);
  if (!(reread->grid.cells == map->grid.cells) || reread->recordCount != map->recordCount ||
      reread->records != map->records || reread->formatFlag != map->formatFlag)
    std::abort();
  if (map->formatFlag && !(reread->grid.serials == map->grid.serials)) std::abort();
  return 0;
}
