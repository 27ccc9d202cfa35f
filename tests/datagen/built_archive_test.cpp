// The interface half of the archive the build makes, read back through the program's own resource
// manager and window toolkit: every sprite the program draws by number, the pointer, the fonts in
// the places they must fit, and every layout of data/layouts as a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/ui/widgets.h"
#include "core/text.h"
#include "palette.h"
#include "ui/ui_fixture.h"

namespace {

class BuiltInterface : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!std::filesystem::exists(REDEDIT_TEST_ARCHIVE)) GTEST_SKIP() << "no built archive";
    ASSERT_EQ(resources->OpenArchive(REDEDIT_TEST_ARCHIVE), 0);
  }
};

TEST_F(BuiltInterface, EverySpriteTheProgramDrawsByNumberHasItsSizeAndMode) {
  enum Mode { Pixels = 1, Colour = 2 };
  const struct {
    const char* set;
    int index, w, h, mode;
  } sprites[] = {
      {"buttons.icn", 18, 16, 16, Pixels},   {"buttons.icn", 20, 144, 139, Pixels},
      {"buttons.icn", 21, 2, 2, Colour},     {"buttons.icn", 22, 28, 28, Colour},
      {"buttons.icn", 23, 56, 56, Colour},   {"buttons.icn", 24, 32, 16, Pixels},
      {"buttons.icn", 25, 16, 32, Pixels},   {"buttons.icn", 34, 95, 25, Pixels},
      {"buttons.icn", 35, 95, 25, Pixels},   {"buttons.icn", 36, 144, 139, Pixels},
      {"buttons.icn", 37, 144, 139, Pixels}, {"escroll.icn", 0, 416, 16, Pixels},
      {"escroll.icn", 1, 16, 416, Pixels},   {"escroll.icn", 2, 17, 8, Pixels},
      {"escroll.icn", 3, 8, 17, Pixels},     {"escroll.icn", 20, 250, 16, Pixels},
      {"scroll.icn", 4, 8, 17, Pixels},      {"terrains.icn", 7, 96, 18, Colour},
      {"overlay.icn", 0, 16, 16, Colour},    {"overlay.icn", 1, 32, 32, Colour},
      {"overlay.icn", 2, 86, 70, Pixels},    {"overlay.icn", 3, 69, 53, Pixels},
  };
  for (const auto& s : sprites) {
    Icon* icon = resources->GetIcon(s.set);
    ASSERT_LT(s.index, icon->Count()) << s.set << " " << s.index;
    const SpriteRecord r = icon->Record(s.index);
    EXPECT_EQ(r.width, s.w) << s.set << " " << s.index;
    EXPECT_EQ(r.height, s.h) << s.set << " " << s.index;
    EXPECT_TRUE(icon->readable[s.index] & s.mode) << s.set << " " << s.index;
    resources->Release(icon);
  }
  // Sets addressed by ranges: the tool buttons and their highlights, the page arrows, the swatches.
  const struct {
    const char* set;
    int first, last, w, h;
  } ranges[] = {{"buttons.icn", 26, 33, 36, 34},
                {"escroll.icn", 8, 11, 16, 16},
                {"terrains.icn", 0, 6, 96, 18}};
  for (const auto& g : ranges) {
    Icon* icon = resources->GetIcon(g.set);
    for (int i = g.first; i <= g.last; ++i) {
      EXPECT_EQ(icon->Record(i).width, g.w) << g.set << " " << i;
      EXPECT_EQ(icon->Record(i).height, g.h) << g.set << " " << i;
      EXPECT_TRUE(icon->readable[i] & 1) << g.set << " " << i;
    }
    resources->Release(icon);
  }
}

TEST_F(BuiltInterface, PointerIsFramedDarkAroundItsLightBodyWithTheTipAtTheHotSpot) {
  const uint16_t id = resources->GetFileId("ADVMBW01.BMP");
  ASSERT_EQ(resources->GetFileSize(id), 6u + 1024u);
  std::vector<uint8_t> e = resources->ReadEntry(id);
  auto px = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x > 31 || y > 31 ? 0 : e[6 + y * 32 + x];
  };
  EXPECT_EQ(px(2, 3), 1);
  EXPECT_EQ(px(1, 2), 2);  // the rim runs round the tip
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (px(x, y) != 1) continue;
      EXPECT_FALSE(x < 2 || y < 3) << "light pixel above or left of the hot spot at " << x << "," << y;
      // White on white or black on black would vanish: no light pixel touches transparency.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_NE(px(x + dx, y + dy), 0) << x << "," << y;
    }
}

