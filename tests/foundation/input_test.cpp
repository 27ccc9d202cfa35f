// The input manager: the ring queue, modifiers, pointer scaling and capture, the system keys and
// the character translation for text entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/input/input_manager.h"
#include "base/system.h"
#include "core/text.h"
#include "support/headless_harness.h"
#include "support/standin_manager.h"

namespace {

// Feeds raw key and pointer notifications to an input manager and checks the events that come out
// of its queue, along with the side effects: pointer capture, cursor refreshes and hook calls. The
// fixture installs the manager in the global system state and opens it, since its tests also set
// the client size, the hooks and the screen manager there. Notifications go in through the two
// Post methods and come back through GetEvent, oldest first. The KeyToChar tests need no fixture:
// they translate events built by hand or call the layout function directly.
class InputTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    sys::Get().input = std::make_unique<InputManager>();
    input().Open(-1);
  }
  InputManager& input() { return *sys::Get().input; }
  // Takes events until GetEvent returns EV_NONE, which marks an empty queue, so the queue is empty
  // afterwards.
  std::vector<Event> Drain() {
    std::vector<Event> out;
    for (Event e = input().GetEvent(); e.type != EV_NONE; e = input().GetEvent()) out.push_back(e);
    return out;
  }
};

TEST_F(InputTest, OpenRegistersTheManager) {
  EXPECT_EQ(input().kind, KIND_INPUT);
  EXPECT_EQ(input().order, -1);
  EXPECT_STREQ(input().name, "inputManager");
  EXPECT_EQ(input().active, 1);
}

// The 33 presses carry codes 2 to 34. The queue holds 31, so the two oldest, 2 and 3, are dropped
// and codes 4 to 34 remain.
TEST_F(InputTest, FullQueueKeepsTheLast31OldestFirst) {
  for (int i = 0; i < 33; ++i) input().PostKeyMessage(true, 2 + i);
  EXPECT_EQ(input().QueuedCount(), 31);
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 31u);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(got[i].code, 4 + i);
  const Event empty = input().GetEvent();
  EXPECT_EQ(empty.type, EV_NONE);
  EXPECT_EQ(empty.code, 0);
}

TEST_F(InputTest, FlushAndCloseEmptyTheQueue) {
  input().PostKeyMessage(true, 30);
  input().FlushEvents();
  EXPECT_EQ(input().GetEvent().type, EV_NONE);
  input().PostKeyMessage(true, 30);
  input().Close();
  EXPECT_EQ(input().GetEvent().type, EV_NONE);
  // Closed: notifications are left to the default handling and queue nothing.
  EXPECT_TRUE(input().PostKeyMessage(true, 30));
  // True means the notification was not consumed; an open manager returns false. A press on a
  // closed manager must not capture the pointer either, as no release would be handled to let it
  // go.
  EXPECT_TRUE(input().PostMouseMessage(PointerNote::LeftDown, 5, 5));
  EXPECT_FALSE(backend.captured);
}

TEST_F(InputTest, KeyEventsCarryScanCodeAndModifiers) {
  EXPECT_FALSE(input().PostKeyMessage(true, 42));     // left Shift
  input().PostKeyMessage(true, 30);                   // A
  input().PostKeyMessage(false, 42);
  input().PostKeyMessage(true, 0xE01D);               // right Ctrl: extended, same low byte
  input().PostKeyMessage(true, 0xE01C);               // Enter on the numeric pad
  input().PostKeyMessage(false, 0xE01D);
  input().PostKeyMessage(true, 56);
  input().PostKeyMessage(true, 54);
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 8u);
  struct Want {
    int16_t type, code;
    uint16_t modifiers;
  };
  // The modifiers are the state after the key itself is applied: pressing left Shift already shows
  // 2, releasing it shows 0. Extended codes keep their low byte, so 0xE01D becomes 29 and 0xE01C
  // becomes 28. In the last row left Alt (32) is still held when right Shift (1) goes down, giving
  // 33.
  const Want want[] = {{EV_KEY_DOWN, 42, 2}, {EV_KEY_DOWN, 30, 2}, {EV_KEY_UP, 42, 0},
                       {EV_KEY_DOWN, 29, 4}, {EV_KEY_DOWN, 28, 4}, {EV_KEY_UP, 29, 0},
                       {EV_KEY_DOWN, 56, 32}, {EV_KEY_DOWN, 54, 33}};
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].code, want[i].code);
    EXPECT_EQ(got[i].modifiers, want[i].modifiers);
    EXPECT_EQ(got[i].param, 0);
    EXPECT_EQ(got[i].extra, 0u);
    EXPECT_EQ(got[i].value, 0u);
  }
}

