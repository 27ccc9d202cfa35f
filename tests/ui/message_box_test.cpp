// Message boxes: the layout chosen by the text's height, the default position, the buttons each
// type shows, help texts that close on a click, and the responder for unattended use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/message_box.h"
#include "base/ui/message_layout.h"
#include "core/text.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// The layout choice is tested by itself first, as a plain function of line count, type and wanted
// position. The tests on the fixture then run the real modal box: a script is handed to the
// backend before the call, because the call returns only once the box is answered. Steps made with
// Run look at the box while it is open, and the checks after the call read the stored results. The
// last two tests answer without a box, through a responder or through the fallback for a program
// without a screen.
TEST(MessageLayout, NumberHeightAndPositionByLineCount) {
  struct Case {
    int lines, type, number, height, y;
  };
  // Height follows from the number as number * 45 + 129, so layout 7 gives 7 * 45 + 129 = 444, and
  // there the box moves up from 28 to 18. Help texts can use layout 0 and take a smaller layout
  // for the same short text: 4 lines give 1 instead of 2.
  const Case cases[] = {
      {0, MSG_INFO, 1, 174, 28},    {3, MSG_QUESTION, 1, 174, 28}, {4, MSG_INFO, 2, 219, 28},
      {9, MSG_INFO, 3, 264, 28},    {12, MSG_INFO, 4, 309, 28},    {15, MSG_INFO, 5, 354, 28},
      {17, MSG_INFO, 6, 399, 28},   {18, MSG_INFO, 7, 444, 18},    {60, MSG_INFO, 7, 444, 18},
      {0, MSG_HELP, 0, 129, 28},    {3, MSG_HELP, 0, 129, 28},     {4, MSG_HELP, 1, 174, 28},
      {40, MSG_HELP, 7, 444, 18},
  };
  for (const Case& c : cases) {
    // A position of -1, -1 asks for the default place.
    msgbox::BoxLayout b = msgbox::ChooseLayout(c.lines, c.type, -1, -1);
    EXPECT_EQ(b.number, c.number) << c.lines << " lines, type " << c.type;
    EXPECT_EQ(b.height, c.height) << c.lines;
    EXPECT_EQ(b.x, 97);
    EXPECT_EQ(b.y, c.y) << c.lines;
  }
}

TEST(MessageLayout, GivenPositionIsKeptOnlyWhileTheBoxFits) {
  msgbox::BoxLayout fits = msgbox::ChooseLayout(0, MSG_INFO, 352, 304);  // 352 + 286 = 638
  EXPECT_EQ(fits.x, 352);
  EXPECT_EQ(fits.y, 304);  // 304 + 174 = 478
  // One pixel more on each axis, 353 + 286 = 639 and 305 + 174 = 479, and the box goes back to the
  // default place.
  msgbox::BoxLayout off = msgbox::ChooseLayout(0, MSG_INFO, 353, 305);
  EXPECT_EQ(off.x, 97);
  EXPECT_EQ(off.y, 28);
}

class MessageBoxTest : public UiTest {
 protected:
  // Button positions in the fixture layouts: Cancel, OK, Yes, No along the bottom row.
  static int ButtonX(int16_t id) {
    // These must agree with the x values MessageLayout gives its buttons in the fixture. Any other
    // id counts as No.
    switch (id) {
      case ID_CANCEL: return 20;
      case ID_OK: return 90;
      case ID_YES: return 160;
      default: return 230;
    }
  }
  // A click on a box of layout 1 at the default place (97, 28).
  static void Click(platform::Script& s, int16_t id) {
    // The button row lies at 1 * 45 + 100 in layout 1, and the last 5 lands inside the 20 by 10
    // button. OK is thus clicked at (192, 178).
    int x = 97 + ButtonX(id) + 5, y = 28 + 45 + 100 + 5;
    s.push_back(Down(x, y));
    s.push_back(Up(x, y));
  }
  bool ButtonShown(int16_t id) const {
    // Samples a pixel just inside the button's corner. A hidden button leaves the background
    // there, and a pressed one would show kPressedPx, so this holds only for buttons at rest.
    return Px(97 + ButtonX(id) + 2, 28 + 145 + 2) == kNormalPx;
  }
};

TEST_F(MessageBoxTest, QuestionAnsweredNoGivesIdNo) {
  platform::Script s;
  s.push_back(ScriptStep::Run([&] {
    EXPECT_TRUE(ButtonShown(ID_YES));
    EXPECT_TRUE(ButtonShown(ID_NO));
    EXPECT_FALSE(ButtonShown(ID_OK));
    EXPECT_FALSE(ButtonShown(ID_CANCEL));
  }));
  Click(s, ID_OK);  // hidden: clicking where it would be does nothing
  Click(s, ID_NO);
  backend.SetScript(s);
  EXPECT_FALSE(AskYesNo("Сохранить карту?"_cp));
  EXPECT_EQ(MessageResult(), ID_NO);
  EXPECT_EQ(ScreenResult(), ID_NO);
  // The box must have taken itself off the window stack before the call returned.
  EXPECT_EQ(screen().top, nullptr);
}

