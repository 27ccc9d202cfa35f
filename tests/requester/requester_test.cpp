// The file requester run by the load command of the editing screen, on scripted input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "base/frame_buffer.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/res_mgr.h"
#include "base/ui/widgets.h"
#include "core/text.h"
#include "edit/editor_fixture.h"
#include "editor/requester/file_requester.h"
#include "model/map_file.h"
#include "model/map_tables.h"

namespace {

using namespace edittest;
using requester::FileRequester;

// Screen points of the requester at (160, 40).
constexpr int kRowX = 240;
// Rows are 17 pixels apart, so row 3 is clicked at y 105 + 51 = 156. The label of row r has the
// widget id 4 + r.
int RowY(int r) { return 105 + 17 * r; }
constexpr int kDown[2] = {447, 277}, kUp[2] = {447, 88}, kOk[2] = {266, 317}, kCancel[2] = {374, 317};

// Tests first queue clicks, keys and checks in a script, and Run then plays them against the
// editor. A check's body therefore sees the state at its place in the script, and whatever it
// captures by reference has to live until Run returns.
class RequesterTest : public EditorTest {
 protected:
  // A real map file in MAPS/ with this name; its cell (0, 0) carries `tile`.
  void WriteMap(const std::string& file, const std::string& title, uint8_t tile = 0) {
    MapModel m;
    SetMapName(m.info, title);
    m.CellAt(0, 0).ground = tile;
    MapProblems problems;
    // The derived tables are built from the same model that is encoded, so they must be made after
    // the name and the tile are set.
    const std::vector<uint8_t> bytes = EncodeMapFile(m, BuildDerivedTables(m, problems));
    std::ofstream(dir / "MAPS" / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteMaps(int n) {
    for (int i = 0; i < n; ++i) {
      // The zero-padded number makes the order by file name the same as the order by number, so
      // entry i of the list is "Map i".
      char name[16], title[16];
      std::snprintf(name, sizeof name, "m%02d.MAP", i);
      std::snprintf(title, sizeof title, "Map %02d", i);
      WriteMap(name, title);
    }
  }
  // The cast gives null when the top window is something else, so this also tells whether the
  // requester is open. It is looked up anew on each call, as a script may close the requester and
  // open another.
  static FileRequester* Requester() { return dynamic_cast<FileRequester*>(sys::Get().list->top); }
  // Needs an open requester: with none on top, Requester() is null and this would go through it.
  static Widget* RequesterWidget(int16_t id) { return Requester()->GetWindow()->FindWidget(id); }
  static bool OkEnabled() {
    const Widget* ok = RequesterWidget(ID_OK);
    // The button counts as enabled only when both flags agree: not disabled, and active.
    return !(ok->flags & WF_DISABLED) && (ok->flags & WF_ACTIVE);
  }
  void OpenRequester(platform::Script& s) {
    Click(s, kLoad[0], kLoad[1]);
    Check(s, [] { ASSERT_NE(Requester(), nullptr) << "the requester did not open"; });
  }
};

TEST_F(RequesterTest, ListsTheMapsSortedAndHidesReservedOnes) {
  WriteMap("beta.MAP", "beta");
  WriteMap("Alpha.MAP", "Alpha");
  WriteMap("camp1.MAP", "camp1");
  platform::Script s;
  OpenRequester(s);
  Check(s, [] {
    ASSERT_EQ(Requester()->Count(), 2);
    EXPECT_EQ(static_cast<LabelWidget*>(RequesterWidget(4))->Text(), std::string("Alpha"));
    EXPECT_EQ(static_cast<LabelWidget*>(RequesterWidget(5))->Text(), std::string("beta"));
    EXPECT_FALSE(OkEnabled());
  });
  Click(s, kCancel[0], kCancel[1]);
  Check(s, [] { EXPECT_EQ(dynamic_cast<FileRequester*>(sys::Get().list->top), nullptr); });
  Run(s);
}

TEST_F(RequesterTest, TwentyFiveMapsScrollToTheLastPageAndNoFurther) {
  WriteMaps(25);
  platform::Script s;
  OpenRequester(s);
  Check(s, [] {
    EXPECT_EQ(Requester()->Knob()->y, 56);
    for (int r = 0; r < 10; ++r) EXPECT_TRUE(RequesterWidget(static_cast<int16_t>(4 + r))->flags & WF_VISIBLE);
  });
  // The last page of 25 maps starts at 25 - 10 = 15, so the sixteenth click is one too many and
  // must change nothing.
  for (int i = 0; i < 16; ++i) Click(s, kDown[0], kDown[1]);
  Check(s, [] {
    EXPECT_EQ(Requester()->Top(), 15);
    EXPECT_EQ(Requester()->Knob()->y, 56 + 156);
    // Widget 13 is the tenth row (4 + 9), which shows entry 15 + 9 = 24, the last one.
    EXPECT_EQ(static_cast<LabelWidget*>(RequesterWidget(13))->Text(), std::string("Map 24"));
  });
  Click(s, kUp[0], kUp[1]);
  Check(s, [] { EXPECT_EQ(Requester()->Top(), 14); });
  Click(s, kCancel[0], kCancel[1]);
  Run(s);
}

TEST_F(RequesterTest, SevenMapsHideTheLastRowsAndKeepTheKnobStill) {
  WriteMaps(7);
  platform::Script s;
  OpenRequester(s);
  Click(s, kDown[0], kDown[1]);
  Check(s, [] {
    EXPECT_EQ(Requester()->Top(), 0);
    // With a single page the knob rests in the middle of its travel: 56 + 156 / 2 = 134.
    EXPECT_EQ(Requester()->Knob()->y, 134);
    for (int r = 0; r < 10; ++r)
      EXPECT_EQ((RequesterWidget(static_cast<int16_t>(4 + r))->flags & WF_VISIBLE) != 0, r < 7) << r;
  });
  Click(s, kRowX, RowY(8));  // an empty row selects nothing
  Check(s, [] {
    EXPECT_EQ(Requester()->Selection(), -1);
    EXPECT_FALSE(OkEnabled());
  });
  Click(s, kCancel[0], kCancel[1]);
  Run(s);
}

TEST_F(RequesterTest, ClickingARowTwiceLoadsThatMap) {
  WriteMaps(5);
  // Replaces the m03.MAP that WriteMaps made, so there are still five files and this one stays at
  // row 3 under its new title.
  WriteMap("m03.MAP", "Island", 21);  // grass at (0, 0)
  platform::Script s;
  // Moves the view off its origin first, so that the check for 0 at the end shows that loading a
  // map resets it.
  Check(s, [] { Editor().view.state.originX = 7; });
  OpenRequester(s);
  Click(s, kRowX, RowY(3));
  Check(s, [] {
    EXPECT_EQ(Requester()->Selection(), 3);
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(static_cast<LabelWidget*>(RequesterWidget(4 + 3))->colour, 232);
  });
  // The second click on the chosen row acts as OK: it closes the requester and loads the file.
  Click(s, kRowX, RowY(3));
  Check(s, [] {
    EXPECT_EQ(dynamic_cast<FileRequester*>(sys::Get().list->top), nullptr);
    EXPECT_EQ(requester::ChosenFileName(), "m03.MAP");
    EXPECT_STREQ(Editor().map.fileName, "m03.MAP");
    EXPECT_EQ(MapName(Editor().map.info), "Island");
    EXPECT_EQ(Editor().map.CellAt(0, 0).ground, 21);
    EXPECT_EQ(Editor().view.state.originX, 0);
  });
  Run(s);
}

TEST_F(RequesterTest, OkLoadsTheSelectionAndCancelLeavesTheMap) {
  WriteMap("a.MAP", "First", 21);
  WriteMap("b.MAP", "Second", 41);
  platform::Script s;
  OpenRequester(s);
  Click(s, kRowX, RowY(1));
  Click(s, kCancel[0], kCancel[1]);
  // Choosing a row alone loads nothing: after Cancel the cell is still water, not the tile 41 of
  // the chosen map.
  Check(s, [] { EXPECT_EQ(TerrainOf(Editor().map.CellAt(0, 0).ground), TERRAIN_WATER); });
  OpenRequester(s);
  Click(s, kRowX, RowY(1));
  Click(s, kOk[0], kOk[1]);
  Check(s, [] { EXPECT_EQ(MapName(Editor().map.info), "Second"); });
  Run(s);
}

// The titles are the maps' own names; the status line below the list tells which file the chosen
// row is, and goes when the list does.
TEST_F(RequesterTest, TheChosenRowsFileIsNamedInTheStatusLine) {
  WriteMap("a.MAP", "First");
  WriteMap("VADP1234.MAP", "Second");
  platform::Script s;
  OpenRequester(s);
  Click(s, kRowX, RowY(1));
  Check(s, [] { EXPECT_EQ(text::ToUtf8(Editor().status.Text()), "Файл: MAPS/VADP1234.MAP"); });
  // The arrow keys move the selection as a click does, so the status line has to follow them too.
  Key(s, 72);  // up: the first row
  Check(s, [] {
    EXPECT_EQ(text::ToUtf8(Editor().status.Text()), "Файл: MAPS/a.MAP");
    EXPECT_TRUE(Editor().status.Showing());
  });
  Click(s, kCancel[0], kCancel[1]);
  Check(s, [] { EXPECT_FALSE(Editor().status.Showing()); });
  Run(s);
}

// A file that cannot be read leaves the map as it was, under its own name, so that saving it never
// writes over the file that was chosen.
TEST_F(RequesterTest, AMapThatCannotBeReadLeavesTheMapAndItsName) {
  std::ofstream(dir / "MAPS" / "bad.MAP", std::ios::binary) << std::string("\xE8\x03\x01\x01Broken", 10);
  std::string name;
  platform::Script s;
  // Taken by a script step before the requester opens, so the last check compares with the name
  // from before the failed load.
  Check(s, [&] { name = Editor().map.fileName; });
  OpenRequester(s);
  Click(s, kRowX, RowY(0));
  Click(s, kRowX, RowY(0));
  Check(s, [&] {
    // The requester still reports the file that was chosen; only the editor's map keeps its former
    // name.
    EXPECT_EQ(requester::ChosenFileName(), "bad.MAP");
    EXPECT_EQ(Editor().map.fileName, name);
  });
  Run(s);
  ASSERT_EQ(boxes.size(), 1u);  // the damaged-map message
}

TEST_F(RequesterTest, DownKeySelectsTheFirstButLeavesOkDisabledAndOtherKeysDoNothing) {
  WriteMaps(12);
  platform::Script s;
  OpenRequester(s);
  Key(s, 1);   // Escape
  Key(s, 28);  // Enter
  // With nothing selected, Down goes to row 0. Unlike a click on a row, it does not enable OK.
  Key(s, 80);
  Check(s, [] {
    ASSERT_NE(Requester(), nullptr);
    EXPECT_EQ(Requester()->Selection(), 0);
    EXPECT_FALSE(OkEnabled());
  });
  // Ten more steps lead from entry 0 to entry 10. A page starting at 0 ends at entry 9, so the
  // list scrolls by one and shows entries 1 to 10.
  for (int i = 0; i < 10; ++i) Key(s, 80);
  Check(s, [] {
    EXPECT_EQ(Requester()->Selection(), 10);
    EXPECT_EQ(Requester()->Top(), 1);  // the selection stays on the page
  });
  Key(s, 72);
  Check(s, [] { EXPECT_EQ(Requester()->Selection(), 9); });
  Click(s, kCancel[0], kCancel[1]);
  Run(s);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RequesterTest, TitlesTooWideForTheRowAreCutFromTheEnd) {
  WriteMap("w.MAP", "Short");
  platform::Script s;
  OpenRequester(s);
  Check(s, [] {
    EXPECT_EQ(static_cast<LabelWidget*>(RequesterWidget(4))->Text(), std::string("Short"));
    Font* font = Resources().GetFont("bigfont.fnt");
    const std::string wide(60, 'W');
    const std::string shown = requester::FitTitle(font, wide);
    EXPECT_LT(shown.size(), wide.size());
    EXPECT_LT(font->TextWidth(shown.c_str()), 208);
    // One more W would reach the limit of 208, so the title was cut no further than needed.
    EXPECT_GE(font->TextWidth((shown + "W").c_str()), 208);
    EXPECT_EQ(requester::FitTitle(font, "Short"), "Short");
    Resources().Release(font);
  });
  Click(s, kCancel[0], kCancel[1]);
  Run(s);
}

TEST_F(RequesterTest, DraggingTheKnobAndClickingTheTrackMoveTheTop) {
  WriteMaps(25);
  platform::Script s;
  OpenRequester(s);
  // The knob's top is at window y 56, screen y 96.
  s.push_back(Move(447, 100));
  // The button stays down through both moves, so they drag the knob. The second one goes far below
  // the track, where the top must stop at 25 - 10 = 15; letting go clears the pressed flag even
  // out there.
  s.push_back(ScriptStep::Pointer(447, 100, platform::PTR_LEFT_DOWN));
  s.push_back(Move(447, 180));
  s.push_back(Move(447, 400));  // past the end of the track
  s.push_back(ScriptStep::Pointer(447, 400, platform::PTR_LEFT_UP));
  Check(s, [] {
    EXPECT_EQ(Requester()->Top(), 15);
    EXPECT_EQ(Requester()->Knob()->flags & WF_PRESSED, 0);
  });
  Click(s, 447, 120);  // on the track above the knob: y' = 120 - 96 - 9 = 15
  // The step is 15700 / (25 - 9) = 981 per 100 rows, so 15 pixels give 1500 / 981 = 1.
  Check(s, [] { EXPECT_EQ(Requester()->Top(), 15 * 100 / (15700 / 16)); });
  Click(s, kCancel[0], kCancel[1]);
  Run(s);
}

}  // namespace

// The OK button's state is shown on the screen as it changes: dimmed when the requester opens,
// lit once a row is chosen.
TEST_F(RequesterTest, OkButtonIsShownAsItIsEnabledAndDisabled) {
  WriteMaps(2);
  // Compares what the backend last showed with what is drawn in the frame buffer, over the
  // button's rectangle. They differ if the button was redrawn but that part of the screen was not
  // presented.
  auto shownAsDrawn = [this] {
    const Widget* ok = RequesterWidget(ID_OK);
    for (int y = ok->ScreenY(); y < ok->ScreenY() + ok->height; ++y)
      for (int x = ok->ScreenX(); x < ok->ScreenX() + ok->width; ++x)
        if (backend.frame[static_cast<size_t>(y * 640 + x)] != gFrameBuffer->pixels[y * 640 + x])
          return false;
    return true;
  };
  platform::Script s;
  OpenRequester(s);
  Check(s, [&] {
    EXPECT_FALSE(OkEnabled());
    EXPECT_TRUE(shownAsDrawn());
  });
  Click(s, kRowX, RowY(0));
  Check(s, [&] {
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(shownAsDrawn());
  });
  Click(s, kCancel[0], kCancel[1]);
  Run(s);
}
