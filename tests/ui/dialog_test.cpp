// Modal runs on scripted input: dialogs closed by their buttons, tracking buttons, and text entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/text.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

class DialogTest : public UiTest {
 protected:
  // A dialog at (100, 100): OK at (110, 110), Cancel at (140, 110), plus what `extra` adds.
  std::unique_ptr<Window> Dialog(const std::function<void(LayoutBytes&)>& extra = {}) {
    LayoutBytes l(200, 120, WIN_SAVE_BACKGROUND);
    l.Button(10, 10, ID_OK).Button(40, 10, ID_CANCEL);
    if (extra) extra(l);
    return FromLayout(100, 100, l.End());
  }
  // Clicks OK, which the recorder takes as the end of the run.
  static void ClickOk(platform::Script& s) {
    s.push_back(Down(115, 115));
    s.push_back(Up(115, 115));
  }
  std::string TextOf(Window& w, int16_t id) {
    Event e = w.Send(WidgetEvent(WE_GET_TEXT, id));
    return EventPointer(e) ? EventPointer(e) : "";
  }
  void Run(Window* w, Recorder& r) { RunDialog(w, std::ref(r), false); }
};

TEST_F(DialogTest, ButtonClosesTheDialogAndLeavesItsIdAsTheResult) {
  for (int i = 0; i < 640 * 480; ++i) gFrameBuffer->pixels[i] = static_cast<uint8_t>(i % 199);
  std::vector<uint8_t> before(gFrameBuffer->pixels, gFrameBuffer->pixels + 640 * 480);
  std::vector<bool> menu;
  SetMenuCommandsHook([&](bool on) { menu.push_back(on); });
  auto w = Dialog();
  platform::Script s;
  s.push_back(Down(145, 115));  // Cancel down, then released away from it: still its release
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(Px(145, 115), kPressedPx); }));
  s.push_back(Up(300, 300));
  backend.SetScript(s);
  Recorder r;
  Run(w.get(), r);
  SetMenuCommandsHook({});

  EXPECT_EQ(ScreenResult(), ID_CANCEL);
  EXPECT_TRUE(r.Saw(WE_PRESSED, ID_CANCEL));
  EXPECT_EQ(menu, (std::vector<bool>{false, true}));
  EXPECT_FALSE(screen().InStack(w.get()));
  EXPECT_EQ(w->WidgetCount(), 0);  // a window from a layout destroys its widgets on closing
  EXPECT_TRUE(std::equal(before.begin(), before.end(), gFrameBuffer->pixels));
}

TEST_F(DialogTest, CloseFlagButtonEndsTheRunWithoutAHandler) {
  auto w = Dialog([](LayoutBytes& l) { l.Button(70, 10, 77, 1); });
  backend.SetScript({Down(175, 115), Up(175, 115)});
  RunDialog(w.get(), nullptr, false);
  EXPECT_EQ(ScreenResult(), 77);
}

TEST_F(DialogTest, NestedRunsKeepTheMenuOffUntilTheOutermostEnds) {
  std::vector<bool> menu;
  SetMenuCommandsHook([&](bool on) { menu.push_back(on); });
  auto outer = Dialog();
  auto inner = FromLayout(300, 300, LayoutBytes(60, 40, 0).Button(0, 0, ID_OK).End());
  bool ranInner = false;
  RunDialog(outer.get(), [&](Event& e) -> int16_t {
    if (!ranInner) {
      ranInner = true;
      backend.AddSteps({Down(305, 305), Up(305, 305), Down(115, 115), Up(115, 115)});
      Recorder r;
      RunDialog(inner.get(), std::ref(r), false);
      EXPECT_EQ(menu, (std::vector<bool>{false}));
      EXPECT_EQ(ScreenResult(), ID_OK);
      EXPECT_TRUE(r.Saw(WE_RELEASED, ID_OK));
      return 1;
    }
    Recorder r;
    return r(e);
  }, false);
  SetMenuCommandsHook({});
  EXPECT_TRUE(ranInner);
  EXPECT_EQ(menu, (std::vector<bool>{false, true}));
}

