// Map files: the exact layout, both layouts on reading, safe saving and refusing damaged files.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "core/text.h"
#include "editor/map_io.h"
#include "editor/settings.h"
#include "map_fixture.h"
#include "model/map_folder.h"
#include "model/map_problems.h"

using namespace maptest;
namespace fs = std::filesystem;

namespace {

// Returns the whole file in binary mode. A file that can't be opened gives an empty vector, so
// callers assert on the size or compare with known bytes before they index into the result.
std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the path held, so one name can serve every case of a loop. The stream closes
// on return, which puts the bytes in the file before a loader opens it.
void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads two bytes with the low one first: 0xE8, 0x03 gives 0x03E8, which is 1000. The index isn't
// checked, so at + 1 must lie inside the vector.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The counterpart of Word. The first cast keeps only the low byte, so 999 (0x03E7) is stored as
// 0xE7, 0x03.
void PutWord(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Compares what a load may change, but not the snapshot, which the round trip test checks
// separately. The file name is compared too, so a test that loads into a new map must first give
// it the same name.
void ExpectSameMap(const MapModel& a, const MapModel& b) {
  EXPECT_TRUE(a.grid == b.grid);
  EXPECT_TRUE(a.info == b.info);
  EXPECT_EQ(a.recordCount, b.recordCount);
  EXPECT_TRUE(a.records == b.records);
  EXPECT_EQ(a.placementCounter, b.placementCounter);
  EXPECT_EQ(a.formatFlag, b.formatFlag);
  EXPECT_STREQ(a.fileName, b.fileName);
}

// A map with something of everything the file carries.
std::unique_ptr<MapModel> BusyMap() {
  // Starts from the uniform water of EmptyMap, so two calls build equal maps. The damage tests
  // depend on that when they compare a map with a second one built the same way.
  auto map = EmptyMap();
  SetMapName(map->info, "Остров"_cp);
  SetMapDescription(map->info, "Два замка у моря"_cp);
  map->info.difficulty = 2;
  map->info.sizeClass = 0;
  // Non-zero marks in the reserved bytes make a save or load that drops or clears them fail the
  // comparison.
  map->info.reserved1[3] = 0x11;
  map->info.reserved2[239] = 0x22;
  // Gives the block ground tiles 20 to 23 in diagonal stripes. Cell (20, 21) gets 20 + 41 % 4 =
  // 21, and its neighbours differ, so a shifted or swapped coordinate shows up.
  for (int x = 20; x < 40; ++x)
    for (int y = 20; y < 40; ++y) map->CellAt(x, y).ground = static_cast<uint8_t>(20 + (x + y) % 4);
  // Gates stand at x = 22, 27, 32 and 37, with the first record byte alternating 1, 0, 1, 0. The
  // towns must be added before the heroes: the damage cases expect the first record to be a town's
  // 70 bytes.
  for (int i = 0; i < 4; ++i) PutTown(*map, 22 + 5 * i, 25, 22, 0xA8, i % 2 == 0);
  PutHero(*map, 30, 30, 7);
  PutHero(*map, 31, 30, 8);
  Put(*map, 33, 33, 11, 17, 0x99, 40).flags = 0x40;  // a mine entrance keeps an unknown flag bit
  Put(*map, 35, 33, 13, 9, 0xB0, 41);
  Put(*map, 36, 33, 12, 5, 0x9A, 42).recordIndex = 17;  // a group of 17 monsters
  // Both serials are above 32767, so reading them as signed 16-bit numbers would change them. The
  // counter below equals the highest serial used.
  map->SerialsAt(37, 37) = {60000, 60001};
  map->placementCounter = 60001;
  return map;
}

}  // namespace

TEST(MapFile, EmptyMapHasTheExactSizeAndTables) {
  TempWorkingDir tmp;
  auto map = EmptyMap();
  ASSERT_EQ(SaveMapToPath(*map, "empty.map"), MapFileStatus::kOk);
  std::vector<uint8_t> b = ReadAll("empty.map");
  // Has to stop the test on a mismatch, because everything below indexes the bytes at fixed
  // offsets without a check.
  ASSERT_EQ(b.size(), kEmptyMapFileBytes);
  EXPECT_EQ(Word(b, 0), 1000);
  EXPECT_EQ(Word(b, 1362), 1000);
  EXPECT_EQ(Word(b, kOffsetRecordMarker), kRecordMarker);
  EXPECT_EQ(Word(b, 1366), 72);
  EXPECT_EQ(Word(b, 1368), 72);
  // Each entry takes three bytes, and an unused one reads 255, 255, 0. An all-zero table would
  // therefore not count as empty.
  for (int i = 0; i < kTableEntries; ++i) {
    EXPECT_EQ(b[kOffsetTownTable + 3 * i], 255);
    EXPECT_EQ(b[kOffsetTownTable + 3 * i + 1], 255);
    EXPECT_EQ(b[kOffsetTownTable + 3 * i + 2], 0);
  }
  for (size_t i = kOffsetSpecialTable; i < kOffsetObeliskCount; ++i) EXPECT_EQ(b[i], 255) << i;
  EXPECT_EQ(b[kOffsetObeliskCount], 1);
  EXPECT_EQ(b[58648], 1);  // recordCount
  // The record count is four bytes wide. With the low byte 1 and the other three 0, the count of
  // an empty map is 1, not 0, and no record bytes follow it.
  EXPECT_EQ(b[58649] | b[58650] | b[58651], 0);
  EXPECT_EQ(Word(b, b.size() - 2), 1);  // placement counter
  // Plain water everywhere: an empty cell in the first column, no feature anywhere.
  const uint8_t emptyCell[kCellBytes] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&b[kOffsetCells], emptyCell, kCellBytes), 0);
  // Stops at the first wrong byte instead of reporting thousands of them.
  for (size_t i = kOffsetFeatureCodes; i < kOffsetRecordCount; ++i) ASSERT_EQ(b[i], 255) << i;
}

