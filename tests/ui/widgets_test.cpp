// Widgets: the common commands, pressing and releasing, buttons with hot keys, auto-release and
// help, labels, sprites, and what they draw.
#include <gtest/gtest.h>

#include "base/res/icon.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// Events are handed straight to a widget or its window, without a modal loop. The return value
// tells what became of an event: 0 means it was not used, 1 that a command was obeyed, and 2 that
// it was rewritten in place into a widget event with the widget's id in param. That is why the
// tests go on to inspect the same Event they passed in. A raw pointer event carries x in code and
// y in param, in screen coordinates. Drawing is checked by reading single pixels of the frame
// buffer after a redraw.
class WidgetTest : public UiTest {
 protected:
  Event Pointer(int16_t type, int x, int y) {
    Event e;
    e.type = type;
    e.code = static_cast<int16_t>(x);
    e.param = static_cast<int16_t>(y);
    return e;
  }
  Event Key(int16_t type, int scan) {
    Event e;
    e.type = type;
    e.code = static_cast<int16_t>(scan);
    return e;
  }
};

TEST_F(WidgetTest, DisabledButtonIgnoresALeftClickButAnswersHelpAndIsShaded) {
  auto w = FromLayout(100, 100, LayoutBytes(50, 50, 0).Button(10, 10, 40).End());
  // On the screen the button starts at (110, 110): the window's corner plus its own place. The
  // clicks at (115, 115) are inside it.
  Widget* b = w->first;
  b->flags |= WF_DISABLED;
  Event down = Pointer(EV_LEFT_DOWN, 115, 115);
  EXPECT_EQ(b->HandleEvent(down), 0);
  EXPECT_FALSE(b->flags & WF_PRESSED);
  Event right = Pointer(EV_RIGHT_DOWN, 115, 115);
  ASSERT_EQ(b->HandleEvent(right), 2);
  EXPECT_TRUE(IsWidgetEvent(right, WE_HELP));
  EXPECT_EQ(right.param, 40);
  EXPECT_EQ(right.modifiers, MOD_RIGHT_BUTTON);
  w->Redraw(false);
  EXPECT_EQ(Px(110, 110), ShadeTable[kNormalPx]);
  Event outside = Pointer(EV_RIGHT_DOWN, 131, 115);  // one pixel past the right edge
  EXPECT_EQ(b->HandleEvent(outside), 0);
}

TEST_F(WidgetTest, SetFlagsDisablesQuietlyOrRedrawsShadesAndPresentsAtOnce) {
  auto w = FromLayout(100, 100, LayoutBytes(50, 50, 0).Button(10, 10, 40).End());
  // A value that neither the sprite nor its shaded form is expected to leave, so any drawing
  // shows.
  FillScreen(3);
  int presents = backend.presentCount;
  // Without WF_PRESENT_ON_CHANGE the command only stores the flag. The pixel stays 3 and nothing
  // is presented.
  EXPECT_EQ(w->Send(WidgetEvent(WE_SET_FLAGS, 40, 0x1000)).type, EV_WIDGET);
  EXPECT_TRUE(w->first->flags & WF_DISABLED);
  EXPECT_EQ(Px(110, 110), 3);
  EXPECT_EQ(backend.presentCount, presents);

  // Cleared directly, without a command, so that the next command starts from an enabled button.
  w->first->flags &= ~WF_DISABLED;
  Event e = WidgetEvent(WE_SET_FLAGS, 40, WF_DISABLED | WF_PRESENT_ON_CHANGE);
  EXPECT_EQ(w->DispatchEvent(e), 1);
  EXPECT_EQ(Px(110, 110), ShadeTable[kNormalPx]);
  EXPECT_GT(backend.presentCount, presents);
  // That bit only asks for the redraw and is not kept in the widget's flags.
  EXPECT_FALSE(w->first->flags & WF_PRESENT_ON_CHANGE);

  // Clearing WF_DISABLED brings the normal sprite back although this command does not ask for a
  // present.
  Event clear = WidgetEvent(WE_CLEAR_FLAGS, 40, WF_DISABLED);
  w->DispatchEvent(clear);
  EXPECT_EQ(Px(110, 110), kNormalPx);
}

