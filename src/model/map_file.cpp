#include "model/map_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/durable_file.h"
#include "core/language.h"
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

std::string CellReason(const char* what, int index) {
  return lang::Format(120, "%s в клетке X:%d Y:%d"_cp, lang::Text(what), index / kMapHeight, index % kMapHeight);
}

bool RefersToRecord(uint8_t primaryType) {
  return primaryType == Entrance(TYPE_TOWN) || primaryType == Entrance(TYPE_RANDOM_TOWN) ||
         primaryType == Entrance(TYPE_RANDOM_CASTLE) || primaryType == Entrance(TYPE_HERO);
}

// Where the parts of a file image lie, found in one pass over its header and its record sizes;
// the cells, serials and records are then taken straight from the image into their places.
struct Layout {
  bool hasHeader = false;
  bool current = false;
  MapInfo info;
  const uint8_t* cells = nullptr;
  uint32_t records = 0;  // records 1 .. records - 1 follow...
  std::array<uint32_t, kRecordSlots> recordAt{}, recordBytes{};  // ...at these offsets, this long
  const uint8_t* serials = nullptr;  // current layout only
  uint16_t placementCounter = 0;
};

// The cells of the file, in the order of the fields of Cell, which has no padding: a copy.
static_assert(sizeof(Cell) == kCellBytes && std::is_trivially_copyable_v<Cell> &&
              offsetof(Cell, ground) == 0 && offsetof(Cell, lowerGroup) == 1 &&
              offsetof(Cell, lowerSprite) == 2 && offsetof(Cell, upperGroup) == 3 &&
              offsetof(Cell, upperSprite) == 4 && offsetof(Cell, markerSprite) == 5 &&
              offsetof(Cell, flags) == 6 && offsetof(Cell, secondaryType) == 7 &&
              offsetof(Cell, primaryType) == 8 && offsetof(Cell, recordIndex) == 9);

void CopyCells(const uint8_t* from, MapGrid& grid) {
  std::memcpy(grid.cells.data(), from, sizeof grid.cells);
}

// Serials are two little-endian words a cell.
void CopySerials(const uint8_t* from, MapGrid& grid) {
  if constexpr (std::endian::native == std::endian::little && sizeof(CellSerials) == 4 &&
                std::is_trivially_copyable_v<CellSerials>) {
    static_assert(offsetof(CellSerials, lowerSerial) == 0 && offsetof(CellSerials, upperSerial) == 2);
    std::memcpy(grid.serials.data(), from, sizeof grid.serials);
  } else {
    for (CellSerials& s : grid.serials) {
      s.lowerSerial = static_cast<uint16_t>(from[0] | from[1] << 8);
      s.upperSerial = static_cast<uint16_t>(from[2] | from[3] << 8);
      from += 4;
    }
  }
}

// Writing is the same copies the other way round.
void WriteCells(Writer& w, const MapGrid& grid) { w.Bytes(grid.cells.data(), sizeof grid.cells); }

void WriteSerials(Writer& w, const MapGrid& grid) {
  if constexpr (std::endian::native == std::endian::little && sizeof(CellSerials) == 4 &&
                std::is_trivially_copyable_v<CellSerials>) {
    w.Bytes(grid.serials.data(), sizeof grid.serials);
  } else {
    for (const CellSerials& s : grid.serials) {
      w.U16(s.lowerSerial);
      w.U16(s.upperSerial);
    }
  }
}

// The cells must be drawable and their record references must point at records of the right size:
// the drawing code indexes the terrain table and the sprite groups with these bytes, the dialogs
// read whole town and hero records.
// A cell that may fail the checks: an unknown ground tile or group, or a reference to a record.
bool NeedsCheck(const uint8_t* c) {
  return (c[0] >= kTerrainTiles) | ((c[1] & 0x0F) > 13) | ((c[3] & 0x0F) > 13) | (RefersToRecord(c[8]) & (c[9] != 0));
}