TEST_F(MessageBoxTest, EachTypeShowsItsButtons) {
  struct Case {
    int type;
    std::vector<int16_t> shown;
  };
  // The first id of each list is also the button clicked to end the box, so MSG_CONFIRM is
  // answered with Cancel.
  const Case cases[] = {{MSG_INFO, {ID_OK}},
                        {MSG_CONFIRM, {ID_CANCEL, ID_OK}},
                        {MSG_INFO2, {ID_OK}},
                        {MSG_NOTICE, {ID_CANCEL}}};
  for (const Case& c : cases) {
    platform::Script s;
    s.push_back(ScriptStep::Run([&] {
      for (int16_t id : {ID_CANCEL, ID_OK, ID_YES, ID_NO}) {
        bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
        EXPECT_EQ(ButtonShown(id), expected) << "type " << c.type << " button " << id;
      }
    }));
    Click(s, c.shown.front());
    backend.SetScript(s);
    ShowMessage("", c.type);
    EXPECT_EQ(MessageResult(), c.shown.front()) << c.type;
  }
}

// Three answers stand side by side at 23, 107 and 191 in the box, whatever the layout had.
TEST_F(MessageBoxTest, YesNoCancelShowsThreeButtonsInARow) {
  const int16_t order[3] = {ID_YES, ID_NO, ID_CANCEL};
  for (int answer = 0; answer < 3; ++answer) {
    platform::Script s;
    s.push_back(ScriptStep::Run([&] {
      for (int i = 0; i < 3; ++i) {
        const Widget* b = screen().top->FindWidget(order[i]);
        // A failed ASSERT leaves only this lambda. The script still goes on to the click, so the
        // box closes.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x, 23 + 84 * i);
        EXPECT_TRUE(b->flags & WF_VISIBLE);
      }
      EXPECT_FALSE(screen().top->FindWidget(ID_OK)->flags & WF_VISIBLE);
    }));
    // Click cannot be used here, since the row no longer stands where the layout put it. Cancel,
    // answer 2, is clicked at x = 97 + 23 + 168 + 5 = 293.
    const int x = 97 + 23 + 84 * answer + 5, y = 28 + 45 + 100 + 5;
    s.push_back(Down(x, y));
    s.push_back(Up(x, y));
    backend.SetScript(s);
    EXPECT_EQ(AskYesNoCancel("Сохранить?"_cp), order[answer]);
  }
}

TEST_F(MessageBoxTest, TheLargestBoxSitsHigherAndTheTextIsShown) {
  // 40 characters fill a line of 240 pixels; twenty such words need twenty lines.
  std::string text;
  // Twenty lines are past the 18 at which layout 7 begins.
  for (int i = 0; i < 20; ++i) text += std::string(39, 'a') + " ";
  platform::Script s;
  s.push_back(ScriptStep::Run([&] {
    EXPECT_EQ(screen().top->y, 18);
    EXPECT_EQ(screen().top->height, 444);
    EXPECT_STREQ(screen().top->name, "evntwin7.bin");
    // The label stands at (23, 20) in the box with colour 5, and the fixture's glyphs are solid,
    // so its corner is ink.
    EXPECT_EQ(Px(97 + 23, 18 + 20), ColourMap[5]);  // the first glyph of the text
  }));
  // The OK button of layout 7 is at y = 438, out of reach of Click, which assumes layout 1.
  int y = 18 + 7 * 45 + 100 + 5;
  s.push_back(Down(97 + 95, y));
  s.push_back(Up(97 + 95, y));
  backend.SetScript(s);
  ShowMessage(text.c_str(), MSG_INFO);
  EXPECT_EQ(MessageResult(), ID_OK);
}

TEST_F(MessageBoxTest, HelpTextIgnoresKeysAndARightPressClosingOnTheRelease) {
  // A value no button has, to show afterwards that nothing wrote to it.
  screen().result = 1234;
  bool shown = false;
  platform::Script s;
  s.push_back(ScriptStep::Run([&] {
    // Recorded because the stack is empty again after the call, which alone would not prove that a
    // box was open.
    shown = screen().top != nullptr;
    EXPECT_STREQ(screen().top->name, "evntwin0.bin");
  }));
  AddKey(s, 28);
  // (10, 10) lies outside the box at (97, 28): the click closes it from anywhere.
  s.push_back(RightDown(10, 10));
  s.push_back(ScriptStep::Run([&] { EXPECT_NE(screen().top, nullptr); }));
  s.push_back(RightUp(10, 10));
  backend.SetScript(s);
  ShowMessage("Справка"_cp, MSG_HELP);
  EXPECT_TRUE(shown);
  EXPECT_EQ(screen().top, nullptr);
  EXPECT_EQ(MessageResult(), 1234);  // a help text leaves the result alone
}

TEST_F(MessageBoxTest, ResponderAnswersInsteadOfTheScreen) {
  std::string asked;
  SetMessageResponder([&](const char* text, int type) {
    asked = text;
    return type == MSG_QUESTION ? ID_YES : ID_OK;
  });
  EXPECT_TRUE(AskYesNo("Вопрос"_cp));
  EXPECT_EQ(asked, "Вопрос"_cp);
  EXPECT_EQ(screen().top, nullptr);
  // The responder refers to the local string, so it must be removed before that goes out of scope.
  SetMessageResponder({});
}

TEST(MessageBoxUnattended, WithoutScreenOrResponderTheAnswerChangesNothing) {
  // This test has no fixture, so no screen manager is made, and no script could answer a waiting
  // box.
  harness::ScopedHeadless headless;
  EXPECT_FALSE(AskYesNo("Удалить?"_cp));
  ShowMessage("", MSG_CONFIRM);
  // The fallback is Cancel where the type offers it and OK where that is the only button.
  EXPECT_EQ(MessageResult(), ID_CANCEL);
  ShowMessage("", MSG_INFO);
  EXPECT_EQ(MessageResult(), ID_OK);
  EXPECT_EQ(AskYesNoCancel("Сохранить?"_cp), ID_CANCEL);
}

}  // namespace
