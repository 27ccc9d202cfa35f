/*
 * Checks resource handling from the name hash up to loaded objects: the directory, the
 * reference-counted cache, raw reads, sample conversion and the messages for damaged data. The
 * fixture fills an archive writer with four entries; most tests build it in memory with Open and
 * then load by name or id. Each successful load counts one holder, Release gives it back, and
 * `cache` is null once nothing is held. Failures end the program, so those tests run the call
 * inside FatalMessage and compare the text shown. Extra entries have to be added before Open,
 * because the bytes are built at that moment.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/audio/audio.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/sample.h"
#include "base/res/tileset.h"
#include "core/text.h"
#include "res_fixture.h"

namespace {

// The rows agree with a 16-bit hash that rotates left by nine and then subtracts the upper-cased
// character. "a" gives 0 - 65 = 0xFFBF; rotated that is 0x7FFF, and minus 66 for "b" it is 0x7FBD.
TEST(HashName, FoldsAsciiCaseAndCountsHighBytesNegative) {
  struct Case {
    const char* name;
    uint16_t id;
  } cases[] = {
      {"", 0},
      {"a", 0xFFBF},
      {"ab", 0x7FBD},
      {"abc", 31420},
      {"ABC", 31420},
      {"\x80", 128},  // 0 - (-128)
      {"\xE0", 32},   // lower-case Cyrillic is not folded: 0 - (-32)
  };
  for (const Case& c : cases) EXPECT_EQ(HashName(c.name), c.id) << c.name;
}

// A name whose id is above 32767, so it prints negative as a signed number.
std::string NameWithHighId() {
  // Tries gone0.icn, gone1.icn and so on until an id has its top bit set. The loop has no other
  // end, so it relies on the hash spreading these names over both halves of the range.
  for (int i = 0;; ++i) {
    std::string n = "gone" + std::to_string(i) + ".icn";
    if (HashName(n) > 32767) return n;
  }
}

// The entries refer to each other and several tests count on their number and order, so a change
// here reaches further than one test.
class ResMgrTest : public ResFixture {
 protected:
  void SetUp() override {
    ResFixture::SetUp();
    std::array<uint8_t, 768> pal{};
    // Entry i holds i % 64, so a test can tell one position from another: byte 65 reads back as 1.
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i % 64);
    w.Add("kb.pal", archive::EncodePalette(pal));
    w.Add("glyphs.icn", archive::EncodeIcn({{0, 0, Solid(2, 2, 1)}}, 0, archive::IcnMode::Colour));
    // The font stores the name of its glyph set, so loading small.fnt also loads glyphs.icn and
    // holds it.
    w.Add("small.fnt", archive::EncodeFont(10, 1, "glyphs.icn"));
    // Has to stay the last entry: the raw read test runs off its fifth byte and expects to meet
    // the end of the archive there.
    w.Add("layout.bin", {0x34, 0x12, 0x78, 0x56, 0xAA});
  }
  archive::Writer w;
};

TEST_F(ResMgrTest, OpenRegistersTheManagerAndCloseForgetsTheArchive) {
  archive::Bytes bytes = w.Build();
  std::string path = testing::TempDir() + "res_open.agg";
  w.Write(path);
  // Open receives only the order number, so the path has to be in place before the call.
  resources->archivePath = path;
  ASSERT_EQ(resources->Open(7), 0);
  EXPECT_EQ(resources->kind, KIND_RESOURCE);
  EXPECT_EQ(resources->order, 7);
  EXPECT_STREQ(resources->name, "resourceManager");
  EXPECT_EQ(resources->active, 1);
  // One for each entry added in SetUp.
  EXPECT_EQ(resources->count, 4);
  // Left unreleased on purpose, so that Close has a cached object to drop.
  resources->GetPalette("kb.pal");
  resources->Close();
  EXPECT_EQ(resources->cache, nullptr);
  EXPECT_EQ(resources->active, 0);
  EXPECT_EQ(resources->GetFileSize(HashName("kb.pal")), 0u);  // no directory: 0, no message
}

TEST_F(ResMgrTest, SameNameInCapitalsIsTheSameCachedObject) {
  Open(w);
  Palette* a = resources->GetPalette("kb.pal");
  Palette* b = resources->GetPalette("KB.PAL");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  // The object keeps its id as a signed 16-bit number, so an id above 32767 has to be cast before
  // it is compared.
  EXPECT_EQ(a->id, static_cast<int16_t>(HashName("kb.pal")));
  resources->Release(a);
  // One holder remains, so the object stays cached; only the second Release destroys it.
  EXPECT_EQ(resources->cache, a);
  EXPECT_EQ(a->refCount, 1);
  resources->Release(b);
  EXPECT_EQ(resources->cache, nullptr);
  Palette* c = resources->GetPalette("kb.pal");  // read again from the archive
  EXPECT_EQ(c->refCount, 1);
  EXPECT_EQ(PaletteData(c)[65], 65 % 64);
  // Releasing null is allowed and does nothing to the palette still held.
  resources->Release(nullptr);
  resources->Release(c);
}

TEST_F(ResMgrTest, AResourceRefGivesItsReferenceBackOnceAndNeverToAManagerThatWent) {
  Open(w);
  {
    // The handle takes over the reference that GetPalette counted and adds none of its own, hence
    // a count of 1.
    ResourceRef<Palette> held(resources->GetPalette("kb.pal"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->refCount, 1);
    // A move passes the reference on without touching the count and leaves the source empty.
    ResourceRef<Palette> moved = std::move(held);
    EXPECT_FALSE(held);
    ResourceRef<Palette> again(resources->GetPalette("kb.pal"));
    EXPECT_EQ(moved.get(), again.get());
    EXPECT_EQ(moved->refCount, 2);
    again = std::move(moved);  // the reference `again` held goes back, the moved one stays
    EXPECT_EQ(again->refCount, 1);
  }
  EXPECT_EQ(resources->cache, nullptr);

  // The manager goes first and takes its cache with it; the handle then gives nothing back.
  ResourceRef<Palette> outliving(resources->GetPalette("kb.pal"));
  // Destroys the manager while the handle still refers to it, so the reset that follows must not
  // reach into the manager or the palette.
  resources.reset();
  outliving.reset();
  EXPECT_FALSE(outliving);
}

TEST_F(ResMgrTest, FontHoldsItsGlyphSetAndReleaseAllDestroysEachOnce) {
  Open(w);
  Icon* glyphs = resources->GetIcon("glyphs.icn");
  Font* font = resources->GetFont("small.fnt");
  EXPECT_EQ(font->icon, glyphs);
  // One holder is this test, the other is the font, which took its reference while loading.
  EXPECT_EQ(glyphs->refCount, 2);
  EXPECT_EQ(font->lineHeight, 10);
  EXPECT_EQ(font->glyphOffset, 1);
  // The last holder of the font is gone, so its destructor gives the glyph set back and the count
  // falls from 2 to 1.
  resources->Release(font);
  EXPECT_EQ(glyphs->refCount, 1);

  resources->GetFont("small.fnt");
  resources->GetIcon(HashName("glyphs.icn"));  // by id: one more holder of the same set
  EXPECT_EQ(glyphs->refCount, 3);
  // The font's destructor releases its glyph set while ReleaseAll destroys that set itself;
  // the sanitizer build catches a second destruction.
  resources->ReleaseAll();
  EXPECT_EQ(resources->cache, nullptr);
  EXPECT_EQ(resources->releasingAll, 0);
}

TEST_F(ResMgrTest, MissingNameEndsWithItsIdSignedAndUnsigned) {
  Open(w);
  std::string name = NameWithHighId();
  uint16_t id = HashName(name);
  char expected[200];
  // The same 16 bits are printed twice: an id of 40000 shows as -25536 for ThisFileId and as 40000
  // for LastFileId.
  std::snprintf(expected, sizeof expected,
                "ResMgr::PointToFile failure!  ThisFileId:%d  LastFileId:%u  LastFileName:%s",
                id - 65536, static_cast<unsigned>(id), name.c_str());
  EXPECT_EQ(FatalMessage([&] { resources->GetIcon(name.c_str()); }), expected);
  EXPECT_EQ(resources->LastFileId, id);

  std::snprintf(expected, sizeof expected,
                "ResMgr::PointToFile(GetFileSize) failure!  ThisFileId:%d  LastFileId:%u  "
                "LastFileName:%s",
                id - 65536, static_cast<unsigned>(id), name.c_str());
  // GetFileSize is given only a number, so the name in its message is one remembered from an
  // earlier lookup by name.
  EXPECT_EQ(FatalMessage([&] { resources->GetFileSize(resources->GetFileId(name.c_str())); }),
            expected);
}

TEST_F(ResMgrTest, FailuresBeforeTheArchiveIsOpen) {
  EXPECT_EQ(FatalMessage([&] { resources->PointToFile(1); }), "File Error: .AGG File not valid");
  // Without a directory the size is 0 and the program goes on; with one loaded, an unknown id ends
  // it, as the previous test shows.
  EXPECT_EQ(resources->GetFileSize(1), 0u);
  std::string read = FatalMessage([&] { resources->ReadWord(); });
  // The text is matched only up to the line number, which changes whenever the asserting source is
  // edited.
  EXPECT_NE(read.find("Assert statement failed in module Base\\RESMGR, line "), std::string::npos)
      << read;
  std::string path = testing::TempDir() + "no-such-archive.agg";
  EXPECT_EQ(FatalMessage([&] { resources->OpenArchive(path.c_str()); }),
            std::string("Не могу открыть файл: "_cp) + path);
}

TEST_F(ResMgrTest, RawReadsAndASavedPositionAroundALoad) {
  Open(w);
  resources->PointToFile(resources->GetFileId("layout.bin"));
  // Words are stored low byte first: 0x34, 0x12 reads as 0x1234. The position is then 2, and that
  // is what gets saved.
  EXPECT_EQ(resources->ReadWord(), 0x1234);
  resources->SavePosition();
  Icon* icon = resources->GetIcon("glyphs.icn");  // moves the archive position
  resources->RestorePosition();
  EXPECT_EQ(resources->ReadWord(), 0x5678);
  resources->Release(icon);
  // layout.bin is the last entry: past its fifth byte lies the end of the archive.
  uint8_t tail[4] = {9, 9, 9, 9};
  // A read across the end returns the number of bytes it got, here 1 of 4.
  EXPECT_EQ(resources->ReadBytes(tail, 4), 1u);
  EXPECT_EQ(tail[0], 0xAA);
  // At the end of the archive, word and long reads give 0 instead of ending the program.
  EXPECT_EQ(resources->ReadWord(), 0);
  EXPECT_EQ(resources->ReadLong(), 0u);
}

TEST_F(ResMgrTest, ReadNameStopsAtThirteenBytes) {
  archive::Writer n;
  // The name field is 13 bytes: 11 characters and two zeros. The X behind it shows whether
  // ReadName consumed exactly that many.
  n.Add("name", {'b', 'u', 't', 't', 'o', 'n', 's', '.', 'i', 'c', 'n', 0, 0, 'X'});
  Open(n);
  resources->PointToFile(HashName("name"));
  char name[13];
  resources->ReadName(name);
  EXPECT_STREQ(name, "buttons.icn");
  EXPECT_EQ(resources->ReadBytes(name, 1), 1u);
  EXPECT_EQ(name[0], 'X');
}

TEST_F(ResMgrTest, TheFirstOfTwoRecordsWithOneIdIsServed) {
  // The writer refuses such archives; an old one may still have them.
  uint16_t id = HashName("twice");
  // The directory is written by hand: a 16-bit count, then ten bytes per record with a 16-bit id,
  // a 32-bit offset and a 32-bit size.
  archive::Bytes b = {2, 0};
  auto record = [&](uint32_t offset) {
    uint8_t r[10] = {uint8_t(id), uint8_t(id >> 8), uint8_t(offset), 0, 0, 0, 1, 0, 0, 0};
    b.insert(b.end(), r, r + 10);
  };
  // The data starts after the count and two records, 2 + 2 * 10 = 22. The records point at
  // different bytes, so the value read tells which one was used.
  record(22);
  record(23);
  b.push_back(0x11);
  b.push_back(0x22);
  OpenBytes(b);
  resources->PointToFile(resources->GetFileId("twice"));
  uint8_t v = 0;
  resources->ReadBytes(&v, 1);
  EXPECT_EQ(v, 0x11);
}

TEST_F(ResMgrTest, OneIdAskedAsAnotherTypeEndsWithAMessage) {
  Open(w);
  Palette* p = resources->GetPalette("kb.pal");
  // The id is already cached as a palette; handing that object out as a bitmap would give the
  // caller the wrong type.
  std::string m = FatalMessage([&] { resources->GetBitmap("kb.pal"); });
  EXPECT_NE(m.find("\"kb.pal\""), std::string::npos) << m;
  resources->Release(p);
}

TEST_F(ResMgrTest, SampleFormatFromTheLastThreeCharacters) {
  struct Case {
    const char* name;
    int32_t rate;
    int16_t sixteen, stereo;
  } cases[] = {
      {"boom.wav", 44100, 1, 1},  // no character of "wav" counts
      {"boom.m28", 22050, 0, 0},
      {"boom.1m6", 11025, 1, 0},
      {"boom.412", 44100, 1, 1},  // read from the back: 2, then 1, then 4 wins
      {"b1", 11025, 1, 1},
  };
  for (const Case& c : cases) {
    // Reset for each row, because the function changes only what a character names. In "m28" the 8
    // clears sixteen, the 2 sets 22050 and the m clears stereo; "wav" leaves all three as they
    // were.
    int32_t rate = 44100;
    int16_t sixteen = 1, stereo = 1;
    SampleFormatFromName(c.name, rate, sixteen, stereo);
    EXPECT_EQ(rate, c.rate) << c.name;
    EXPECT_EQ(sixteen, c.sixteen) << c.name;
    EXPECT_EQ(stereo, c.stereo) << c.name;
  }
}

TEST_F(ResMgrTest, SampleBytesBecomeSigned) {
  w.Add("click.82m", {0, 128, 255, 130});
  Open(w);
  Sample* s = resources->GetSample("click.82m");
  EXPECT_EQ(s->length, 4u);
  // Each stored byte has 128 subtracted: 0 becomes -128, 128 becomes 0 and 130 becomes 2.
  EXPECT_EQ(s->data, (std::vector<int8_t>{-128, 0, 127, 2}));
  EXPECT_EQ(s->rate, 22050);
  EXPECT_EQ(s->sixteenBit, 0);
  EXPECT_EQ(s->stereo, 0);
  EXPECT_EQ(s->volume, 127);
  resources->Release(s);
}

// A device whose voices play until they are stopped; `stopped` counts the stops.
class CountingDevice : public audio::Device {
 public:
  explicit CountingDevice(int& stopped) : stopped_(stopped) {}
  std::unique_ptr<audio::Voice> Play(const audio::SoundData&, float) override {
    return std::make_unique<Voice>(stopped_);
  }

 private:
  // Only an explicit Stop is counted; destroying a voice that was never stopped leaves the counter
  // alone.
  struct Voice : audio::Voice {
    explicit Voice(int& stopCount) : stopped(stopCount) {}
    void SetVolume(float) override {}
    void Stop() override {
      // A second Stop on the same voice adds nothing, so the total is the number of voices
      // stopped.
      if (playing) ++stopped;
      playing = false;
    }
    bool Playing() const override { return playing; }
    // Refers to the test's own counter, which has to outlive the voices.
    int& stopped;
    bool playing = true;
  };
  int& stopped_;
};

TEST_F(ResMgrTest, ASampleThatGoesAwayStopsItsSound) {
  w.Add("click.82m", {0, 128, 255, 130});
  w.Add("boom.82m", {1, 2, 3, 4});
  Open(w);
  int stopped = 0;
  // Has to come before StartAudio, so that the counting device is the one opened.
  audio::SetDeviceOpener([&](audio::DeviceKind) { return std::make_unique<CountingDevice>(stopped); });
  ASSERT_EQ(audio::StartAudio(), 1);
  Sample* click = resources->GetSample("click.82m");
  Sample* boom = resources->GetSample("boom.82m");
  const uint8_t pcm[2] = {0, 0};
  const audio::SoundData data{pcm, 2, 22050, false, false};
  // The sample passed first ties the effect to its owner; the sound data is a separate dummy
  // buffer and plays no part in the matching.
  ASSERT_TRUE(audio::PlayEffect(click, data, 127));
  ASSERT_TRUE(audio::PlayEffect(boom, data, 127));

  resources->Release(click);  // the last holder
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(audio::PlayingEffects(), 1);
  resources->ReleaseAll();  // boom goes with the cache
  EXPECT_EQ(stopped, 2);
  EXPECT_EQ(audio::PlayingEffects(), 0);

  // The device and the opener both refer to the local `stopped`, so both are dropped before the
  // test returns.
  audio::StopAudio();
  audio::SetDeviceOpener(nullptr);
}

// --- damaged archives and entries ---

archive::Bytes Le(std::initializer_list<uint32_t> words16) {
  archive::Bytes b;
  for (uint32_t v : words16) {
    // Only the low 16 bits of a value are kept, low byte first: 3277 becomes CD 0C. A 32-bit field
    // is therefore given as two words, low half first.
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  }
  return b;
}

TEST_F(ResMgrTest, DamagedDirectoriesEndWithAClearMessage) {
  struct Case {
    const char* what;
    archive::Bytes bytes;
    const char* message;
  } cases[] = {
      {"empty file", {}, "has no directory"},
      {"negative count", Le({0xFFFF}), "entry count -1"},
      {"count over the limit", Le({3277}), "entry count 3277"},
      {"directory cut short", Le({2, 1, 12, 0, 0, 0}), "cut short"},
      {"entry past the end", Le({1, 7, 12, 0, 5, 0, 0xAA}), "past the end"},
  };
  // All rows go through one manager, so a refused archive must not keep it from judging the next.
  // In the last row the entry claims bytes 12 to 17 of a file of 14.
  for (const Case& c : cases) {
    std::string m = FatalMessage([&] { OpenBytes(c.bytes); });
    EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
  }
}

// An entry of 3.75 GB over a sparse file that long: the directory is refused at once, before
// anything would read the entry whole.
TEST_F(ResMgrTest, AnEntryLargerThanAnyEntryIsRefusedEvenWhenTheFileIsThatLong) {
  // The process id keeps test runs going on at the same time from sharing the file.
  const std::string path = testing::TempDir() + "sparse-" + std::to_string(getpid()) + ".agg";
  {
    std::ofstream out(path, std::ios::binary);
    // One entry with id 7 at offset 12; the size words 0 and 0xF000 make 0xF0000000, which is
    // 4026531840 bytes.
    const archive::Bytes head = Le({1, 7, 12, 0, 0, 0xF000});
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  }
  std::error_code ec;
  // The file is made exactly long enough for the entry, so the check against the file's end passes
  // and only a limit on the entry size can refuse it. The stream above is closed first, so its
  // bytes are on disk.
  std::filesystem::resize_file(path, 12 + 0xF0000000ull, ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  const std::string m = FatalMessage([&] { resources->OpenArchive(path.c_str()); });
  EXPECT_NE(m.find("damaged: entry 0 (id 7) claims 4026531840 bytes"), std::string::npos) << m;
  std::filesystem::remove(path);
}

TEST_F(ResMgrTest, DamagedEntriesEndWithAMessageNamingThem) {
  // Writes the sprite count and the claimed data size ahead of the block. The size is not derived
  // from the block, so a row can make it lie.
  auto icn = [](uint16_t count, uint32_t size, archive::Bytes block) {
    archive::Bytes b = Le({count, size & 0xFFFF, size >> 16});
    b.insert(b.end(), block.begin(), block.end());
    return b;
  };
  // One 2 x 1 sprite record (x 0, y 0, w 2, h 1) whose stream starts at `offset`.
  auto record = [](uint32_t offset) { return Le({0, 0, 2, 1, offset & 0xFFFF, offset >> 16}); };
  // A record is 12 bytes and offsets count from the start of the records, so with a single record
  // the stream begins at 12. The claimed sizes 14 and 13 below are 12 plus the stream bytes.
  archive::Bytes runsPast = record(12);
  runsPast.insert(runsPast.end(), {0x03, 0x80});  // a run of 3 in a sprite 2 wide
  archive::Bytes unterminated = record(12);
  // A skip of one pixel with no 0x80 after it, so a reader that trusts the stream would go on past
  // the block.
  unterminated.insert(unterminated.end(), {0x81});

  struct Case {
    const char* what;
    const char* name;
    archive::Bytes entry;
    std::function<void(ResMgr&)> load;
    const char* message;
  } cases[] = {
      {"icon data size past the entry", "a.icn", icn(1, 100, record(12)),
       [](ResMgr& r) { r.GetIcon("a.icn"); }, "runs past"},
      {"icon records past the data", "a.icn", icn(2, 12, record(12)),
       [](ResMgr& r) { r.GetIcon("a.icn"); }, "sprite records"},
      {"icon stream past the block", "a.icn", icn(1, 12, record(40)),
       [](ResMgr& r) { r.GetIcon("a.icn"); }, "starts past"},
      {"icon stream past its sprite", "a.icn", icn(1, 14, runsPast),
       [](ResMgr& r) { r.GetIcon("a.icn"); }, "outside its picture"},
      {"icon stream without an end", "a.icn", icn(1, 13, unterminated),
       [](ResMgr& r) { r.GetIcon("a.icn"); }, "outside its picture"},
      {"tile set too small", "g.til", Le({2, 8, 8}), [](ResMgr& r) { r.GetTileset("g.til"); },
       "2 tiles of 8 x 8 need 128 bytes"},
      {"tiles not square", "g.til", Le({0, 8, 16}), [](ResMgr& r) { r.GetTileset("g.til"); },
       "not square"},
      {"bitmap too small", "b.bmp", Le({0, 4, 4, 0}), [](ResMgr& r) { r.GetBitmap("b.bmp"); },
       "2 pixel bytes for a 4 x 4"},
      {"palette too small", "p.pal", archive::Bytes(767), [](ResMgr& r) { r.GetPalette("p.pal"); },
       "768 bytes"},
      {"font naming a missing set", "f.fnt", archive::EncodeFont(8, 0, "none.icn"),
       [](ResMgr& r) { r.GetFont("f.fnt"); }, "LastFileName:none.icn"},
  };
  for (const Case& c : cases) {
    archive::Writer one;
    one.Add(c.name, c.entry);
    Open(one);
    std::string m = FatalMessage([&] { c.load(*resources); });
    EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
    // The font row is exempt: its message comes from the failed lookup of the glyph set and names
    // none.icn, not the font.
    if (std::string(c.message).find("LastFileName") == std::string::npos) {
      EXPECT_NE(m.find(std::string("\"") + c.name + "\""), std::string::npos) << c.what << ": " << m;
    }
    // A load that fails must not leave a half-built object in the cache, where a later request for
    // the same id would find it.
    EXPECT_EQ(resources->cache, nullptr) << c.what;
  }
}

}  // namespace