TEST_F(WidgetTest, ButtonPressAndReleaseDrawTheirSpritesAndReport) {
  auto w = FromLayout(0, 0, LayoutBytes(50, 50, 0).Button(0, 0, 41).Button(25, 0, 42, 1).End());
  Widget* closer = w->first;  // id 42, in front
  // The window's list runs against the layout: the entry written last comes first.
  Widget* plain = closer->next;
  Event down = Pointer(EV_LEFT_DOWN, 5, 5);
  ASSERT_EQ(w->DispatchEvent(down), 2);
  EXPECT_TRUE(IsWidgetEvent(down, WE_PRESSED));
  EXPECT_EQ(down.param, 41);
  EXPECT_EQ(Px(5, 5), kPressedPx);
  Event up = Pointer(EV_LEFT_UP, 45, 45);  // released anywhere: it was pressed
  ASSERT_EQ(plain->HandleEvent(up), 2);
  EXPECT_TRUE(IsWidgetEvent(up, WE_RELEASED));
  EXPECT_EQ(Px(5, 5), kNormalPx);
  // The first release cleared the pressed state, so another one, even over the button, means
  // nothing.
  Event again = Pointer(EV_LEFT_UP, 5, 5);
  EXPECT_EQ(plain->HandleEvent(again), 0);

  Event close = Pointer(EV_LEFT_DOWN, 30, 5);
  // Button 42 has its closing setting on, so the press itself becomes WE_CLOSE and no release is
  // awaited.
  ASSERT_EQ(w->DispatchEvent(close), 2);
  EXPECT_TRUE(IsWidgetEvent(close, WE_CLOSE));
  EXPECT_EQ(close.param, 42);
}

TEST_F(WidgetTest, HotKeyPressesAndAutoReleaseEndsThePressAfter60ms) {
  // Hot key 28 and style 0x1000, the one that lets the button go by itself.
  auto w = FromLayout(0, 0, LayoutBytes(50, 50, 0).Button(0, 0, 43, 0, 28, 0x1000).End());
  Widget* b = w->first;
  backend.SetTicks(1000);
  Event other = Key(EV_KEY_DOWN, 29);
  EXPECT_EQ(b->HandleEvent(other), 0);
  Event enter = Key(EV_KEY_DOWN, 28);
  ASSERT_EQ(b->HandleEvent(enter), 2);
  EXPECT_TRUE(IsWidgetEvent(enter, WE_PRESSED));
  backend.SetTicks(1059);
  // The time is looked at only when an event is handled, so even an empty event has to reach the
  // button for the press to end. At 1059 just 59 ms have passed.
  Event idle;
  EXPECT_EQ(b->HandleEvent(idle), 0);
  EXPECT_TRUE(b->flags & WF_PRESSED);
  backend.SetTicks(1060);
  ASSERT_EQ(b->HandleEvent(idle), 2);  // whatever the event, it becomes the release
  EXPECT_TRUE(IsWidgetEvent(idle, WE_RELEASED));
  EXPECT_EQ(idle.param, 43);
  EXPECT_FALSE(b->flags & WF_PRESSED);
}

TEST_F(WidgetTest, InactiveWidgetsIgnoreInputButObeyCommands) {
  auto w = FromLayout(0, 0, LayoutBytes(50, 50, 0).Button(0, 0, 44, 0, 28).End());
  Widget* b = w->first;
  b->flags &= ~WF_ACTIVE;
  // Taken by value, because HandleEvent needs an event it may rewrite and the list's elements are
  // const.
  for (Event e : {Pointer(EV_LEFT_DOWN, 5, 5), Pointer(EV_RIGHT_DOWN, 5, 5), Key(EV_KEY_DOWN, 28),
                  Pointer(EV_MOUSE_MOVE, 5, 5)})
    EXPECT_EQ(b->HandleEvent(e), 0) << e.type;
  // Commands must still get through, or an inactive widget could not be made active again this
  // way.
  Event set = WidgetEvent(WE_SET_FLAGS, 44, WF_ACTIVE);
  EXPECT_EQ(b->HandleEvent(set), 1);
  Event move = Pointer(EV_MOUSE_MOVE, 5, 5);
  ASSERT_EQ(b->HandleEvent(move), 2);
  EXPECT_TRUE(IsWidgetEvent(move, WE_HOVER));
}