bool CheckCell(const Layout& l, int i, std::string& reason) {
  const uint8_t* c = l.cells + i * kCellBytes;
  const uint8_t ground = c[0], lowerGroup = c[1], upperGroup = c[3], primaryType = c[8], recordIndex = c[9];
  if (ground >= kTerrainTiles) {
    reason = CellReason("неверный номер земли"_cp, i);
    return false;
  }
  if ((lowerGroup & 0x0F) > 13 || (upperGroup & 0x0F) > 13) {
    reason = CellReason("неверная группа объекта"_cp, i);
    return false;
  }
  if (RefersToRecord(primaryType) && recordIndex != 0) {
    if (recordIndex >= l.records) {
      reason = CellReason("ссылка на несуществующую запись"_cp, i);
      return false;
    }
    const uint32_t need = primaryType == Entrance(TYPE_HERO) ? kHeroRecordSize : kTownRecordSize;
    if (l.recordBytes[recordIndex] != need) {
      reason = CellReason("запись неверного размера"_cp, i);
      return false;
    }
  }
  return true;
}

#if defined(__SSE2__)
// The lowest of the types that refer to a record.
constexpr uint8_t kLowestRecordType =
    std::min({Entrance(TYPE_TOWN), Entrance(TYPE_RANDOM_TOWN), Entrance(TYPE_RANDOM_CASTLE), Entrance(TYPE_HERO)});
static_assert(kLowestRecordType > 0);

// Eight cells (80 bytes, five 16-byte lanes) at a time: whether any of them needs the full check.
// Byte k of a lane is byte (16 * lane + k) % 10 of its cell; a record index always shares the lane
// of the type before it (types sit at 8, 18, ... 78, never at the end of a lane).
class EightCells {
 public:
  EightCells() {
    alignas(16) uint8_t ground[80] = {}, group[80] = {}, type[80] = {};
    for (int b = 0; b < 80; ++b) {
      ground[b] = b % kCellBytes == 0 ? 0xFF : 0;
      group[b] = b % kCellBytes == 1 || b % kCellBytes == 3 ? 0xFF : 0;
      type[b] = b % kCellBytes == 8 ? 0xFF : 0;
    }
    for (int lane = 0; lane < 5; ++lane) {
      ground_[lane] = _mm_load_si128(reinterpret_cast<const __m128i*>(ground + 16 * lane));
      group_[lane] = _mm_load_si128(reinterpret_cast<const __m128i*>(group + 16 * lane));
      type_[lane] = _mm_load_si128(reinterpret_cast<const __m128i*>(type + 16 * lane));
    }
  }

  // A few operations a lane, with no false negatives: a flagged group of cells is looked at one
  // cell at a time (NeedsCheck), which tells the types that refer to records from the others.
  bool AnyNeedsCheck(const uint8_t* cells) const {
    const __m128i lastGround = _mm_set1_epi8(static_cast<char>(kTerrainTiles - 1));
    const __m128i fourteen = _mm_set1_epi8(14);
    const __m128i belowRecordTypes = _mm_set1_epi8(static_cast<char>(kLowestRecordType - 1));
    __m128i flagged = _mm_setzero_si128();
    for (int lane = 0; lane < 5; ++lane) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 16 * lane));
      // ground > 139: something is left after taking 139 away.
      const __m128i badGround = _mm_and_si128(_mm_subs_epu8(v, lastGround), ground_[lane]);
      // group & 15 is 14 or 15: bits 1..3 all set.
      const __m128i badGroup = _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(v, fourteen), fourteen), group_[lane]);
      // A type from the lowest that refers to a record up, with a record index beside it.
      const __m128i typeHigh = _mm_and_si128(_mm_subs_epu8(v, belowRecordTypes), type_[lane]);
      const __m128i record = _mm_min_epu8(typeHigh, _mm_srli_si128(v, 1));
      flagged = _mm_or_si128(flagged, _mm_or_si128(_mm_or_si128(badGround, badGroup), record));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(flagged, _mm_setzero_si128())) != 0xFFFF;
  }

 private:
  __m128i ground_[5], group_[5], type_[5];
};
static_assert(kCellCount % 8 == 0);
#endif

bool CheckCells(const Layout& l, std::string& reason) {
#if defined(__SSE2__)
  static const EightCells eight;
  for (int first = 0; first < kCellCount; first += 8) {
    if (!eight.AnyNeedsCheck(l.cells + first * kCellBytes)) continue;
    for (int i = first; i < first + 8; ++i)
      if (NeedsCheck(l.cells + i * kCellBytes) && !CheckCell(l, i, reason)) return false;
  }
#else
  for (int i = 0; i < kCellCount; ++i)
    if (NeedsCheck(l.cells + i * kCellBytes) && !CheckCell(l, i, reason)) return false;
#endif
  return true;
}