TEST_F(DialogTest, RunWithoutAWindowEndsWhenTheHandlerCloses) {
  int passes = 0;
  RunDialog(nullptr, [&](Event& e) -> int16_t {
    if (++passes < 5) return 1;
    e = WidgetEvent(WE_CLOSE, 3);
    return 2;
  }, false);
  EXPECT_EQ(passes, 5);
  EXPECT_EQ(ScreenResult(), -1);  // the handler stores a result only when it wants one
}

TEST_F(DialogTest, TrackingButtonReleasedOutsideGivesNoCommand) {
  auto w = Dialog([](LayoutBytes& l) { l.Button(70, 10, 78, 0, -1, 0x2000); });
  platform::Script s;
  s.push_back(Down(175, 115));
  s.push_back(Move(250, 250));
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(Px(175, 115), kNormalPx); }));
  s.push_back(Move(176, 116));
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(Px(175, 115), kPressedPx); }));
  s.push_back(Move(250, 250));
  s.push_back(Up(250, 250));
  // Pressed again and released over it: this time it reports.
  s.push_back(Down(175, 115));
  s.push_back(Up(176, 116));
  ClickOk(s);
  backend.SetScript(s);
  Recorder r;
  Run(w.get(), r);
  int releases = 0;
  for (const Event& e : r.seen) {
    EXPECT_FALSE(IsWidgetEvent(e, WE_PRESSED) && e.param == 78);
    if (IsWidgetEvent(e, WE_RELEASED) && e.param == 78) ++releases;
  }
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(ScreenResult(), ID_OK);
}

// Each case clicks the field, types, and checks the text the field reports.
TEST_F(DialogTest, FieldEditingKeys) {
  struct Case {
    const char* what;
    int type;          // 256 starts empty, 514 keeps its text
    const char* initial;
    std::vector<int> scans;
    std::string expected;
  };
  const Case cases[] = {
      {"length limit", 256, "old", {2, 3, 4, 5, 6, 7, 28}, "1234"},
      {"escape gives back the old text", 256, "old", {2, 3, 1}, "old"},
      {"keeps its text and appends", 514, "ab", {2, 28}, "ab1"},
      {"keypad digits", 256, "", {0x47, 0x50, 0x52, 28}, "720"},
      {"left, delete and rub-out", 256, "", {2, 3, 4, 0x4B, 0x4B, 0x53, 14, 28}, "3"},
      {"right stops at the end", 514, "ab", {0x4D, 0x4D, 2, 28}, "ab1"},
      {"letters by the Russian layout", 256, "", {30, 28}, "ф"},
      // Keys of the cursor block come with the 0xE0 prefix; the number pad's keys of the same
      // codes come without it.
      {"home and end move the cursor", 514, "ab", {0xE047, 2, 0xE04F, 3, 28}, "1ab2"},
      {"cursor block keys and F-keys type nothing", 256, "",
       {0xE048, 0xE050, 0xE049, 0xE051, 0xE052, 60, 68, 87, 88, 2, 28}, "1"},
      {"the number pad types digits", 256, "", {0x48, 0x49, 0x51, 0x4F, 28}, "8931"},
      {"the cursor block's arrows and delete", 514, "ab", {0xE04B, 0xE04B, 0xE053, 0xE04D, 2, 28}, "b1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string initial = c.initial;
    auto w = Dialog([&](LayoutBytes& l) { l.Edit(c.type, 10, 40, 150, 12, 5, initial, 90); });
    platform::Script s;
    s.push_back(Down(120, 145));
    for (int scan : c.scans) AddKey(s, scan);
    s.push_back(ScriptStep::Run([&] { EXPECT_EQ(text::ToUtf8(TextOf(*w, 90)), c.expected); }));
    ClickOk(s);
    backend.SetScript(s);
    Recorder r;
    Run(w.get(), r);
    EXPECT_TRUE(r.Saw(WE_PRESSED, 90));
  }
}

TEST_F(DialogTest, TextBoxRefusesACharacterThatWouldNeedAnotherLine) {
  // 30 pixels hold five characters a line; two lines at most.
  auto w = Dialog([](LayoutBytes& l) { l.TextBox(10, 40, 30, 32, 50, 2, 91); });
  platform::Script s;
  s.push_back(Down(112, 142));
  for (int i = 0; i < 12; ++i) AddKey(s, 2 + i % 9);
  AddKey(s, 28);
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(TextOf(*w, 91), "1234567891"); }));
  ClickOk(s);
  backend.SetScript(s);
  Recorder r;
  Run(w.get(), r);
}

