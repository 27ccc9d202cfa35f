// The requester's list: which files are listed, in which order, under which title.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/requester/file_list.h"

namespace {

namespace fs = std::filesystem;
using requester::Entry;

// Every test works in a temporary folder of its own, made in SetUp and deleted in TearDown, so a
// listing holds only the files that test wrote.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp creates the folder and replaces the six X's in place, so the pattern has to be a
    // writable string that ends in them.
    std::string pattern = (fs::temp_directory_path() / "rededit-list-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A file holding a map header with this name, or other bytes.
  void MapFile(const std::string& file, const std::string& title) {
    // Zero-filled, so both texts end in a terminator, which copy itself does not write. The first
    // two bytes hold 1000 with the low byte first (0xE8, 0x03); byte 2 is read back as the
    // difficulty and byte 3 as the size.
    std::vector<char> header(1364, 0);
    header[0] = static_cast<char>(1000 & 0xFF);
    header[1] = static_cast<char>(1000 >> 8);
    header[2] = 2;
    header[3] = 1;
    title.copy(header.data() + 4, 14);
    std::string("A windy coast").copy(header.data() + 154, 100);
    std::ofstream(dir / file, std::ios::binary).write(header.data(), static_cast<std::streamsize>(header.size()));
  }
  void OtherFile(const std::string& file, const std::string& bytes) {
    std::ofstream(dir / file, std::ios::binary) << bytes;
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> t;
    for (const Entry& e : requester::BuildList(dir, ".MAP")) t.push_back(e.title);
    return t;
  }
  fs::path dir;
};

TEST_F(FolderTest, SortedByFileNameWithoutCaseAndReservedNamesLeftOut) {
  MapFile("beta.MAP", "Beta map");
  MapFile("Alpha.MAP", "Alpha map");
  MapFile("camp1.MAP", "Campaign");
  MapFile("aes3.map", "Reserved too");
  MapFile("gamma.map", "Lower-case extension");
  const std::vector<Entry> list = requester::BuildList(dir, ".MAP");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].fileName, "Alpha");
  EXPECT_EQ(list[0].extension, ".MAP");
  EXPECT_EQ(list[0].title, "Alpha map");
  EXPECT_EQ(list[0].description, "A windy coast");
  EXPECT_EQ(list[0].difficulty, 2);
  EXPECT_EQ(list[0].size, 1);
  EXPECT_EQ(list[1].fileName, "beta");
  EXPECT_EQ(list[2].fileName, "gamma");
  EXPECT_EQ(list[2].extension, ".map");
}

TEST_F(FolderTest, FilesThatAreNotMapsListUnderTheirFileName) {
  OtherFile("notes.MAP", "plain text, not a map");
  OtherFile("empty.MAP", "");
  OtherFile("tiny.MAP", std::string("\xE8\x03", 2));  // the header word and nothing after it
  // The order goes by file name, so tiny.MAP comes last. Its header word is that of a map, so its
  // title is the empty one from the header, not "tiny".
  EXPECT_EQ(Titles(), (std::vector<std::string>{"empty", "notes", ""}));
}

TEST_F(FolderTest, NamesThatCannotBeAMapsFileNameAreLeftOut) {
  MapFile("fifteen_chars.MAP", "too long");    // 17 characters with the extension
  MapFile("elevenchars.MAP", "fits exactly");  // 15
  MapFile("map.MAPX", "long extension");
  MapFile("noextension", "none");
  MapFile("other.TXT", "wrong extension");
  fs::create_directory(dir / "folder.MAP");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"fits exactly"}));
}

TEST_F(FolderTest, AMissingFolderGivesAnEmptyList) {
  EXPECT_TRUE(requester::BuildList(dir / "nothing", ".MAP").empty());
}

// A code counts only at the start of a name: "thS5.MAP" is reserved, "XCAMP" is not, and "cam" is
// too short to match.
TEST(FileList, ReservedCodesAreComparedWithoutCase) {
  struct Case {
    const char* name;
    bool reserved;
  } cases[] = {{"CAMP01", true}, {"camp", true}, {"Uhs6x", true}, {"cam", false},
               {"XCAMP", false}, {"AES4", false}, {"thS5.MAP", true}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(requester::IsReserved(c.name), c.reserved) << c.name;
}

// Names that differ only in case are equal, and a new entry goes in after its equals: b, then A b,
// then A a b, then A a b B, and c at the end.
TEST(FileList, EqualNamesKeepTheOrderTheyCameIn) {
  std::vector<Entry> list;
  for (const char* n : {"b", "A", "a", "B", "c"}) {
    Entry e;
    e.fileName = n;
    requester::InsertSorted(list, e);
  }
  std::vector<std::string> names;
  for (const Entry& e : list) names.push_back(e.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "B", "c"}));
}

// The title starts at byte 4, which leaves 6 of the 10 bytes for it. The description would start
// at byte 154, past the data, so it stays empty.
TEST(FileList, HeaderFieldsNeverRunPastTheBytesRead) {
  std::vector<uint8_t> header(10, 'x');  // no terminator within the bytes
  header[0] = 0xE8;
  header[1] = 0x03;
  Entry e;
  e.fileName = "short";
  requester::ReadHeader(header.data(), header.size(), e);
  EXPECT_EQ(e.title, "xxxxxx");
  EXPECT_EQ(e.description, "");
}

}  // namespace