// Finds the parts of a whole file image; false with `reason` when it is short or inconsistent.
bool ReadLayout(const uint8_t* data, size_t size, Layout& l, std::string& reason) {
  if (size > kMaxMapFileBytes) {
    reason = "файл слишком велик для карты"_cp;
    return false;
  }
  Reader r{data, size};
  uint16_t marker = r.U16();
  if (marker == kMapHeaderWord) {
    l.hasHeader = true;
    l.info.magic = kMapHeaderWord;
    ReadInfoBody(r, l.info);
    l.info.version = r.U16();
    marker = r.U16();
  }
  l.current = l.hasHeader && CurrentVersion(l.info.version);
  r.Skip(4);  // width and height: always 72
  l.cells = data + r.pos;
  r.Skip(static_cast<size_t>(kCellCount) * kCellBytes);
  r.Skip(kDerivedBytes);
  l.records = 1;
  if (marker == kRecordMarker) {
    uint32_t count = r.U32();
    if (!r.short_ && (count < 1 || count > kRecordSlots)) {
      reason = "неверное число записей"_cp;
      return false;
    }
    for (uint32_t i = 1; i < count && !r.short_; ++i) {
      uint32_t bytes = r.U32();
      if (r.short_) break;
      if (bytes != kTownRecordSize && bytes != kHeroRecordSize) {
        reason = "запись неверного размера"_cp;
        return false;
      }
      l.recordAt[i] = static_cast<uint32_t>(r.pos);
      l.recordBytes[i] = bytes;
      r.Skip(bytes);
      if (!r.short_) l.records = i + 1;
    }
  }
  if (l.current) {
    l.serials = data + r.pos;
    r.Skip(static_cast<size_t>(kCellCount) * 4);
    l.placementCounter = r.U16();
  }
  if (r.short_) {
    reason = "файл короче, чем нужно"_cp;
    return false;
  }
  return CheckCells(l, reason);
}

// The information, format and counter of a file replace the map's; a file without information
// block gets that of a new map.
void InstallHead(MapModel& map, bool hasHeader, const MapInfo& info, bool current, uint16_t counter,
                 const NewMapInfo& newMapInfo) {
  if (hasHeader) {
    map.info = info;
  } else if (newMapInfo) {
    newMapInfo(map);
  } else {
    FillNewMapInfo(map, false, 0, 0);
  }
  map.formatFlag = current ? 1 : 0;
  // An old file has no serials and no counter: the counter goes on from where the editor is.
  if (current) map.placementCounter = counter;
  ClearRecords(map);
}

// Straight from the image into the map: the cells and serials are copied once, into the live
// grid, and from there into the snapshot.
void InstallLayout(MapModel& map, const uint8_t* data, const Layout& l, const NewMapInfo& newMapInfo) {
  InstallHead(map, l.hasHeader, l.info, l.current, l.placementCounter, newMapInfo);
  CopyCells(l.cells, map.grid);
  if (l.current) CopySerials(l.serials, map.grid);
  else map.grid.serials.fill(CellSerials{});
  for (uint32_t i = 1; i < l.records; ++i)
    map.records[map.recordCount++].assign(data + l.recordAt[i], data + l.recordAt[i] + l.recordBytes[i]);
  TakeSnapshot(map);
}

}  // namespace

const char* OldMapText() {
  return "Внимание -\nЭто старая карта.\n\nВсе карты, созданные в DOS версии Rededezid, включая эту "
         "карту, созданы в старом формате. Этот формат не поддерживает удаление объектов. Любые из "
         "карт, созданные под Win версию Rededezid как и любая карта, созданная с помощью этого "
         "редактора, работает нормально."_cp;
}

std::string DamagedMapText(const std::string& fileName, const std::string& reason) {
  return lang::Format(0, "%s%s%s%s%s", lang::Text("Файл карты "_cp), fileName, lang::Text(" поврежден ("_cp),
                      lang::Text(reason), lang::Text("). Карта не загружена."_cp));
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
  WriteCells(w, map.grid);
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
    WriteSerials(w, map.grid);
    w.U16(map.placementCounter);
  }
  return out;
}