TEST(MapFile, RoundTripRestoresEverythingByteForByte) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto map = BusyMap();
  ASSERT_EQ(SaveMapToPath(*map, "a.map"), MapFileStatus::kOk);
  std::vector<uint8_t> first = ReadAll("a.map");
  // Each record is stored as a four-byte size and then its bytes: four towns of 70 and two heroes
  // of 75 add 296 + 158 = 454 bytes to an empty map.
  EXPECT_EQ(first.size(), kEmptyMapFileBytes + 4 * (4 + 70) + 2 * (4 + 75));

  auto loaded = EmptyMap();
  // The name isn't taken from the file, so it is set by hand for the comparison. The counter gets
  // a wrong value on purpose: it can only match 60001 if the load reads it.
  std::strcpy(loaded->fileName, map->fileName);
  loaded->placementCounter = 3;
  ASSERT_EQ(LoadMapFromPath(*loaded, "a.map"), MapFileStatus::kOk);
  ExpectSameMap(*loaded, *map);
  EXPECT_EQ(loaded->formatFlag, 1);
  // EmptyMap took its snapshot of plain water, so equality here shows that loading takes a new one
  // of the loaded grid.
  EXPECT_TRUE(loaded->snapshot == loaded->grid);

  ASSERT_EQ(SaveMapToPath(*loaded, "b.map"), MapFileStatus::kOk);
  EXPECT_EQ(ReadAll("b.map"), first);
  // Saving may ask about problems on this map, so the list need not be empty. Only the notice
  // about an old map must be absent.
  for (const std::string& text : boxes.texts) EXPECT_NE(text, OldMapText());
}