TEST_F(InputTest, PointerIsScaledToTheFrameBuffer) {
  struct Case {
    int clientW, clientH, x, y;
    int16_t code, param;
  };
  // The frame buffer is 640 by 480 and the fraction is cut towards zero. In an 800 by 600 window,
  // x 799 gives 799 * 640 / 800 = 639.2, hence 639. At 1280 wide, x -1 gives -0.5, hence 0 and not
  // -1.
  const Case cases[] = {
      {640, 480, 123, 45, 123, 45},
      {1280, 960, 640, 480, 320, 240},
      {800, 600, 799, 599, 639, 479},
      {240, 160, 1, 1, 2, 3},
      // With the button held the pointer may leave the window: positions left of or above it
      // stay there, at any scale, rather than turning up far to the right or below.
      {640, 480, -5, -7, -5, -7},
      {1280, 960, -1, 0, 0, 0},
      {1280, 960, -40, -60, -20, -30},
      {800, 600, 900, 700, 720, 560},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clientW) + "x" + std::to_string(c.clientH));
    sys::Get().clientWidth = c.clientW;
    sys::Get().clientHeight = c.clientH;
    EXPECT_FALSE(input().PostMouseMessage(PointerNote::Move, c.x, c.y));
    Event e = input().GetEvent();
    EXPECT_EQ(e.type, EV_MOUSE_MOVE);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.param, c.param);
  }
}

TEST_F(InputTest, ButtonsCaptureAndDoubleClicksArriveAsPresses) {
  input().PostMouseMessage(PointerNote::LeftDown, 10, 10);
  EXPECT_TRUE(backend.captured);
  input().PostMouseMessage(PointerNote::LeftUp, 10, 10);
  EXPECT_FALSE(backend.captured);
  // A double click must capture the pointer just as a plain press does, and it is queued as a
  // second press, so two quick clicks read as down, up, down, up.
  input().PostMouseMessage(PointerNote::LeftDouble, 10, 10);
  EXPECT_TRUE(backend.captured);
  input().PostMouseMessage(PointerNote::LeftUp, 10, 10);
  input().PostMouseMessage(PointerNote::RightDouble, 10, 10);
  input().PostMouseMessage(PointerNote::RightUp, 10, 10);
  EXPECT_FALSE(backend.captured);
  std::vector<int16_t> types;
  for (const Event& e : Drain()) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<int16_t>{EV_LEFT_DOWN, EV_LEFT_UP, EV_LEFT_DOWN, EV_LEFT_UP,
                                         EV_RIGHT_DOWN, EV_RIGHT_UP}));
}

TEST_F(InputTest, CursorIsRefreshedOnlyInsideTheMargin) {
  std::vector<int> refreshed;
  sys::Get().hooks.setMouseCursor = [&](int index) { refreshed.push_back(index); };
  input().PostMouseMessage(PointerNote::Move, 3, 100);    // on the margin
  input().PostMouseMessage(PointerNote::Move, 4, 4);      // just inside
  input().PostMouseMessage(PointerNote::Move, 635, 476);  // bottom margin
  input().PostMouseMessage(PointerNote::LeftDown, 100, 100);
  // Just the move to (4, 4) counts. The one at y 476 is 4 short of the height of 480 and so
  // already on the margin, and the button press refreshes nothing although it lies well inside.
  EXPECT_EQ(refreshed, std::vector<int>{1000});
}

TEST_F(InputTest, ZeroClientSizeEndsWithTheAssertion) {
  sys::Get().clientHeight = 0;
  EXPECT_EQ(harness::RunUntilExit([&] { input().PostMouseMessage(PointerNote::Move, 1, 1); }), 1);
  ASSERT_FALSE(backend.boxes.empty());
  // Searching from position 0 and expecting 0 tests for a prefix, so the line number that follows
  // may change freely.
  EXPECT_EQ(backend.boxes[0].text.rfind("Assert statement failed in module Base\\INPUTMGR, line ", 0), 0u);
}

TEST_F(InputTest, SystemKeysWorkWhileTheScreenManagerIsOpen) {
  std::vector<std::string> calls;
  sys::Hooks& h = sys::Get().hooks;
  // The hooks note the queue length at the moment they are called, which shows whether the key
  // event was already queued by then.
  h.screenshot = [&] { calls.push_back("shot " + std::to_string(input().QueuedCount())); };
  h.help = [&] { calls.push_back("help " + std::to_string(input().QueuedCount())); };
  h.toggleFullScreen = [&] { calls.push_back("f4 " + std::to_string(input().QueuedCount())); };

  // Presses all the keys before releasing the first, so in a pair such as 42 and 88 Shift is still
  // held when F12 arrives.
  auto press = [&](std::initializer_list<int> keys) {
    for (int k : keys) input().PostKeyMessage(true, k);
    for (int k : keys) input().PostKeyMessage(false, k);
  };
  press({88, 59, 62});  // no screen manager yet: nothing but the events
  EXPECT_TRUE(calls.empty());

  sys::Get().screen.reset(NewStandinScreenManager());
  sys::Get().screen->Open(1);
  // Throws away the six events of the first round, so the lengths noted by the hooks count from
  // zero.
  input().FlushEvents();
  press({88});          // F12 alone takes no screenshot
  press({42, 88});      // left Shift + F12
  press({54, 88});      // right Shift + F12
  press({59});
  press({62});
  // Each hook ran after its key event was queued; the key-up events make no calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"shot 4", "shot 8", "help 11", "f4 13"}));
  // Seven presses and seven releases, fewer than the 31 the queue holds, so none was dropped and
  // the lengths above are exact.
  EXPECT_EQ(input().QueuedCount(), 14);
}

