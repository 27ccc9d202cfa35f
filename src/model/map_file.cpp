#include "model/map_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/durable_file.h"
#include "core/text.h"
#include "model/map_adjust.h"
#include "model/map_problems.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kDerivedBytes = 108 + 108 + 37 + 1 + kCellCount;
// A consistent file is at most about 100 KB (every slot holding the larger record). Anything past
// 1 MB is not a map, and reading stops there rather than take in whatever file was named.
constexpr size_t kMaxMapFileBytes = 1 << 20;
// The information block travels from its difficulty byte to the end of its second reserved area.
static_assert(2 + sizeof(MapInfo::names) + sizeof(MapInfo::reserved1) +
                  sizeof(MapInfo::descriptions) + sizeof(MapInfo::reserved2) == 1360);

bool CurrentVersion(uint16_t version) { return version >= 1000 && version <= 1010; }

// --- writing -------------------------------------------------------------------------------------

struct Writer {
  std::vector<uint8_t>& out;
  void U8(uint8_t v) { out.push_back(v); }
  void U16(uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Bytes(const void* p, size_t n) {
    auto b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
};

void WriteInfoBody(Writer& w, const MapInfo& info) {
  w.U8(info.difficulty);
  w.U8(info.sizeClass);
  w.Bytes(info.names, sizeof info.names);
  w.Bytes(info.reserved1, sizeof info.reserved1);
  w.Bytes(info.descriptions, sizeof info.descriptions);
  w.Bytes(info.reserved2, sizeof info.reserved2);
}

void WriteCell(Writer& w, const Cell& c) {
  const uint8_t bytes[kCellBytes] = {c.ground,      c.lowerGroup,   c.lowerSprite, c.upperGroup,
                                     c.upperSprite, c.markerSprite, c.flags,       c.secondaryType,
                                     c.primaryType, c.recordIndex};
  w.Bytes(bytes, sizeof bytes);
}

void WriteTable(Writer& w, const std::array<TableEntry, kTableEntries>& table) {
  for (const TableEntry& e : table) {
    w.U8(e.x);
    w.U8(e.y);
    w.U8(e.kind);
  }
}

// --- reading -------------------------------------------------------------------------------------

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool short_ = false;

  bool Has(size_t n) {
    if (size - pos < n) short_ = true;
    return !short_;
  }
  uint8_t U8() { return Has(1) ? data[pos++] : 0; }
  uint16_t U16() {
    if (!Has(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data[pos] | data[pos + 1] << 8);
    pos += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
    pos += 4;
    return v;
  }
  void Bytes(void* p, size_t n) {
    if (!Has(n)) return;
    std::memcpy(p, data + pos, n);
    pos += n;
  }
  void Skip(size_t n) {
    if (Has(n)) pos += n;
  }
};

void ReadInfoBody(Reader& r, MapInfo& info) {
  info.difficulty = r.U8();
  info.sizeClass = r.U8();
  r.Bytes(info.names, sizeof info.names);
  r.Bytes(info.reserved1, sizeof info.reserved1);
  r.Bytes(info.descriptions, sizeof info.descriptions);
  r.Bytes(info.reserved2, sizeof info.reserved2);
  // Every reader of these texts takes them as zero-terminated; a file may not have terminated them.
  for (auto& name : info.names) name[MapInfo::kNameBytes - 1] = 0;
  for (auto& text : info.descriptions) text[MapInfo::kDescriptionBytes - 1] = 0;
}

void ReadCell(Reader& r, Cell& c) {
  uint8_t b[kCellBytes] = {};
  r.Bytes(b, sizeof b);
  c = {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9]};
}

std::string CellReason(const char* what, int index) {
  char text[120];
  std::snprintf(text, sizeof text, "%s в клетке X:%d Y:%d"_cp, what, index / kMapHeight,
                index % kMapHeight);
  return text;
}

bool RefersToRecord(uint8_t primaryType) {
  return primaryType == Entrance(TYPE_TOWN) || primaryType == Entrance(TYPE_RANDOM_TOWN) ||
         primaryType == Entrance(TYPE_RANDOM_CASTLE) || primaryType == Entrance(TYPE_HERO);
}

// The cells must be drawable and their record references must point at records of the right size:
// the drawing code indexes the terrain table and the sprite groups with these bytes, the dialogs
// read whole town and hero records.
bool CheckCells(const DecodedMap& d, std::string& reason) {
  for (int i = 0; i < kCellCount; ++i) {
    const Cell& c = d.grid.cells[i];
    if (c.ground >= kTerrainTiles) {
      reason = CellReason("неверный номер земли"_cp, i);
      return false;
    }
    if ((c.lowerGroup & 0x0F) > 13 || (c.upperGroup & 0x0F) > 13) {
      reason = CellReason("неверная группа объекта"_cp, i);
      return false;
    }
    if (RefersToRecord(c.primaryType) && c.recordIndex != 0) {
      if (c.recordIndex > d.records.size()) {
        reason = CellReason("ссылка на несуществующую запись"_cp, i);
        return false;
      }
      size_t need = c.primaryType == Entrance(TYPE_HERO) ? kHeroRecordSize : kTownRecordSize;
      if (d.records[c.recordIndex - 1].size() != need) {
        reason = CellReason("запись неверного размера"_cp, i);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

const char* OldMapText() {
  return "Внимание -\nЭто старая карта.\n\nВсе карты, созданные в DOS версии Rededezid, включая эту "
         "карту, созданы в старом формате. Этот формат не поддерживает удаление объектов. Любые из "
         "карт, созданные под Win версию Rededezid как и любая карта, созданная с помощью этого "
         "редактора, работает нормально."_cp;
}

std::string DamagedMapText(const std::string& fileName, const std::string& reason) {
  return "Файл карты "_cp + fileName + " поврежден ("_cp + reason + "). Карта не загружена."_cp;
}

std::vector<uint8_t> EncodeMapFile(const MapModel& map, const DerivedTables& tables) {
  std::vector<uint8_t> out;
  out.reserve(kEmptyMapFileBytes + map.recordCount * (4 + kHeroRecordSize));
  Writer w{out};
  bool current = map.formatFlag != 0;
  w.U16(kMapHeaderWord);
  WriteInfoBody(w, map.info);
  // An old-format map keeps reading back as one: its serials are not meaningful, so its version
  // must stay outside the current range.
  uint16_t version = 1000;
  if (!current) version = CurrentVersion(map.info.version) ? 999 : map.info.version;
  w.U16(version);
  w.U16(kRecordMarker);
  w.U16(kMapWidth);
  w.U16(kMapHeight);
  for (const Cell& c : map.grid.cells) WriteCell(w, c);
  WriteTable(w, tables.towns);
  WriteTable(w, tables.specials);
  w.Bytes(tables.artifacts.data(), tables.artifacts.size());
  w.U8(tables.obeliskCount);
  w.Bytes(map.featureCodes.data(), map.featureCodes.size());
  uint32_t count = std::min<uint32_t>(std::max<uint32_t>(map.recordCount, 1), kRecordSlots);
  w.U32(count);
  for (uint32_t i = 1; i < count; ++i) {
    w.U32(static_cast<uint32_t>(map.records[i].size()));
    w.Bytes(map.records[i].data(), map.records[i].size());
  }
  if (current) {
    for (const CellSerials& s : map.grid.serials) {
      w.U16(s.lowerSerial);
      w.U16(s.upperSerial);
    }
    w.U16(map.placementCounter);
  }
  return out;
}

std::unique_ptr<DecodedMap> DecodeMapFile(const uint8_t* data, size_t size, std::string& reason) {
  if (size > kMaxMapFileBytes) {
    reason = "файл слишком велик для карты"_cp;
    return nullptr;
  }
  auto d = std::make_unique<DecodedMap>();
  Reader r{data, size};
  uint16_t marker = r.U16();
  if (marker == kMapHeaderWord) {
    d->hasHeader = true;
    d->info.magic = kMapHeaderWord;
    ReadInfoBody(r, d->info);
    d->info.version = r.U16();
    marker = r.U16();
  }
  d->current = d->hasHeader && CurrentVersion(d->info.version);
  r.Skip(4);  // width and height: always 72
  for (Cell& c : d->grid.cells) ReadCell(r, c);
  r.Skip(kDerivedBytes);
  if (marker == kRecordMarker) {
    uint32_t count = r.U32();
    if (!r.short_ && (count < 1 || count > kRecordSlots)) {
      reason = "неверное число записей"_cp;
      return nullptr;
    }
    for (uint32_t i = 1; i < count && !r.short_; ++i) {
      uint32_t bytes = r.U32();
      if (r.short_) break;
      if (bytes != kTownRecordSize && bytes != kHeroRecordSize) {
        reason = "запись неверного размера"_cp;
        return nullptr;
      }
      std::vector<uint8_t> record(bytes);
      r.Bytes(record.data(), bytes);
      d->records.push_back(std::move(record));
    }
  }
  if (d->current) {
    for (CellSerials& s : d->grid.serials) {
      s.lowerSerial = r.U16();
      s.upperSerial = r.U16();
    }
    d->placementCounter = r.U16();
  }
  if (r.short_) {
    reason = "файл короче, чем нужно"_cp;
    return nullptr;
  }
  if (!CheckCells(*d, reason)) return nullptr;
  return d;
}

void InstallDecodedMap(MapModel& map, DecodedMap& d, const NewMapInfo& newMapInfo) {
  if (d.hasHeader) {
    map.info = d.info;
  } else if (newMapInfo) {
    newMapInfo(map);
  } else {
    FillNewMapInfo(map, false, 0, 0);
  }
  map.formatFlag = d.current ? 1 : 0;
  map.grid = d.grid;
  // An old file has no serials and no counter: the counter goes on from where the editor is.
  if (d.current) map.placementCounter = d.placementCounter;
  ClearRecords(map);
  for (auto& record : d.records) map.records[map.recordCount++] = std::move(record);
  d.records.clear();
  TakeSnapshot(map);
}

bool ReadMapFileBytes(const fs::path& path, std::vector<uint8_t>& bytes, std::string* error) {
  bytes.clear();
  // Anything but a regular file (a FIFO would wait for a writer for ever) is refused unopened.
  std::FILE* f = OpenRegularFileStream(path, error);
  if (!f) return false;
  struct stat st {};
  if (fstat(fileno(f), &st) != 0) {
    if (error) *error = "cannot read " + path.string() + ": " + std::strerror(errno);
    std::fclose(f);
    return false;
  }
  // One byte beyond the limit is enough for the decoder to refuse an oversized file; one beyond
  // the stated size notices a file that grew meanwhile.
  const size_t limit = kMaxMapFileBytes + 1;
  size_t want = std::min(static_cast<size_t>(st.st_size), kMaxMapFileBytes) + 1;
  size_t n = 0;
  bool failed = false;
  for (;;) {
    bytes.resize(want);
    n += std::fread(bytes.data() + n, 1, want - n, f);
    if (std::ferror(f)) {
      failed = true;
      if (error) *error = "cannot read " + path.string() + ": " + std::strerror(errno);
      break;
    }
    if (n < want || want == limit) break;
    want = std::min(want * 2, limit);
  }
  std::fclose(f);
  bytes.resize(n);
  return !failed;
}

std::vector<uint8_t> EncodeMapForSave(MapModel& map, MapProblems& problems) {
  PreSaveAdjust(map, problems);
  DerivedTables tables = BuildDerivedTables(map, problems);
  return EncodeMapFile(map, tables);
}

MapFileStatus SaveMapFile(MapModel& map, const fs::path& path, MapProblems& problems, std::string* error) {
  return WriteFileDurably(path, EncodeMapForSave(map, problems), error) ? MapFileStatus::kOk
                                                                         : MapFileStatus::kFileError;
}

MapLoad LoadMapFile(MapModel& map, const fs::path& path, const NewMapInfo& newMapInfo) {
  MapLoad load;
  std::vector<uint8_t> bytes;
  if (!ReadMapFileBytes(path, bytes, &load.reason)) {
    load.status = MapFileStatus::kFileError;
    return load;
  }
  std::unique_ptr<DecodedMap> decoded = DecodeMapFile(bytes.data(), bytes.size(), load.reason);
  if (!decoded) {
    load.status = MapFileStatus::kDamaged;
    return load;
  }
  InstallDecodedMap(map, *decoded, newMapInfo);
  load.oldFormat = !decoded->current;
  return load;
}
