// Windows: the widget list order, event dispatch, redrawing and its present rule, opening and
// closing with the saved screen, the window stack and the screen manager's dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using namespace uitest;

// Records what happens to it; takes the events whose type it is told to take.
class Probe : public Widget {
 public:
  Probe(std::vector<std::string>* log, const char* tag, int16_t widgetId, int16_t take = 0)
      : Widget(0, 0, 10, 10, widgetId, 0), log_(log), tag_(tag), take_(take) {}
  void Draw() override { log_->push_back(std::string("draw ") + tag_); }
  int16_t HandleEvent(Event& e) override {
    if (e.type == EV_WIDGET && e.code != WE_DRAW) log_->push_back(std::string("cmd ") + tag_);
    if (take_ && e.type == take_) {
      log_->push_back(std::string("took ") + tag_);
      return 1;
    }
    return CommonHandling(e);
  }

 private:
  std::vector<std::string>* log_;
  const char* tag_;
  int16_t take_;
};

class WindowTest : public UiTest {};

TEST_F(WindowTest, LaterWidgetOfEqualOrderStandsInFrontAndIsDrawnLast) {
  std::vector<std::string> log;
  auto w = CreateDynamicWindow(0, 0, 100, 100, 0);
  w->AddWidget(std::make_unique<Probe>(&log, "a", 1, EV_KEY_DOWN), 5);
  w->AddWidget(std::make_unique<Probe>(&log, "b", 2, EV_KEY_DOWN), 5);
  w->AddWidget(std::make_unique<Probe>(&log, "low", 3, EV_KEY_DOWN), 1);
  w->AddWidget(std::make_unique<Probe>(&log, "top", 4), -1);  // order 6, takes nothing
  EXPECT_EQ(w->first->order, 6);

  Event key;
  key.type = EV_KEY_DOWN;
  EXPECT_EQ(w->DispatchEvent(key), 1);
  w->Redraw(false);
  EXPECT_EQ(log, (std::vector<std::string>{"took b", "draw low", "draw a", "draw b", "draw top"}));
}

TEST_F(WindowTest, DispatchOnAnEmptyListOrUntakenEventGivesZero) {
  auto w = CreateDynamicWindow(0, 0, 10, 10, 0);
  Event e;
  e.type = EV_KEY_UP;
  EXPECT_EQ(w->DispatchEvent(e), 0);
  std::vector<std::string> log;
  Probe probe(&log, "a", 1);
  w->AttachWidget(&probe, -1);
  EXPECT_EQ(w->DispatchEvent(e), 0);
  w->RemoveWidget(&probe);
  EXPECT_EQ(w->first, nullptr);
  EXPECT_EQ(w->last, nullptr);
}

// Counts its own destruction.
class Counted : public Probe {
 public:
  Counted(std::vector<std::string>* log, int* gone) : Probe(log, "counted", 9), gone_(gone) {}
  ~Counted() override { ++*gone_; }

 private:
  int* gone_;
};

TEST_F(WindowTest, AWindowDestroysTheWidgetsGivenToItAndLeavesAttachedOnes) {
  std::vector<std::string> log;
  int gone = 0;
  {
    Counted attached(&log, &gone);
    {
      auto w = CreateDynamicWindow(0, 0, 100, 100, 0);
      w->AddWidget(std::make_unique<Counted>(&log, &gone), -1);
      w->AttachWidget(&attached, -1);
      EXPECT_EQ(w->WidgetCount(), 2);
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(attached.window, nullptr);
  }
  EXPECT_EQ(gone, 2);

  // Taken off, a given widget comes back to the caller; an attached one stays the caller's.
  gone = 0;
  auto w = CreateDynamicWindow(0, 0, 100, 100, 0);
  Counted attached(&log, &gone);
  Widget* given = w->AddWidget(std::make_unique<Counted>(&log, &gone), -1);
  w->AttachWidget(&attached, -1);
  std::unique_ptr<Widget> back = w->RemoveWidget(given);
  EXPECT_EQ(back.get(), given);
  EXPECT_EQ(w->RemoveWidget(&attached), nullptr);
  EXPECT_EQ(gone, 0);
  back.reset();
  EXPECT_EQ(gone, 1);
}

TEST_F(WindowTest, CommandsReachEveryWidgetSharingTheId) {
  std::vector<std::string> log;
  auto w = CreateDynamicWindow(0, 0, 100, 100, 0);
  w->AddWidget(std::make_unique<Probe>(&log, "a", 7), -1);
  w->AddWidget(std::make_unique<Probe>(&log, "other", 8), -1);
  w->AddWidget(std::make_unique<Probe>(&log, "b", 7), -1);
  Event e = WidgetEvent(WE_SET_FLAGS, 7, WF_DISABLED);
  EXPECT_EQ(w->DispatchEvent(e), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"cmd b", "draw b", "cmd a", "draw a"}));
  for (Widget* x = w->first; x; x = x->next)
    EXPECT_EQ((x->flags & WF_DISABLED) != 0, x->id == 7);
}