// Every kind of field writes its text from its rectangle's corner: no margin of its own (the frame
// its background draws lies outside the rectangle).
TEST_F(DialogTest, FieldTextStartsAtTheFieldsCorner) {
  for (int type : {256, 513, 514}) {
    auto w = Dialog([&](LayoutBytes& l) {
      if (type == 513) l.TextBox(10, 40, 60, 16, 20, 1, 94);
      else l.Edit(type, 10, 40, 60, 16, 20, "", 94);
    });
    w->Send(WidgetTextEvent(WE_SET_TEXT, 94, "ab"));
    FillScreen(0);
    w->Redraw(false, 94, 94);
    const uint8_t ink = ColourMap[5];
    EXPECT_EQ(Px(110, 140), ink) << "kind " << type;
    EXPECT_EQ(Px(120, 147), ink) << "kind " << type;  // the second glyph's last column and row
    EXPECT_NE(Px(121, 140), ink) << "kind " << type;
    EXPECT_NE(Px(110, 148), ink) << "kind " << type;
  }
}

TEST_F(DialogTest, FieldHelpAndCommands) {
  auto w = Dialog([](LayoutBytes& l) { l.Edit(514, 10, 40, 150, 16, 8, "abc", 92); });
  Widget* field = w->FindWidget(92);
  Event right;
  right.type = EV_RIGHT_DOWN;
  right.code = 115;
  right.param = 145;
  ASSERT_EQ(field->HandleEvent(right), 2);
  EXPECT_TRUE(IsWidgetEvent(right, WE_HELP));
  EXPECT_EQ(right.modifiers, MOD_RIGHT_BUTTON);

  std::string longer(40, 'z');
  w->Send(WidgetTextEvent(WE_SET_TEXT, 92, longer.c_str()));
  longer[0] = 'y';
  EXPECT_EQ(TextOf(*w, 92), std::string(40, 'z'));  // always copied, the buffer grows
  w->Send(WidgetEvent(WE_SET_MAX_LENGTH, 92, 60));
  EXPECT_EQ(static_cast<EditWidget*>(field)->maxLength, 60);
  // The scrolling line draws only what fits its width.
  FillScreen(0);
  w->Redraw(false, 92, 92);
  EXPECT_EQ(Px(256, 145), ColourMap[5]);  // the 25th character
  EXPECT_EQ(Px(261, 145), kFieldPx);      // where a 26th would start, only the background
}

}  // namespace

namespace {

TEST_F(DialogTest, ScrollingLineKeepsTheCursorInView) {
  // 30 pixels show five characters, the cursor mark among them.
  auto w = Dialog([](LayoutBytes& l) { l.Edit(514, 10, 40, 30, 16, 20, "", 93); });
  auto* field = static_cast<EditWidget*>(w->FindWidget(93));
  platform::Script s;
  s.push_back(Down(112, 145));
  for (int i = 0; i < 8; ++i) AddKey(s, 2 + i);
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(field->scroll, 4); }));
  // Back towards the start the view follows, showing as much as fits before the cursor.
  AddKey(s, 0x4B);
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(field->scroll, 3); }));
  for (int i = 0; i < 5; ++i) AddKey(s, 0x4B);
  s.push_back(ScriptStep::Run([&] { EXPECT_EQ(field->scroll, 0); }));
  AddKey(s, 28);
  s.push_back(ScriptStep::Run([&] {
    EXPECT_EQ(field->scroll, 0);
    EXPECT_EQ(TextOf(*w, 93), "12345678");
  }));
  ClickOk(s);
  backend.SetScript(s);
  Recorder r;
  Run(w.get(), r);
}

}  // namespace