TEST_F(WidgetTest, RightClickOnALabelMarksPressAndReleaseAPictureReleaseKeepsItsModifiers) {
  auto w = FromLayout(0, 0, LayoutBytes(100, 100, 0)
                                .Word(1).Words({0, 50, 40, 40, 51, 0x400, 9})
                                .Label(0, 0, 40, 20, "x", 50).End());
  // The label is the layout's last entry and so the first in the list, with the picture behind it.
  Widget* label = w->first;
  Widget* picture = label->next;
  Event down = Pointer(EV_RIGHT_DOWN, 5, 5);
  ASSERT_EQ(label->HandleEvent(down), 2);
  EXPECT_TRUE(IsWidgetEvent(down, WE_PRESSED));
  EXPECT_EQ(down.modifiers & MOD_RIGHT_BUTTON, MOD_RIGHT_BUTTON);
  // Outside the label, which still reports the release because it was pressed.
  Event up = Pointer(EV_RIGHT_UP, 90, 90);
  ASSERT_EQ(label->HandleEvent(up), 2);
  EXPECT_TRUE(IsWidgetEvent(up, WE_RELEASED));
  EXPECT_EQ(up.modifiers & MOD_RIGHT_BUTTON, MOD_RIGHT_BUTTON);

  Event pdown = Pointer(EV_RIGHT_DOWN, 5, 60);
  ASSERT_EQ(picture->HandleEvent(pdown), 2);
  EXPECT_EQ(pdown.modifiers & MOD_RIGHT_BUTTON, MOD_RIGHT_BUTTON);
  Event pup = Pointer(EV_RIGHT_UP, 5, 60);
  // A different modifier shows the contrast: the label adds MOD_RIGHT_BUTTON to its release, while
  // the picture passes on what came in.
  pup.modifiers = MOD_LEFT_SHIFT;
  ASSERT_EQ(picture->HandleEvent(pup), 2);
  EXPECT_TRUE(IsWidgetEvent(pup, WE_RELEASED));
  EXPECT_EQ(pup.modifiers, MOD_LEFT_SHIFT);
}

TEST_F(WidgetTest, LabelCopiesTextByStyleOrKeepsTheSendersText) {
  // Style 0x200 makes label 60 copy its text. Label 61, with style 0, keeps the pointer it is
  // sent.
  auto w = FromLayout(0, 0, LayoutBytes(100, 100, 0).Label(0, 0, 90, 20, "a", 60, 0x200)
                                .Label(0, 30, 90, 20, "b", 61, 0).End());
  auto* copying = static_cast<LabelWidget*>(w->FindWidget(60));
  auto* keeping = static_cast<LabelWidget*>(w->FindWidget(61));
  // Longer than the label's first text, so the copy cannot rely on the old length.
  std::string text = "a longer text than before";
  w->Send(WidgetTextEvent(WE_SET_TEXT, 60, text.c_str()));
  w->Send(WidgetTextEvent(WE_SET_TEXT, 61, text.c_str()));
  // Changes the sender's string in place. Only a label with its own copy still shows the old text.
  text[0] = 'X';
  EXPECT_STREQ(copying->Text(), "a longer text than before");
  // Compares addresses, not letters. A string sent to such a label must live as long as the label
  // uses it.
  EXPECT_EQ(keeping->Text(), text.c_str());
  w->Send(WidgetEvent(WE_SET_COLOUR, 60, 0x1234));
  // Only the low byte of the value is kept: 0x1234 becomes 0x34.
  EXPECT_EQ(copying->colour, 0x34);
  // Drawn wrapped in its rectangle: the first glyph's ink is at the label's corner.
  FillScreen(0);
  // The two numbers are the first and last id to draw, so label 61 is left out.
  w->Redraw(false, 60, 60);
  EXPECT_EQ(Px(0, 0), ColourMap[0x34]);
  EXPECT_EQ(Px(0, 30), 0);  // not in the id range
}