TEST(MapFile, FileWithoutHeaderIsAnOldMapWithNewMapInformation) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto map = BusyMap();
  ASSERT_EQ(SaveMapToPath(*map, "new.map"), MapFileStatus::kOk);
  std::vector<uint8_t> b = ReadAll("new.map");
  // The older layout: from the record marker on, and nothing after the records.
  std::vector<uint8_t> old(b.begin() + kOffsetRecordMarker, b.end() - (kCellCount * kSerialBytes + 2));
  WriteAll("old.map", old);

  auto loaded = EmptyMap();
  loaded->placementCounter = 77;
  std::strcpy(loaded->fileName, "OLD.MAP");
  boxes.Clear();
  const int32_t counter = GetSettings().currentMapOffset;
  ASSERT_EQ(LoadMapFromPath(*loaded, "old.map"), MapFileStatus::kOk);
  EXPECT_EQ(GetSettings().currentMapOffset, counter + 1);  // numbered as a new map
  EXPECT_EQ(loaded->formatFlag, 0);
  // Compares the cells only, since the serials can't survive this layout and are expected to be
  // zero.
  EXPECT_TRUE(loaded->grid.cells == map->grid.cells);
  for (const CellSerials& s : loaded->grid.serials) ASSERT_EQ(s, CellSerials{});
  // The file holds no counter, so the map keeps the one it had before the load.
  EXPECT_EQ(loaded->placementCounter, 77);
  EXPECT_TRUE(loaded->records == map->records);
  // The source map had difficulty 2. Getting 1 shows that the block is filled with new map values
  // and not left over or guessed from the file.
  EXPECT_EQ(loaded->info.difficulty, 1);
  EXPECT_EQ(MapDescription(loaded->info), std::string("Нет описания"_cp));
  EXPECT_STRNE(loaded->fileName, "OLD.MAP");  // a new default name, so the old file is not overwritten
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], OldMapText());
  EXPECT_EQ(boxes.types[0], MSG_INFO);

  // Tools look at such files without counting a new map.
  std::string reason;
  auto decoded = DecodeMapFile(old.data(), old.size(), reason);
  ASSERT_TRUE(decoded);
  auto looked = EmptyMap();
  // Decoding works on bytes alone and installing fills the map. LoadMapFromPath additionally
  // numbers the map and shows the notice, as the checks above demonstrate.
  InstallDecodedMap(*looked, *decoded);
  EXPECT_EQ(GetSettings().currentMapOffset, counter + 1);
  EXPECT_EQ(looked->formatFlag, 0);
  EXPECT_TRUE(looked->grid.cells == map->grid.cells);
}

TEST(MapFile, Version999IsReadWithoutSerialsAndSavedBackInTheOldLayout) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto map = BusyMap();
  ASSERT_EQ(SaveMapToPath(*map, "new.map"), MapFileStatus::kOk);
  std::vector<uint8_t> b = ReadAll("new.map");
  // Only the version word changes and the block stays, so unlike a file without header this one
  // keeps its name. Version 999 also means no serials or counter, hence the shorter end.
  PutWord(b, 1362, 999);
  b.resize(b.size() - (kCellCount * kSerialBytes + 2));
  WriteAll("999.map", b);

  auto loaded = EmptyMap();
  boxes.Clear();
  ASSERT_EQ(LoadMapFromPath(*loaded, "999.map"), MapFileStatus::kOk);
  EXPECT_EQ(loaded->formatFlag, 0);
  EXPECT_EQ(loaded->info.version, 999);
  EXPECT_EQ(MapName(loaded->info), std::string("Остров"_cp));
  // This cell was saved with serial 40, so 0 proves that nothing was read in place of the missing
  // serials.
  EXPECT_EQ(loaded->SerialsAt(33, 33).lowerSerial, 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], OldMapText());

  // Saving it again keeps it an old map, its information block where every reader expects it.
  ASSERT_EQ(SaveMapToPath(*loaded, "again.map"), MapFileStatus::kOk);
  std::vector<uint8_t> again = ReadAll("again.map");
  // Equal bytes mean that version 999 was kept and no serials or counter were added on saving.
  EXPECT_EQ(again, b);
  auto reread = EmptyMap();
  ASSERT_EQ(LoadMapFromPath(*reread, "again.map"), MapFileStatus::kOk);
  EXPECT_EQ(reread->formatFlag, 0);
  EXPECT_TRUE(reread->info == loaded->info);
}

