// Events during a drag: waiting pointer moves collapse into the last one, and whatever ends a run
// of moves comes next, in its turn.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/input/drag_events.h"
#include "base/input/input_manager.h"
#include "base/system.h"
#include "support/headless_harness.h"

namespace {

class DragEvents : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    sys::Get().input = std::make_unique<InputManager>();
    input().Open(-1);
  }
  InputManager& input() { return *sys::Get().input; }
  void Move(int x, int y) { input().PostMouseMessage(PointerNote::Move, x, y); }
  // What the drag sees, call by call, until the queue is empty.
  std::vector<Event> Drag() {
    std::vector<Event> seen;
    std::optional<Event> held;
    for (Event e = NextDragEvent(input(), held); e.type != EV_NONE; e = NextDragEvent(input(), held))
      seen.push_back(e);
    return seen;
  }
};

TEST_F(DragEvents, ARunOfMovesGivesItsLastAndTheButtonThatEndedItComesNext) {
  Move(10, 11);
  Move(20, 21);
  Move(30, 31);
  input().PostMouseMessage(PointerNote::LeftUp, 30, 31);
  Move(40, 41);
  Move(50, 51);
  const std::vector<Event> seen = Drag();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, EV_MOUSE_MOVE);
  EXPECT_EQ(seen[0].code, 30);
  EXPECT_EQ(seen[0].param, 31);
  EXPECT_EQ(seen[1].type, EV_LEFT_UP);
  EXPECT_EQ(seen[2].type, EV_MOUSE_MOVE);
  EXPECT_EQ(seen[2].code, 50);
  EXPECT_EQ(seen[2].param, 51);
}

TEST_F(DragEvents, AnEventThatIsNoMoveSwallowsNothingBehindIt) {
  input().PostKeyMessage(true, SC_F1);
  Move(5, 6);
  input().PostKeyMessage(true, SC_F4);
  const std::vector<Event> seen = Drag();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, EV_KEY_DOWN);
  EXPECT_EQ(seen[1].type, EV_MOUSE_MOVE);
  EXPECT_EQ(seen[1].code, 5);
  EXPECT_EQ(seen[2].type, EV_KEY_DOWN);
}

}  // namespace