TEST_F(WindowTest, OnlyAPlainBaseWindowRedrawsWithoutPresenting) {
  struct Case {
    uint16_t flags;
    bool presents;
  };
  for (Case c : {Case{WIN_BASE, false}, Case{WIN_BASE | 0x8000, false}, Case{WIN_BASE | WIN_FROM_LAYOUT, true},
                 Case{0, true}}) {
    auto w = CreateDynamicWindow(10, 20, 30, 40, c.flags);
    int before = backend.presentCount;
    w->Redraw(true);
    EXPECT_EQ(backend.presentCount > before, c.presents) << std::hex << c.flags;
  }
}

TEST_F(WindowTest, ClosingRestoresTheScreenUnderTheWindowExactly) {
  for (int i = 0; i < 640 * 480; ++i) gFrameBuffer->pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  std::vector<uint8_t> before(gFrameBuffer->pixels, gFrameBuffer->pixels + 640 * 480);
  // Placed across the right edge, so the saved part is only what lies on the screen.
  auto w = FromLayout(600, 300, LayoutBytes(100, 80, WIN_SAVE_BACKGROUND)
                                    .Word(1).Words({0, 0, 100, 80, 1, 0x400, 40}).End());
  ASSERT_TRUE(w);
  ASSERT_EQ(w->Open(1, true), 0);
  EXPECT_EQ(Px(610, 310), ColourMap[40]);
  EXPECT_EQ(w->Open(1, true), 3);  // already open
  FillRect(gFrameBuffer, 590, 290, 50, 50, 17);  // drawing under and over it meanwhile
  w->Close();
  EXPECT_EQ(w->WidgetCount(), 0);
  for (int y = 300; y < 380; ++y)
    for (int x = 600; x < 640; ++x) ASSERT_EQ(Px(x, y), before[y * 640 + x]) << x << "," << y;
  EXPECT_EQ(Px(595, 295), 17);  // outside the window nothing is put back
}

TEST_F(WindowTest, StackOrdersByLevelAndKeepsOneBaseWindow) {
  auto base = CreateDefaultWindow();
  auto a = CreateDynamicWindow(0, 0, 10, 10, 0);
  auto b = CreateDynamicWindow(0, 0, 10, 10, 0);
  auto c = CreateDynamicWindow(0, 0, 10, 10, 0);
  screen().AddWindow(a.get(), 3, false);  // refused: nothing below it
  EXPECT_FALSE(screen().InStack(a.get()));
  screen().AddWindow(base.get(), 5, false);  // a base window always goes to level 0
  EXPECT_EQ(base->level, 0);
  screen().AddWindow(c.get(), 0, false);  // a second level 0 is refused
  EXPECT_FALSE(screen().InStack(c.get()));
  screen().AddWindow(a.get(), -1, false);
  screen().AddWindow(b.get(), -1, false);
  screen().AddWindow(c.get(), 1, false);  // beside a, above it as the later one
  EXPECT_EQ(a->level, 1);
  EXPECT_EQ(b->level, 2);
  std::vector<Window*> order;
  for (Window* w = screen().top; w; w = w->below) order.push_back(w);
  EXPECT_EQ(order, (std::vector<Window*>{b.get(), c.get(), a.get(), base.get()}));
  EXPECT_EQ(screen().focus, c.get());
  EXPECT_EQ(screen().previousFocus, b.get());

  screen().RemoveWindow(c.get());
  EXPECT_EQ(screen().focus, b.get());
  screen().RemoveWindow(b.get());  // it was the previous focus: the top takes the focus
  EXPECT_EQ(screen().focus, a.get());
  EXPECT_FALSE(b->IsOpen());
}

TEST_F(WindowTest, ScreenManagerOffersEventsFromTheTopWindow) {
  Event e;
  e.type = EV_KEY_DOWN;
  EXPECT_EQ(screen().Main(e), 0);  // empty stack

  std::vector<std::string> log;
  auto base = CreateDefaultWindow();
  auto dialog = CreateDynamicWindow(0, 0, 10, 10, 0);
  base->AttachWidget(new Probe(&log, "base", 1, EV_KEY_DOWN), -1);
  dialog->AttachWidget(new Probe(&log, "dialog", 2, EV_KEY_DOWN), -1);
  screen().AddWindow(base.get(), -1, false);
  screen().AddWindow(dialog.get(), -1, false);
  EXPECT_EQ(screen().Main(e), 1);
  EXPECT_EQ(log.back(), "took dialog");
  // Closing a window leaves the widgets attached to it to their owner.
  Widget* kept = dialog->first;
  Widget* keptBase = base->first;
  screen().RemoveWindow(dialog.get());
  EXPECT_EQ(dialog->first, nullptr);
  delete kept;
  screen().RemoveWindow(base.get());
  delete keptBase;
}

TEST_F(WindowTest, DestroyingAShownWindowTakesItOffTheStack) {
  auto base = CreateDefaultWindow();
  screen().AddWindow(base.get(), -1, false);
  auto w = FromLayout(10, 10, LayoutBytes(50, 50, 0).Button(0, 0, 5).End());
  screen().AddWindow(w.get(), -1, true);
  ASSERT_TRUE(screen().InStack(w.get()));
  w.reset();
  EXPECT_EQ(screen().top, base.get());
  screen().RemoveWindow(base.get());
}

}  // namespace