TEST(MapFile, OldMapWithCurrentVersionInItsBlockStillSavesAsOld) {
  TempWorkingDir tmp;
  auto map = BusyMap();
  map->formatFlag = 0;  // as after loading a file without information block
  ASSERT_EQ(SaveMapToPath(*map, "old.map"), MapFileStatus::kOk);
  std::vector<uint8_t> b = ReadAll("old.map");
  EXPECT_EQ(Word(b, 0), 1000);
  EXPECT_EQ(b[2], map->info.difficulty);
  EXPECT_EQ(std::memcmp(&b[4], map->info.names, sizeof map->info.names), 0);
  // The map's own version is still 1000, but the file ends after its records. The stored word must
  // lie outside 1000 to 1010, or a reader would look for serials that aren't there.
  uint16_t version = Word(b, 1362);
  EXPECT_TRUE(version < 1000 || version > 1010) << version;
  // The size still includes the information block. Only the serials and the counter are missing,
  // and the six records add 4 * 74 + 2 * 79 bytes.
  EXPECT_EQ(b.size(), kEmptyMapFileBytes - (kCellCount * kSerialBytes + 2) + 4 * 74 + 2 * 79);
}

TEST(MapFile, FailedSaveReturns3AndLeavesTheOldFileIntact) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto map = BusyMap();
  ASSERT_EQ(SaveMapToPath(*map, "keep.map"), MapFileStatus::kOk);
  std::vector<uint8_t> before = ReadAll("keep.map");

  // The disk "fills up" part way through the new file.
  SetMapName(map->info, "Другое"_cp);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error that the save can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again. 4096 bytes is far less than
  // a map needs, so the write breaks off midway.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  boxes.Clear();
  MapFileStatus status = SaveMapToPath(*map, "keep.map");
  // The limit goes back first and the handler second, so the signal can't end the test in between.
  // Both are restored before any check runs.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status, MapFileStatus::kFileError);
  EXPECT_EQ(ReadAll("keep.map"), before);
  EXPECT_TRUE(boxes.texts.empty());  // no problems shown for a map that was not written
  // Any partly written file left behind would appear here. The folder also serves as the settings
  // folder, so settings saved during this test would show up as well.
  for (const auto& entry : fs::directory_iterator(".")) EXPECT_EQ(entry.path().filename(), "keep.map");

  // Saving to a path doesn't create missing folders. SaveMap makes the map folder itself but takes
  // only a bare file name.
  EXPECT_EQ(SaveMapToPath(*map, "no-such-folder/x.map"), MapFileStatus::kFileError);
  EXPECT_EQ(SaveMap(*map, "../escape.map"), MapFileStatus::kFileError);
  EXPECT_FALSE(fs::exists("../escape.map"));
}

