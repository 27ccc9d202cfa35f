// The archive the build makes, read back through the resource manager: the entries the editor
// cannot start without load, and their contents obey the rules the drawing code relies on.
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/tileset.h"
#include "core/text.h"
#include "res_fixture.h"

namespace {

class DataArchiveTest : public ResFixture {
 protected:
  void SetUp() override {
    ResFixture::SetUp();
    resources->archivePath = REDEDIT_TEST_ARCHIVE;
    ASSERT_EQ(resources->Open(0), 0);
  }
};

TEST_F(DataArchiveTest, FontsHaveEveryGlyphStoredForColourMode) {
  for (const char* name : {"smalfont.fnt", "bigfont.fnt"}) {
    Font* font = resources->GetFont(name);
    ASSERT_GT(font->lineHeight, 0) << name;
    ASSERT_EQ(font->icon->Count(), 164) << name;  // with « and »
    for (int g = 0; g < 164; ++g)
      EXPECT_TRUE(font->icon->readable[g] & 2) << name << " glyph " << g;
    EXPECT_GT(font->TextWidth("Карта"_cp), 0) << name;
    for (const char quote : std::string("«»"_cp)) EXPECT_NE(font->GlyphIn(static_cast<uint8_t>(quote)), kMissingGlyph) << name;
    resources->Release(font);
  }
}

TEST_F(DataArchiveTest, PalettesTilesAndTheScreenFrame) {
  for (const char* name : {"kb.pal", "combat.pal"}) {
    Palette* p = resources->GetPalette(name);
    for (int i = 0; i < 768; ++i) ASSERT_LE(p->data[i], 63) << name << " byte " << i;
    resources->Release(p);
  }
  for (const char* name : {"ground32.til", "ground16.til", "clof32.til", "clof16.til"}) {
    Tileset* t = resources->GetTileset(name);
    EXPECT_GT(t->count, 0) << name;
    EXPECT_EQ(t->width % 8, 0) << name;
    resources->Release(t);
  }
  Bitmap* frame = resources->GetBitmap("bordedit.bmp");
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 480);
  resources->Release(frame);
}

}  // namespace
