/*
 * Checks the bytes the archive encoders produce against values worked out by hand. Whole archives
 * are built with a Writer to test the directory, the refusal of clashing ids and the entry limit.
 * The sprite, bitmap, tileset, palette and font encoders are called directly, for exact output or
 * for input they must refuse.
 */
#include "base/res/archive_writer.h"

#include <gtest/gtest.h>

namespace {

uint32_t Le16(const archive::Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Le32(const archive::Bytes& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

TEST(ArchiveWriter, LaysOutCountDirectoryAndEntriesInOrder) {
  archive::Writer w;
  w.Add("abc", {1, 2, 3});
  w.Add("kb.pal", {9});
  archive::Bytes b = w.Build();
  // Two count bytes, then ten per entry (id 2, offset 4, size 4): the data starts at 2 + 2 * 10 =
  // 22, the second entry at 22 + 3 = 25.
  ASSERT_EQ(b.size(), 2u + 20u + 4u);
  EXPECT_EQ(Le16(b, 0), 2u);
  EXPECT_EQ(Le16(b, 2), 31420u);
  EXPECT_EQ(Le32(b, 4), 22u);
  EXPECT_EQ(Le32(b, 8), 3u);
  EXPECT_EQ(Le16(b, 12), HashName("KB.PAL"));
  EXPECT_EQ(Le32(b, 14), 25u);
  EXPECT_EQ(Le32(b, 18), 1u);
  EXPECT_EQ(b[22], 1);
  EXPECT_EQ(b[25], 9);
}

TEST(ArchiveWriter, RefusesTwoNamesWithOneIdAndNamesBoth) {
  archive::Writer w;
  w.Add("kb.pal", {});
  try {
    // The two names differ only in letter case, which the id ignores.
    w.Add("KB.PAL", {});
    FAIL() << "a clash was accepted";
  } catch (const archive::Error& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("\"KB.PAL\""), std::string::npos) << m;
    EXPECT_NE(m.find("\"kb.pal\""), std::string::npos) << m;
  }
  EXPECT_EQ(w.Count(), 1);
}

TEST(ArchiveWriter, RefusesEntryBeyondTheDirectoryLimit) {
  archive::Writer w;
  for (int i = 0; w.Count() < archive::Writer::kMaxEntries; ++i) {
    const std::string name = std::string("e").append(std::to_string(i));
    // Add throws on an id already taken, so the loop skips such names and runs on the count, not
    // on i.
    if (!w.Has(name)) w.Add(name, {});
  }
  EXPECT_THROW(w.Add("one.more", {}), archive::Error);
}

TEST(ArchiveWriter, SpriteStreamCodes) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<uint8_t> px;
    archive::IcnMode mode;
    archive::Bytes stream;
  };
  // A byte of 1..127 starts a run of that many pixels, with their colours following only in Pixels
  // mode. 0x80 + n skips n transparent pixels, 0x00 ends a row and a lone 0x80 ends the picture.
  const Case cases[] = {
      {"one pixel", 1, 1, {7}, archive::IcnMode::Pixels, {0x01, 7, 0x00, 0x80}},
      {"one pixel, colour", 1, 1, {7}, archive::IcnMode::Colour, {0x01, 0x00, 0x80}},
      {"skip then run, trailing gap dropped", 4, 1, {0, 5, 6, 0}, archive::IcnMode::Pixels,
       {0x81, 0x02, 5, 6, 0x00, 0x80}},
      {"two rows", 2, 2, {3, 0, 0, 4}, archive::IcnMode::Colour, {0x01, 0x00, 0x81, 0x01, 0x00, 0x80}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(archive::EncodeSpriteStream(archive::IndexedImage{c.w, c.h, c.px}, 0, c.mode), c.stream) << c.what;
}

TEST(ArchiveWriter, LongRunsAndSkipsSplitAt127) {
  archive::IndexedImage img{300, 1, std::vector<uint8_t>(300, 0)};
  for (int x = 130; x < 300; ++x) img.px[x] = 9;
  archive::Bytes s = archive::EncodeSpriteStream(img, 0, archive::IcnMode::Colour);
  // 130 clear pixels become skips of 127 + 3, and 170 inked ones runs of 127 + 43.
  EXPECT_EQ(s, (archive::Bytes{0xFF, 0x83, 127, 43, 0x00, 0x80}));
}

TEST(ArchiveWriter, EncodersRefuseWhatTheirFieldsCannotHold) {
  using archive::IndexedImage;
  EXPECT_THROW(archive::EncodeBitmap(IndexedImage{2, 2, {1, 2, 3}}), archive::Error);
  EXPECT_THROW(archive::EncodeTileset(12, 12, {}), archive::Error);
  EXPECT_THROW(archive::EncodeTileset(8, 8, {IndexedImage{16, 16, std::vector<uint8_t>(256)}}),
               archive::Error);
  std::array<uint8_t, 768> pal{};
  pal[5] = 64;
  EXPECT_THROW(archive::EncodePalette(pal), archive::Error);
  EXPECT_THROW(archive::EncodeFont(12, 0, "thirteen.icnx"), archive::Error);
  EXPECT_EQ(archive::EncodeFont(12, -1, "a.icn").size(), 17u);
}

}  // namespace