TEST(MapFile, DamagedFilesAreRefusedAndTheMapStaysAsItWas) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto source = BusyMap();
  ASSERT_EQ(SaveMapToPath(*source, "good.map"), MapFileStatus::kOk);
  const std::vector<uint8_t> good = ReadAll("good.map");
  // Points just past the four-byte record count, at the size of the first record. Byte records + 3
  // is therefore the highest byte of that size, and 0x7F there makes it about two billion.
  const size_t records = kOffsetRecordCount + 4;
  const size_t cell3333 = kOffsetCells + kCellBytes * CellIndex(33, 33);
  const size_t townGate = kOffsetCells + kCellBytes * CellIndex(22, 25);
  const size_t heroCell = kOffsetCells + kCellBytes * CellIndex(30, 30);

  const std::string kShort = "файл короче, чем нужно"_cp;
  const std::string kCount = "неверное число записей"_cp;
  const std::string kSize = "запись неверного размера"_cp;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string reason;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, kShort},
      {"one byte", [](auto& b) { b.resize(1); }, kShort},
      {"header only", [](auto& b) { b.resize(1366); }, kShort},
      {"cells cut", [](auto& b) { b.resize(kOffsetCells + 1000); }, kShort},
      {"no record count", [](auto& b) { b.resize(kOffsetRecordCount + 2); }, kShort},
      {"records cut", [&](auto& b) { b.resize(records + 40); }, kShort},
      {"serials cut", [](auto& b) { b.resize(b.size() - 3); }, kShort},
      {"record count 300", [](auto& b) { b[kOffsetRecordCount] = 44; b[kOffsetRecordCount + 1] = 1; }, kCount},
      {"record count 0", [](auto& b) { b[kOffsetRecordCount] = 0; }, kCount},
      {"record count 256", [](auto& b) { b[kOffsetRecordCount] = 0; b[kOffsetRecordCount + 1] = 1; }, kCount},
      {"huge record", [&](auto& b) { b[records + 3] = 0x7F; }, kSize},
      {"record of 10 bytes", [&](auto& b) { b[records] = 10; }, kSize},
      {"ground 140", [&](auto& b) { b[cell3333] = 140; }, "неверный номер земли в клетке X:33 Y:33"_cp},
      {"lower group 14", [&](auto& b) { b[cell3333 + 1] = 14; }, "неверная группа объекта в клетке X:33 Y:33"_cp},
      {"upper group 14", [&](auto& b) { b[cell3333 + 3] = 14; }, "неверная группа объекта в клетке X:33 Y:33"_cp},
      {"upper group 15", [&](auto& b) { b[cell3333 + 3] = 0xBF; }, "неверная группа объекта"_cp},
      {"town record beyond the table", [&](auto& b) { b[townGate + 9] = 7; },
       "ссылка на несуществующую запись в клетке X:22 Y:25"_cp},
      {"hero pointing at a town record", [&](auto& b) { b[heroCell + 9] = 1; }, kSize},
      {"far too large", [](auto& b) { b.resize(3u << 20); }, "файл слишком велик для карты"_cp},
  };
  // Each case damages its own copy of the good file, so no damage carries over to the next one.
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    c.damage(bad);
    WriteAll("bad.map", bad);
    // The target already holds a full map, so a load that copies some fields before it finds the
    // damage would be caught by the comparison.
    auto map = BusyMap();
    auto before = BusyMap();
    boxes.Clear();
    EXPECT_EQ(LoadMapFromPath(*map, "bad.map"), MapFileStatus::kDamaged) << c.what;
    ExpectSameMap(*map, *before);
    ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
    // rfind with position 0 tries only the start of the text, so it returns 0 exactly when the
    // message begins with these words.
    EXPECT_EQ(boxes.texts[0].rfind("Файл карты bad.map поврежден ("_cp, 0), 0u) << c.what;
    EXPECT_NE(boxes.texts[0].find(c.reason), std::string::npos) << c.what;
  }
  // Bytes after a complete map are not part of it.
  std::vector<uint8_t> longer = good;
  // A hundred extra bytes are accepted, while the file padded to 3 MiB above is refused for its
  // size.
  longer.resize(good.size() + 100, 0xEE);
  WriteAll("longer.map", longer);
  auto map = EmptyMap();
  EXPECT_EQ(LoadMapFromPath(*map, "longer.map"), MapFileStatus::kOk);
}

