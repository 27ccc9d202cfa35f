// The mouse manager: the pointer built once from the cursor bitmap, the index rules, the colour
// switch, the position scaled to the frame buffer, and the system arrow back on closing.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace uitest;

// These tests drive the mouse manager that the fixture has opened, using a pointer bitmap with
// rows of 1, 2 and 200 and the rest 0. They read the result in two places: the manager's own 32 by
// 32 picture, and the backend's flag telling whether a pointer image was handed over. Neither
// exists until a cursor with a valid index is asked for, and Close takes the image back. Positions
// are tested apart from the picture.
class MouseTest : public UiTest {
 protected:
  MouseManager& mouse() { return *TheMouseManager(); }
  // The top byte is the opacity, so both are solid and a pixel of 0 is transparent.
  static constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
};

TEST_F(MouseTest, NegativeIndexChangesNothingAndEveryOtherShowsTheOnePointer) {
  mouse().SetMouseCursor(-1);
  EXPECT_FALSE(backend.hasPointerImage);
  EXPECT_TRUE(mouse().PointerPicture().empty());
  mouse().SetMouseCursor(0);
  ASSERT_TRUE(backend.hasPointerImage);
  // A copy, so that later pictures are compared with this one as it was.
  const std::vector<uint32_t> first = mouse().PointerPicture();
  for (int index : {1, 1000, 7}) {
    mouse().SetMouseCursor(index);
    EXPECT_EQ(mouse().PointerPicture(), first) << index;
  }
  EXPECT_EQ(mouse().LastIndex(), 7);
  mouse().SetMouseCursor(1000);
  EXPECT_EQ(mouse().LastIndex(), 7);  // 1000 repeats the last one asked for
  mouse().SetCursorSet("editor.mse", 2);
  EXPECT_EQ(mouse().PointerPicture(), first);
  EXPECT_EQ(mouse().LastIndex(), 2);
}

TEST_F(MouseTest, ColourSwitchDecidesWhichBytesAreWhite) {
  struct Case {
    int setting;
    uint32_t one, other;
  };
  for (Case c : {Case{1, kWhite, kBlack}, Case{0, kBlack, kWhite}}) {
    sys::Get().cursorColour = c.setting;
    // The pointer is built once per manager, so each setting needs a new one.
    sys::Get().mouse = std::make_unique<MouseManager>();
    mouse().Open(0);
    mouse().SetMouseCursor(0);
    const std::vector<uint32_t>& p = mouse().PointerPicture();
    ASSERT_EQ(p.size(), 1024u);
    // Pixels are found by row * 32 + column. Any column would do, as each row holds a single
    // value.
    EXPECT_EQ(p[0 * 32 + 5], c.one) << c.setting;     // byte 1
    EXPECT_EQ(p[1 * 32 + 5], c.other) << c.setting;   // byte 2
    EXPECT_EQ(p[2 * 32 + 5], c.other) << c.setting;   // byte 200
    EXPECT_EQ(p[3 * 32 + 5], 0u) << c.setting;        // byte 0: transparent
    mouse().Close();
  }
}

TEST_F(MouseTest, PointerMovesInsideTheMarginRefreshThePointer) {
  sys::Get().input->PostMouseMessage(PointerNote::Move, 2, 2);  // in the margin
  EXPECT_FALSE(backend.hasPointerImage);
  // No cursor was set by hand: the move alone makes the pointer appear.
  sys::Get().input->PostMouseMessage(PointerNote::Move, 100, 100);
  EXPECT_TRUE(backend.hasPointerImage);
}

TEST_F(MouseTest, PositionIsScaledToTheFrameBuffer) {
  sys::Get().clientWidth = 1280;
  sys::Get().clientHeight = 960;
  int x = 0, y = 0;
  // The client area is twice the buffer, and halves are dropped: 1279 * 640 / 1280 = 639.5 gives
  // 639, so the last client pixel stays inside the buffer.
  mouse().NoteClientPosition(1279, 959);
  mouse().GetMousePosition(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  Event move;
  move.type = EV_MOUSE_MOVE;
  move.code = 12;
  move.param = 34;
  // An event already carries buffer coordinates. Scaling them again would give 6 and 17.
  EXPECT_EQ(mouse().Main(move), 0);
  mouse().GetMousePosition(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

TEST_F(MouseTest, CloseGivesTheSystemArrowBack) {
  mouse().SetMouseCursor(0);
  ASSERT_TRUE(backend.hasPointerImage);
  EXPECT_NE(mouse().softCursor().picture, nullptr);
  // The fixture's TearDown closes the manager once more, so a second Close must do no harm.
  mouse().Close();
  EXPECT_FALSE(backend.hasPointerImage);
  EXPECT_EQ(mouse().softCursor().picture, nullptr);
  mouse().SetMouseCursor(0);  // closed: does nothing
  EXPECT_FALSE(backend.hasPointerImage);
}

TEST_F(MouseTest, ShortCursorEntryLeavesTheRestTransparent) {
  archive::Writer w;
  // Only the last two bytes are pixels, where a full picture needs 1024.
  w.Add("ADVMBW01.BMP", archive::Bytes{0, 0, 32, 0, 32, 0, 1, 1});
  // Filled with 1s, which would show as white if reading ran on past the short entry.
  w.Add("next.bin", archive::Bytes(2000, 1));
  archive::Bytes b = w.Build();
  // This must come before the first SetMouseCursor, which builds the picture from the entry.
  resources->OpenArchiveBytes(b.data(), b.size());
  mouse().SetMouseCursor(0);
  const std::vector<uint32_t>& p = mouse().PointerPicture();
  EXPECT_EQ(p[0], kWhite);
  EXPECT_EQ(p[2], 0u);  // not read from the entry after it
  EXPECT_EQ(p[1023], 0u);
}

}  // namespace