std::unique_ptr<DecodedMap> DecodeMapFile(const uint8_t* data, size_t size, std::string& reason) {
  auto l = std::make_unique<Layout>();
  if (!ReadLayout(data, size, *l, reason)) return nullptr;
  auto d = std::make_unique<DecodedMap>();
  d->hasHeader = l->hasHeader;
  d->current = l->current;
  if (l->hasHeader) d->info = l->info;
  CopyCells(l->cells, d->grid);
  if (l->current) CopySerials(l->serials, d->grid);
  d->placementCounter = l->placementCounter;
  for (uint32_t i = 1; i < l->records; ++i)
    d->records.emplace_back(data + l->recordAt[i], data + l->recordAt[i] + l->recordBytes[i]);
  return d;
}

void InstallDecodedMap(MapModel& map, DecodedMap& d, const NewMapInfo& newMapInfo) {
  InstallHead(map, d.hasHeader, d.info, d.current, d.placementCounter, newMapInfo);
  map.grid = d.grid;
  for (auto& record : d.records) map.records[map.recordCount++] = std::move(record);
  d.records.clear();
  TakeSnapshot(map);
}

namespace {

// A whole file in a buffer that is not cleared first.
struct FileImage {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

#if defined(_WIN32)
// Reads a regular file whole through the careful open of the durable writer's module; one byte
// beyond the limit is enough for the decoder to refuse an oversized file.
bool ReadFileImage(const fs::path& path, FileImage& image, std::string* error) {
  std::FILE* f = OpenRegularFileStream(path, error);
  if (!f) return false;
  const size_t limit = kMaxMapFileBytes + 1;
  image.data.reset(new uint8_t[limit]);
  image.size = std::fread(image.data.get(), 1, limit, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed && error) *error = "cannot read " + path.string() + ": " + std::strerror(errno);
  return !failed;
}
#else
// Reads a regular file whole: one open (non-blocking, so a FIFO is refused rather than waited
// for; a regular file's reads do not care), one fstat, and reads until the size fstat gave is in
// and a read comes back short. One byte beyond the limit is enough for the decoder to refuse an
// oversized file; asking for one beyond the stated size notices a file that grew meanwhile.
bool ReadFileImage(const fs::path& path, FileImage& image, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error)
      *error = "cannot open " + path.string() + ": " +
               (S_ISDIR(st.st_mode) ? "it is a folder" : st.st_mode ? "it is not a regular file" : std::strerror(errno));
    ::close(fd);
    return false;
  }
  const size_t limit = kMaxMapFileBytes + 1;
  const size_t stated = std::min(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), kMaxMapFileBytes);
  size_t capacity = stated + 1;
  image.data.reset(new uint8_t[capacity]);
  size_t n = 0;
  for (;;) {
    const size_t asked = capacity - n;
    const ssize_t got = ::read(fd, image.data.get() + n, asked);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (error) *error = "cannot read " + path.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    n += static_cast<size_t>(got);
    if (got == 0 || (static_cast<size_t>(got) < asked && n >= stated)) break;
    if (n == capacity) {
      if (capacity == limit) break;
      capacity = std::min(capacity * 2, limit);
      std::unique_ptr<uint8_t[]> larger(new uint8_t[capacity]);
      std::memcpy(larger.get(), image.data.get(), n);
      image.data = std::move(larger);
    }
  }
  ::close(fd);
  image.size = n;
  return true;
}
#endif

}  // namespace

bool ReadMapFileBytes(const fs::path& path, std::vector<uint8_t>& bytes, std::string* error) {
  bytes.clear();
  FileImage image;
  if (!ReadFileImage(path, image, error)) return false;
  bytes.assign(image.data.get(), image.data.get() + image.size);
  return true;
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
  FileImage image;
  if (!ReadFileImage(path, image, &load.reason)) {
    load.status = MapFileStatus::kFileError;
    return load;
  }
  // Read in one pass over the image, and only then into the map, so a damaged file changes nothing.
  auto layout = std::make_unique<Layout>();
  if (!ReadLayout(image.data.get(), image.size, *layout, load.reason)) {
    load.status = MapFileStatus::kDamaged;
    return load;
  }
  InstallLayout(map, image.data.get(), *layout, newMapInfo);
  load.oldFormat = !layout->current;
  return load;
}