// The last values the checks let through: a full record table (a count of 255), sprite group 13 in
// either layer, the last ground tile.
TEST(MapFile, TheLimitsOfTheDamageChecksAreAccepted) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  // The added records belong to no cell, so this also shows that unused records are accepted and
  // kept.
  auto full = BusyMap();
  while (!RecordTableFull(*full)) AddRecord(*full, std::vector<uint8_t>(kTownRecordSize, 5));
  ASSERT_EQ(SaveMapToPath(*full, "full.map"), MapFileStatus::kOk);
  const std::vector<uint8_t> good = ReadAll("full.map");
  // The count is 255 in the low word and 0 in the high word. One more would be 256, which the
  // damage test expects to be refused.
  ASSERT_EQ(Word(good, kOffsetRecordCount), kRecordSlots);
  ASSERT_EQ(Word(good, kOffsetRecordCount + 2), 0);
  const size_t cell = kOffsetCells + kCellBytes * CellIndex(33, 33);

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  } cases[] = {
      {"record count 255", [](auto&) {}},
      {"lower group 13", [&](auto& b) { b[cell + 1] = 13; }},
      {"upper group 13", [&](auto& b) { b[cell + 3] = 13; }},
      {"ground 139", [&](auto& b) { b[cell] = 139; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    WriteAll("edge.map", bytes);
    auto map = EmptyMap();
    boxes.Clear();
    ASSERT_EQ(LoadMapFromPath(*map, "edge.map"), MapFileStatus::kOk);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(map->recordCount, static_cast<uint32_t>(kRecordSlots));
    EXPECT_TRUE(map->records == full->records);
  }
}

// The cell checks read eight cells at a time: every damage is found at every place of such a
// group (first and last cells of the map too), and the first damaged cell is the one named.
TEST(MapFile, EveryDamagedCellIsFoundWhereverItLies) {
  auto source = BusyMap();
  // Encodes and decodes in memory, so the many cases below need no files. Default tables are
  // enough, as the check that follows confirms.
  const std::vector<uint8_t> good = EncodeMapFile(*source, DerivedTables{});
  std::string reason;
  ASSERT_TRUE(DecodeMapFile(good.data(), good.size(), reason)) << reason;
  struct Damage {
    int byte;
    uint8_t value;
    const char* reason;
  } damages[] = {{0, 140, "неверный номер земли"}, {0, 255, "неверный номер земли"},
                 {1, 14, "неверная группа объекта"}, {1, 0x1F, "неверная группа объекта"},
                 {3, 0xBE, "неверная группа объекта"}};
  // Cells are stored column by column, so index 2595 is 36 * 72 + 3 and must be reported as X:36
  // Y:3.
  auto where = [](int i) {
    return " в клетке X:"_cp + std::to_string(i / kMapHeight) + " Y:" + std::to_string(i % kMapHeight);
  };
  // Cells 0 to 7 cover every place in the first group, 8 and 15 are the ends of the second, 2595
  // lies inside a group in the middle, and 5176 and 5183 are the ends of the last.
  for (int cell : {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 2595, 5176, 5183})
    for (const Damage& d : damages) {
      std::vector<uint8_t> bad = good;
      bad[kOffsetCells + kCellBytes * cell + d.byte] = d.value;
      // A later damaged cell does not hide the first.
      if (cell != 5183) bad[kOffsetCells + kCellBytes * 5183] = 141;
      EXPECT_FALSE(DecodeMapFile(bad.data(), bad.size(), reason)) << cell;
      EXPECT_EQ(reason, text::FromUtf8(d.reason) + where(cell)) << cell << " byte " << d.byte;
    }
  // A town's gate that names a record beyond the table, at each place of a group of eight.
  for (int cell = 8; cell < 16; ++cell) {
    std::vector<uint8_t> bad = good;
    uint8_t* c = bad.data() + kOffsetCells + kCellBytes * cell;
    // Ground and groups are valid, leaving the record number as the only fault: 200, with six
    // records in the table. The group is 0, so the type byte 0xA8 alone must make the loader check
    // the reference.
    c[0] = 20, c[1] = 0, c[3] = 0, c[8] = 0xA8, c[9] = 200;
    EXPECT_FALSE(DecodeMapFile(bad.data(), bad.size(), reason)) << cell;
    EXPECT_EQ(reason, text::FromUtf8("ссылка на несуществующую запись") + where(cell));
  }
}

TEST(MapFile, MissingFileLeavesTheMapAndShowsNothing) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto map = BusyMap();
  auto before = BusyMap();
  EXPECT_EQ(LoadMap(*map, "NOPE.MAP"), MapFileStatus::kFileError);
  // On Linux a folder can be opened for reading and only the read fails, so a successful open
  // isn't enough to accept the path.
  EXPECT_EQ(LoadMapFromPath(*map, "."), MapFileStatus::kFileError);  // a folder is no map
  ExpectSameMap(*map, *before);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(MapFile, MapFolderAndFileNamesIgnoreCase) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  auto map = BusyMap();
  // The first save makes the folder.
  ASSERT_EQ(SaveMap(*map, "First.Map"), MapFileStatus::kOk);
  EXPECT_TRUE(fs::is_regular_file("MAPS/First.Map"));

  fs::rename("MAPS", "maps");
  // An existing folder is found whatever the case of its name, so the next save uses it and
  // doesn't make a second one.
  EXPECT_EQ(MapFolder(), fs::path("maps"));
  ASSERT_EQ(SaveMap(*map, "FIRST.MAP"), MapFileStatus::kOk);  // replaces the existing file, makes no second one
  EXPECT_EQ(ListMapFiles(), std::vector<std::string>{"First.Map"});
  WriteAll("maps/notes.txt", {1, 2, 3});
  WriteAll("maps/b.MAP", ReadAll("maps/First.Map"));
  // Other file types are left out and the order ignores case. Sorting by plain bytes would put
  // "First.Map" ahead of "b.MAP".
  EXPECT_EQ(ListMapFiles(), (std::vector<std::string>{"b.MAP", "First.Map"}));

  auto loaded = EmptyMap();
  EXPECT_EQ(LoadMap(*loaded, "first.map"), MapFileStatus::kOk);
  EXPECT_TRUE(loaded->grid == map->grid);
  EXPECT_FALSE(IsBareMapName("a/b.map"));
  EXPECT_FALSE(IsBareMapName(".."));
  EXPECT_TRUE(IsBareMapName("VABC1234.MAP"));
}