TEST_F(BuiltInterface, FontsFitTheRulerCellsAndTheirLines) {
  Font* small = resources->GetFont("smalfont.fnt");
  Font* big = resources->GetFont("bigfont.fnt");
  EXPECT_LE(small->lineHeight, 16);
  EXPECT_EQ(big->lineHeight, 16);
  // A zoomed-out ruler cell is 16 pixels and its label starts 3 pixels in.
  for (int n = 0; n < 100; ++n) {
    char label[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
    EXPECT_LE(small->TextWidth(label), 13) << label;
  }
  for (Font* f : {small, big})
    for (int g = 0; g < 164; ++g) {
      const SpriteRecord r = f->icon->Record(g);
      EXPECT_GE(r.y, 0) << "glyph " << g;
      EXPECT_LE(r.y + r.height, f->lineHeight) << "glyph " << g;
    }
  resources->Release(small);
  resources->Release(big);
}

// Ids from..to, inclusive.
std::vector<int> Ids(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Every layout the program opens, built by the toolkit (which loads every resource it names), with
// each widget the program addresses of the kind its commands need: buttons report releases, labels
// take texts, edit fields report finished edits, sprites change frames or serve as marks.
TEST_F(BuiltInterface, EveryLayoutBuildsAWindowWithTheWidgetsTheProgramAddresses) {
  const std::vector<int> okCancel = {ID_OK, ID_CANCEL};
  const struct {
    const char* entry;
    std::vector<int> buttons, labels, sprites, pictures, edits;
    int16_t x = 16, y = 16;  // where the program opens it
  } layouts[] = {
      {"editwind.bin", Join({Ids(14, 21), {101, 102, 107, 108, 109, 110, 111, 113}}), {}, Ids(103, 106), {9, 39}, {}, 0, 0},
      {"request.bin", Join({{1, 2}, okCancel}), Join({Ids(4, 13), {16}}), {3}, {}, {15}, 160, 40},
      {"cellwin.bin", okCancel, {710, 711}, Ids(64, 72), {}, Ids(700, 709)},
      {"edittown.bin", okCancel, Join({{500, 501}, Ids(504, 511), Ids(517, 521), Ids(527, 537), {561, 562, 567}}),
       Join({{503}, Ids(549, 559), Ids(574, 579)}), {}, Join({Ids(512, 516), Ids(522, 526), {560}})},
      {"monedit.bin", okCancel, {500}, {}, {}, {522}},
      {"heroedit.bin", okCancel, Join({{500}, Ids(504, 511), Ids(517, 521), Ids(527, 532), {539}, Ids(540, 543), {561}}),
       Ids(574, 579), {}, Join({Ids(512, 516), Ids(522, 526), Ids(533, 538)})},
      {"clearwin.bin", okCancel, Ids(101, 104), Join({Ids(64, 74), {84, 85}}), {}, {}},
      {"dtlwind.bin", okCancel, Ids(101, 105), Join({Ids(500, 503), Ids(600, 602)}), {}, Ids(800, 802)},
      {"editnew.bin", Join({Ids(100, 106), Ids(200, 206), Ids(600, 604), Ids(700, 704), okCancel}),
       Join({Ids(300, 306), {320, 321}, Ids(800, 804), {820, 821}, Ids(1200, 1202), {1400}}),
       {1100, 1101, 1300}, {}, {}},
  };
  for (const auto& l : layouts) {
    std::unique_ptr<Window> w = CreateWindowFromLayout(l.x, l.y, l.entry);
    ASSERT_TRUE(w) << l.entry;
    EXPECT_LE(w->x + w->width, 640) << l.entry;
    EXPECT_LE(w->y + w->height, 480) << l.entry;
    auto edit = [&](int id) { return dynamic_cast<EditWidget*>(w->FindWidget(id)); };
    for (int id : l.buttons) EXPECT_TRUE(dynamic_cast<ButtonWidget*>(w->FindWidget(id))) << l.entry << " " << id;
    for (int id : l.labels)
      EXPECT_TRUE(dynamic_cast<LabelWidget*>(w->FindWidget(id)) && !edit(id)) << l.entry << " " << id;
    for (int id : l.sprites) EXPECT_TRUE(dynamic_cast<SpriteWidget*>(w->FindWidget(id))) << l.entry << " " << id;
    for (int id : l.pictures) EXPECT_TRUE(dynamic_cast<PictureWidget*>(w->FindWidget(id))) << l.entry << " " << id;
    for (int id : l.edits) EXPECT_TRUE(edit(id)) << l.entry << " " << id;
  }
  // The map view and radar cover the frame's areas exactly; the requester's knob runs in its track.
  std::unique_ptr<Window> edit = CreateWindowFromLayout(0, 0, "editwind.bin");
  const Widget* view = edit->FindWidget(9);
  EXPECT_EQ(std::vector<int>({view->x, view->y, view->width, view->height}),
            std::vector<int>({16, 16, 448, 448}));
  const Widget* radar = edit->FindWidget(39);
  EXPECT_EQ(std::vector<int>({radar->x, radar->y, radar->width, radar->height}),
            std::vector<int>({480, 16, 144, 144}));
  std::unique_ptr<Window> req = CreateWindowFromLayout(160, 40, "request.bin");
  const Widget* track = req->FindWidget(3);
  EXPECT_LE(track->x, 283);
  EXPECT_GE(track->x + track->width, 283 + 8);
  EXPECT_LE(track->y, 56);
  EXPECT_GE(track->y + track->height, 212 + 17);
}

// Every layout the program opens (the message boxes too).
const char* const kLayouts[] = {"editwind.bin", "request.bin", "cellwin.bin", "edittown.bin", "monedit.bin",
                                "heroedit.bin", "clearwin.bin", "dtlwind.bin", "editnew.bin", "evntwin0.bin",
                                "evntwin1.bin", "evntwin2.bin", "evntwin3.bin", "evntwin4.bin", "evntwin5.bin",
                                "evntwin6.bin", "evntwin7.bin"};

// Relative luminance of a physical colour as the screen shows it (sRGB), and the contrast ratio of
// two colours, from 1 (the same) to 21 (black on white).
double Luminance(uint8_t physical) {
  const datagen::Rgb c = datagen::pal::ColourOf(physical);
  auto lin = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(uint8_t a, uint8_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(BuiltInterface, ContrastMeasuresFromThePalette) {
  EXPECT_NEAR(Contrast(datagen::pal::kBlack, datagen::pal::kWhite[0]), 21, 0.5);
  EXPECT_DOUBLE_EQ(Contrast(datagen::pal::kGrey[8], datagen::pal::kGrey[8]), 1);
}

// Each label and edit field of every layout, in the colour the layout gives it, against what the
// window draws under it: a sample text is drawn into each in turn, and the pixels right around its
// letters must be at least 4.5:1 from the text colour (nine in ten of them: a speck of the
// parchment's grain may come closer). The colours come from the palette the archive stores.
TEST_F(BuiltInterface, EveryLabelReadsAgainstItsBackgroundWithAContrastOfAtLeastFourAndAHalf) {
  const std::string sample = text::FromUtf8("Загрузить: Ёжик 0123 Щука ёлка Дуб Йод 4567 Ёжик Щука ёлка Дуб Йод");
  int checked = 0;
  for (const char* entry : kLayouts) {
    std::unique_ptr<Window> w = CreateWindowFromLayout(0, 0, entry);
    ASSERT_TRUE(w) << entry;
    std::vector<LabelWidget*> labels;
    for (Widget* wd = w->first; wd; wd = wd->next)
      if (auto* label = dynamic_cast<LabelWidget*>(wd)) {
        Event clear = WidgetTextEvent(WE_SET_TEXT, wd->id, "");
        label->HandleEvent(clear);
        labels.push_back(label);
      }
    FillScreen(0);
    if (std::string(entry) == "editwind.bin") {
      Bitmap* frame = resources->GetBitmap("bordedit.bmp");
      ASSERT_TRUE(frame);
      std::copy(frame->pixels, frame->pixels + 640 * 480, gFrameBuffer->pixels);
      resources->Release(frame);
    }
    w->Redraw(false);
    const std::vector<uint8_t> under(gFrameBuffer->pixels, gFrameBuffer->pixels + 640 * 480);
    for (LabelWidget* label : labels) {
      Event set = WidgetTextEvent(WE_SET_TEXT, label->id, sample.c_str());
      label->HandleEvent(set);
      std::copy(under.begin(), under.end(), gFrameBuffer->pixels);
      label->Draw();
      const uint8_t text = datagen::pal::ColourMap(label->colour);
      auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 640 && y < 480 && Px(x, y) == text && under[y * 640 + x] != text;
      };
      std::vector<double> ratios;
      // Text never leaves its label's rectangle; its surround reaches one pixel beyond.
      for (int y = std::max(0, label->ScreenY() - 1); y < std::min(480, label->ScreenY() + label->height + 1); ++y)
        for (int x = std::max(0, label->ScreenX() - 1); x < std::min(640, label->ScreenX() + label->width + 1); ++x) {
          if (ink(x, y) || under[y * 640 + x] == 0) continue;  // 0: outside the window
          bool beside = false;
          for (int dy = -1; dy <= 1 && !beside; ++dy)
            for (int dx = -1; dx <= 1 && !beside; ++dx) beside = ink(x + dx, y + dy);
          if (beside) ratios.push_back(Contrast(text, under[y * 640 + x]));
        }
      if (ratios.empty()) continue;  // a label the window shows nowhere
      std::sort(ratios.begin(), ratios.end());
      ++checked;
      EXPECT_GE(ratios[ratios.size() / 10], 4.5) << entry << ": widget " << label->id << " in colour "
                                                 << int{label->colour};
    }
  }
  EXPECT_GT(checked, 150);
}

// Typed text starts two clear pixels inside the frame its field's background draws, and keeps a
// clear row above and below: tall capitals with marks, descenders, and more than fits.
TEST_F(BuiltInterface, EditFieldTextKeepsClearOfItsFrame) {
  const std::string sample = text::FromUtf8("ЙЁЩДуёщ ЙЁЩДуёщ ЙЁЩДуёщ ЙЁЩДуёщ ЙЁЩДуёщ ЙЁЩДуёщ ЙЁЩДуёщ ЙЁЩДуёщ");
  int checked = 0;
  for (const char* entry : kLayouts) {
    std::unique_ptr<Window> w = CreateWindowFromLayout(0, 0, entry);
    ASSERT_TRUE(w) << entry;
    for (Widget* wd = w->first; wd; wd = wd->next) {
      auto* edit = dynamic_cast<EditWidget*>(wd);
      if (!edit) continue;
      // The frame: whatever the field draws with no text.
      Event clear = WidgetTextEvent(WE_SET_TEXT, edit->id, "");
      edit->HandleEvent(clear);
      FillScreen(0);
      edit->Draw();
      // What the field draws lies around its rectangle and its background's corner.
      const int sx0 = std::max(0, std::min<int>(edit->ScreenX(), w->x + edit->areaX) - 8);
      const int sy0 = std::max(0, std::min<int>(edit->ScreenY(), w->y + edit->areaY) - 8);
      const int sx1 = std::min(640, std::max<int>(edit->ScreenX() + edit->width, w->x + edit->areaX + edit->areaWidth) + 8);
      const int sy1 = std::min(480, std::max<int>(edit->ScreenY() + edit->height, w->y + edit->areaY + edit->areaHeight) + 8);
      int fx0 = 640, fy0 = 480, fx1 = -1, fy1 = -1;
      for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x)
          if (Px(x, y)) fx0 = std::min(fx0, x), fx1 = std::max(fx1, x), fy0 = std::min(fy0, y), fy1 = std::max(fy1, y);
      ASSERT_GE(fx1, 0) << entry << ": field " << edit->id << " draws no frame";
      Event set = WidgetTextEvent(WE_SET_TEXT, edit->id, sample.c_str());
      edit->HandleEvent(set);
      FillScreen(0);
      edit->Draw();
      const uint8_t ink = datagen::pal::ColourMap(edit->colour);
      int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
      for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x)
          if (Px(x, y) == ink) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      ASSERT_GE(x1, 0) << entry << ": field " << edit->id << " shows none of its text";
      ++checked;
      // The frame line, then two clear columns at either side and a clear row above and below.
      EXPECT_GE(x0 - fx0, 3) << entry << ": field " << edit->id;
      EXPECT_GE(fx1 - x1, 3) << entry << ": field " << edit->id;
      EXPECT_GE(y0 - fy0, 2) << entry << ": field " << edit->id;
      EXPECT_GE(fy1 - y1, 2) << entry << ": field " << edit->id;
    }
  }
  EXPECT_GT(checked, 40);
}

}  // namespace