TEST_F(WidgetTest, SpriteWidgetFollowsFrameColourAndIconCommands) {

  auto w = CreateDynamicWindow(10, 10, 100, 100, 0);
  w->AddWidget(std::make_unique<SpriteWidget>(0, 0, 20, 10, "buttons.icn", 0, 0, 70, SPRITE_PLAIN, 0), -1);
  // Frame 1 is used because the fixture's frame 0 of this set is blank. The sprite is drawn in the
  // colour given last, 33, looked up in ColourMap.
  w->AddWidget(std::make_unique<SpriteWidget>(0, 20, 20, 10, "bigfont.icn", 1, 0, 71, SPRITE_IN_COLOUR, 33), -1);
  w->Redraw(false);
  EXPECT_EQ(Px(10, 10), kNormalPx);
  EXPECT_EQ(Px(10, 30), ColourMap[33]);
  w->Send(WidgetEvent(WE_SET_FRAME, 70, 1));
  w->Send(WidgetEvent(WE_SET_COLOUR, 71, 44));
  w->Redraw(false);
  EXPECT_EQ(Px(10, 10), kPressedPx);
  EXPECT_EQ(Px(10, 30), ColourMap[44]);
  auto* plain = static_cast<SpriteWidget*>(w->FindWidget(70));
  auto* coloured = static_cast<SpriteWidget*>(w->FindWidget(71));
  w->Send(WidgetTextEvent(WE_SET_ICON, 71, "buttons.icn"));
  EXPECT_EQ(coloured->icon, plain->icon);  // the cached set, now held twice
  // One count for each of the two widgets. Each must give its own back before the set can go.
  EXPECT_EQ(plain->icon->refCount, 2);
}

TEST_F(WidgetTest, HotAreaPresentsItsAreaAndShadeDarkens) {
  auto w = FromLayout(20, 20, LayoutBytes(100, 100, 0)
                                  .Word(32).Words({0, 0, 30, 30, 80, 0})
                                  .Word(64).Words({40, 0, 10, 10, 81, 0}).End());
  FillScreen(20);
  // A hot area draws nothing, so the pixel stays 20, but its rectangle is presented, starting at x
  // = 20.
  w->Redraw(false, 80, 80);
  EXPECT_EQ(backend.lastX, 20);
  EXPECT_EQ(Px(20, 20), 20);
  w->Redraw(false, 81, 81);
  // The shade starts at 20 + 40 = 60 and darkens what is already in the buffer, so the fill must
  // come first.
  EXPECT_EQ(Px(60, 20), ShadeTable[20]);
  Event move;
  move.type = EV_MOUSE_MOVE;
  move.code = 25;
  move.param = 25;
  // (25, 25) is inside the hot area, which answers with its id although nothing of it is visible.
  ASSERT_EQ(w->DispatchEvent(move), 2);
  EXPECT_TRUE(IsWidgetEvent(move, WE_HOVER));
  EXPECT_EQ(move.param, 80);
}

TEST_F(WidgetTest, WidgetsFarOffTheScreenDrawNothingOutsideIt) {
  // The first widget reaches x = 600 - 100 + 32000 = 32500, close to the 16-bit limit of 32767,
  // and the shade starts at 30600, wholly off the screen. Drawing must be clipped to 640 by 480,
  // or it would write outside the buffer.
  auto w = FromLayout(600, 470, LayoutBytes(30000, 30000, 2)
                                    .Word(1).Words({-100, -100, 32000, 32000, 1, 0x400, 5})
                                    .Word(64).Words({30000, 30000, 500, 500, 2, 0})
                                    .Word(1).Words({0, 0, 200, 200, 3, 0x800}).Name("pic.bmp").End());
  ASSERT_EQ(w->Open(1, true), 0);
  // The last pixel of the screen is pixel (39, 9) of the picture, which starts at (600, 470) and
  // lies over the background listed before it.
  EXPECT_EQ(Px(639, 479), kPicturePx);
  w->Close();
}

}  // namespace