TEST(MapFile, BusyPointerAroundSaveAndLoadAndProblemsAfterTheSave) {
  TempWorkingDir tmp;
  BoxRecorder boxes;
  std::vector<int> cursors;
  SetBusyPointerHook([&](int c) { cursors.push_back(c); });
  auto map = EmptyMap();
  Put(*map, 5, 5, 2, 7, 0xA9);  // a lone gate
  ASSERT_EQ(SaveMapToPath(*map, "m.map"), MapFileStatus::kOk);
  // The save calls the hook with 1 at the start and 0 at the end, once each.
  EXPECT_EQ(cursors, (std::vector<int>{1, 0}));
  // The gate and the missing castles, each asked about after the file was written.
  ASSERT_EQ(boxes.texts.size(), 2u);
  // The recorder has no prepared answers, so it says Yes to the question, and that brings up the
  // second problem.
  EXPECT_EQ(boxes.types[0], MSG_QUESTION);
  EXPECT_EQ(boxes.texts[0],
            "Только одни путевые врата на карте. Необходимо установить еще одни путевые врата."
            "\n\nПоказать следующую ошибку?"_cp);
  ASSERT_EQ(LoadMapFromPath(*map, "m.map"), MapFileStatus::kOk);
  EXPECT_EQ(cursors, (std::vector<int>{1, 0, 1, 0}));
  // The empty hook replaces the lambda, which refers to the local list of cursors.
  SetBusyPointerHook({});
}
