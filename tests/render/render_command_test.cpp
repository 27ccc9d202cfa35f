// `redmap render` end to end: the built tool run on a map and the fixture archive in a scratch
// folder, checked through its exit codes and the PNG it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/frame_buffer.h"
#include "model/map_file.h"
#include "render_fixture.h"

namespace fs = std::filesystem;
using namespace render_fixture;

namespace {

// A file that cannot be opened gives an empty vector, which the callers see as a failed check
// rather than an exception.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are in the file before the tool is started.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// PNG stores its numbers high byte first: 00 00 09 00 is 2304. Each byte is widened before its
// shift so that a high bit cannot land in a signed int. The caller must make sure that four bytes
// exist at `at`.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The defaults stand for a picture that could not be read: no size, and a colour type no PNG has.
struct Png {
  uint32_t width = 0, height = 0;
  int colourType = -1;
  std::vector<uint8_t> palette;  // PLTE, 3 bytes an entry
};

// The header and the palette, which are stored uncompressed.
Png ReadPngHead(const fs::path& p) {
  Png png;
  std::vector<uint8_t> b = ReadAll(p);
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the 8-byte signature and a whole IHDR chunk: 4 for the length, 4 for the type, 13
  // of data and 4 of checksum.
  if (b.size() < 33 || !std::equal(signature, signature + 8, b.begin())) return png;
  // A chunk is 12 bytes plus its data, which starts 8 bytes in. The loop needs those 12 bytes to
  // be present before it reads a length, and stops at a chunk that claims more than the file
  // holds. Checksums are stepped over, not verified.
  for (size_t at = 8; at + 12 <= b.size();) {
    const uint32_t length = Be32(b, at);
    const std::string type(b.begin() + at + 4, b.begin() + at + 8);
    if (at + 12 + length > b.size()) break;
    if (type == "IHDR") {
      png.width = Be32(b, at + 8);
      png.height = Be32(b, at + 12);
      // The colour type is the tenth data byte of IHDR, after width, height and bit depth: 8 + 9 =
      // 17.
      png.colourType = b[at + 17];
    } else if (type == "PLTE") {
      png.palette.assign(b.begin() + at + 8, b.begin() + at + 8 + length);
    }
    at += 12 + length;
  }
  return png;
}

class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time apart; clearing the folder
    // first removes what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("redmap-render-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DATA");
    // This is where the tool looks when no --data is given, so most runs below depend on this
    // exact place.
    WriteAll(dir_ / "DATA" / "valdor.agg", ArchiveBytes());
    auto map = std::make_unique<MapModel>();
    Grass(*map);
    Stamp(*map, *FindObjectRecord("town_03"), 30, 30);
    WriteAll(dir_ / "A.MAP", EncodeMapFile(*map, DerivedTables{}));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs redmap in the scratch folder; the exit code, with the tool's messages in `messages_`.
  int Run(const std::string& arguments) {
    const fs::path tool = fs::path(REDEDIT_BUILD_DIR) / "redmap";
    EXPECT_TRUE(fs::exists(tool)) << "build the redmap tool before this suite: " << tool;
    // The cd makes the map, archive and output names in `arguments` relative to the scratch
    // folder. Standard error is joined to standard output after the latter is redirected, so both
    // end up in messages.txt, which each run overwrites.
    const std::string command = "cd '" + dir_.string() + "' && '" + tool.string() + "' " + arguments +
                                " >messages.txt 2>&1";
    const int status = std::system(command.c_str());
    std::vector<uint8_t> m = ReadAll(dir_ / "messages.txt");
    messages_.assign(m.begin(), m.end());
    // A tool killed by a signal gives no ordinary exit code; -1 then matches none of the expected
    // ones.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string messages_;
};

// The map has 72 cells a side: 72 * 32 = 2304 at full scale, 1152 at scale 16 and 144 for the
// radar. --size sets the final side whatever was drawn, so 3000 with --scale 16 enlarges 1152 to
// 3000.
TEST_F(RenderCommandTest, PictureSizesForEveryForm) {
  struct Case { const char* arguments; uint32_t size; };
  const Case cases[] = {
      {"render A.MAP -o out.png", 72 * 32},
      {"render A.MAP -o out.png --scale 16", 72 * 16},
      {"render --scale 32 -o out.png A.MAP", 72 * 32},
      {"render A.MAP -o out.png --radar", 144},
      {"render A.MAP -o out.png --size 500", 500},
      {"render A.MAP -o out.png --radar --size 72", 72},
      {"render A.MAP -o out.png --size 3000 --scale 16", 3000},
      {"render A.MAP -o out.png --data DATA", 72 * 32},
      {"render A.MAP -o out.png --data DATA/valdor.agg", 72 * 32},
  };
  for (const Case& c : cases) {
    // Without this, a picture left by the previous case could pass for the output of a run that
    // wrote nothing.
    fs::remove(dir_ / "out.png");
    ASSERT_EQ(Run(c.arguments), 0) << c.arguments << "\n" << messages_;
    Png png = ReadPngHead(dir_ / "out.png");
    EXPECT_EQ(png.width, c.size) << c.arguments;
    EXPECT_EQ(png.height, c.size) << c.arguments;
    EXPECT_EQ(png.colourType, 3) << c.arguments;  // palette
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.png.part"));
}

TEST_F(RenderCommandTest, PaletteIsKbPalInPhysicalOrder) {
  ASSERT_EQ(Run("render A.MAP -o out.png"), 0) << messages_;
  Png png = ReadPngHead(dir_ / "out.png");
  ASSERT_EQ(png.palette.size(), 768u);
  // Entry p holds the last logical colour that the colour map sends to p, widened from 6 to 8
  // bits; entries no logical colour reaches are black.
  for (int p = 0; p < 256; ++p) {
    int logical = -1;
    for (int n = 0; n < 256; ++n)
      if (ColourMap[n] == p) logical = n;
    // The fixture palette gives logical colour 200 as (50, 13, 8), which widens to (203, 52, 32).
    auto wide = [](int v) { return (v << 2) | (v >> 4); };
    const int want[3] = {logical < 0 ? 0 : wide(logical / 4), logical < 0 ? 0 : wide(63 - logical / 4),
                         logical < 0 ? 0 : wide(logical % 64)};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(png.palette[p * 3 + k], want[k]) << "entry " << p;
  }
}

// The codes fall into three groups: 2 for a map or archive that cannot be used, 3 for a picture
// that cannot be written, 64 for a wrong command line. Each message must also name the file or
// option concerned.
TEST_F(RenderCommandTest, FailuresGiveTheirExitCodesAndLeaveOlderPicturesAlone) {
  WriteAll(dir_ / "old.png", {1, 2, 3});
  WriteAll(dir_ / "BAD.MAP", std::vector<uint8_t>(300, 0x41));
  // A folder under the output's name makes writing fail at a path whose parent exists, unlike the
  // no/such/folder case.
  fs::create_directories(dir_ / "taken.png");
  // With a palette but no tile sets this archive opens, so the failure comes later and names the
  // first missing member.
  archive::Writer partial;
  partial.Add("kb.pal", archive::EncodePalette({}));
  WriteAll(dir_ / "partial.agg", partial.Build());
  WriteAll(dir_ / "junk.agg", {0xFF, 0xFF, 1});

  struct Case { const char* arguments; int code; const char* says; };
  const Case cases[] = {
      {"render NONE.MAP -o old.png", 2, "NONE.MAP"},
      {"render BAD.MAP -o old.png", 2, "BAD.MAP"},
      {"render A.MAP -o old.png --data partial.agg", 2, "ground32.til"},
      {"render A.MAP -o old.png --data junk.agg", 2, "junk.agg"},
      {"render A.MAP -o old.png --data nowhere", 2, "nowhere"},
      {"render A.MAP -o no/such/folder/out.png", 3, "no/such/folder/out.png"},
      {"render A.MAP -o taken.png", 3, "taken.png"},
      {"render A.MAP", 64, "-o"},
      {"render -o old.png", 64, "map"},
      {"render A.MAP B.MAP -o old.png", 64, "more than one"},
      {"render A.MAP -o old.png --scale 20", 64, "--scale"},
      {"render A.MAP -o old.png --size 0", 64, "--size"},
      {"render A.MAP -o old.png --size 12x", 64, "--size"},
      {"render A.MAP -o old.png --size", 64, "--size"},
      {"render A.MAP -o old.png --zoom", 64, "--zoom"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.code) << c.arguments << "\n" << messages_;
    EXPECT_NE(messages_.find(c.says), std::string::npos) << c.arguments << "\n" << messages_;
    // Checked after every case, so the one that damages the older picture is named.
    EXPECT_EQ(ReadAll(dir_ / "old.png"), (std::vector<uint8_t>{1, 2, 3})) << c.arguments;
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "taken.png"));
  EXPECT_FALSE(fs::exists(dir_ / "taken.png.part"));
  // The archive is found below the working folder whatever the case of its names, and without it
  // the tool says what it looked for.
  fs::rename(dir_ / "DATA" / "valdor.agg", dir_ / "DATA" / "VALDOR.AGG");
  // Both the folder and the file now differ in case from the names used in SetUp.
  fs::rename(dir_ / "DATA", dir_ / "data");
  EXPECT_EQ(Run("render A.MAP -o out.png"), 0) << messages_;
  fs::remove_all(dir_ / "data");
  EXPECT_EQ(Run("render A.MAP -o out.png"), 2);
  EXPECT_NE(messages_.find("valdor.agg"), std::string::npos) << messages_;
}

}  // namespace