TEST(KeyToChar, TranslatesWithShiftCtrlAndRussianLayout) {
  InputManager input;
  input.Open(-1);
  struct Case {
    int scan;
    uint16_t modifiers;
    int expected;
  };
  // Goes through unsigned char because Cyrillic letters lie above 127 in the code page and would
  // be negative as a signed char.
  auto cp = [](const char* s) { return static_cast<unsigned char>(s[0]); };
  // Ctrl switches the Russian layout off: scan code 30 gives the Cyrillic letter alone but a Latin
  // a with Ctrl. Function keys give their scan code in the high byte, with or without Shift: 59 is
  // 0x3B, hence 0x3B00. Keys without a character give 0.
  const Case cases[] = {
      {30, 0, cp("ф"_cp)},
      {30, MOD_LEFT_SHIFT, cp("Ф"_cp)},
      {30, MOD_RIGHT_SHIFT, cp("Ф"_cp)},
      {30, MOD_CTRL, 'a'},
      {30, MOD_CTRL | MOD_LEFT_SHIFT, 'A'},
      {2, MOD_LEFT_SHIFT, '!'},
      {11, 0, '0'},
      {11, MOD_LEFT_SHIFT, ')'},
      {59, 0, 0x3B00},
      {68, MOD_LEFT_SHIFT, 0x4400},
      {87, 0, 0x5700},
      {88, 0, 0x5800},
      {72, 0, 0},
      {0, 0, 0},
      {1, 0, 27},
      {14, 0, 127},
      {15, 0, 9},
      {28, 0, 10},
      {57, 0, ' '},
      {26, 0, cp("х"_cp)},
      {26, MOD_LEFT_SHIFT, cp("Х"_cp)},
      {27, MOD_CTRL, ']'},
      {39, 0, cp("ж"_cp)},
      {40, MOD_LEFT_SHIFT, cp("Э"_cp)},
      {51, 0, cp("б"_cp)},
      {52, MOD_LEFT_SHIFT, cp("Ю"_cp)},
      {53, 0, cp("ё"_cp)},
      {53, MOD_LEFT_SHIFT, cp("Ё"_cp)},
      {53, MOD_CTRL, '/'},
      {43, MOD_LEFT_SHIFT, '|'},
      {12, MOD_LEFT_SHIFT, '_'},
      {13, MOD_LEFT_SHIFT, '+'},
      {74, 0, '-'},
      {78, 0, '+'},
      {55, MOD_LEFT_SHIFT, '*'},
      {127, 0, 0},
      {200, 0, 0},  // no scan code beyond the table reads outside it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scan " + std::to_string(c.scan) + " mods " + std::to_string(c.modifiers));
    Event e;
    e.type = EV_KEY_DOWN;
    e.code = static_cast<int16_t>(c.scan);
    e.modifiers = c.modifiers;
    // Rewrites the event in place: its code goes in as a scan code and comes out as the character.
    input.KeyToChar(e);
    EXPECT_EQ(static_cast<uint16_t>(e.code), c.expected);
  }
}

// Pairs the 26 Latin letters with the Cyrillic ones on the same keys, position by position, so
// both strings must keep the same order and length. Q gives the same letter as q, in upper case.
// Cyrillic letters on punctuation keys, such as the one at scan code 26, are covered by the table
// in the test above.
TEST(KeyToChar, RussianLayoutCoversEveryLetter) {
  const std::string latin = "qwertyuiopasdfghjklzxcvbnm";
  const std::string russian = "йцукенгшщзфывапролдячсмить"_cp;
  for (size_t i = 0; i < latin.size(); ++i) {
    SCOPED_TRACE(latin.substr(i, 1));
    EXPECT_EQ(RussianLayout(static_cast<unsigned char>(latin[i])), static_cast<unsigned char>(russian[i]));
    // Upper-case letters map to the upper-case Cyrillic letter, 32 below in the code page.
    EXPECT_EQ(RussianLayout(static_cast<unsigned char>(latin[i] - 32)),
              static_cast<unsigned char>(russian[i]) - 32);
  }
  // Characters outside the layout, among them digits, blanks and control codes, must come back
  // unchanged.
  for (int same : {'1', '!', ' ', '\t', '-', '=', '\\', '|', '\x7f'})
    EXPECT_EQ(RussianLayout(static_cast<unsigned char>(same)), same);
}

}  // namespace
