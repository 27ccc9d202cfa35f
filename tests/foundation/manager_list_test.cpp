// The manager list, the main loop and the nested loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/input/input_manager.h"
#include "base/manager.h"
#include "base/system.h"
#include "core/text.h"
#include "support/headless_harness.h"

namespace {

using Log = std::vector<std::string>;

// A manager whose Main is a test's function; it logs its Opens, Closes and the events it sees.
class Probe : public Manager {
 public:
  // The log is borrowed and must outlive the probe. With no function given, Main answers 0 and
  // leaves the event as it was.
  Probe(std::string tag, Log* log, std::function<int16_t(Event&)> main = {})
      : tag_(std::move(tag)), log_(log), main_(std::move(main)) {}
  // A refusal returns 1 before MarkOpen and before the log line, so it shows only in `opens`. The
  // counter rises on failed calls too.
  int16_t Open(int16_t orderValue) override {
    ++opens;
    if (failOpen) return 1;
    MarkOpen(KIND_EDITOR, orderValue, tag_.c_str());
    log_->push_back("open " + tag_);
    return 0;
  }
  void Close() override {
    active = 0;
    log_->push_back("close " + tag_);
  }
  int16_t Main(Event& e) override {
    // Idle events stay out of the log, since how many the loop hands out is not what the tests
    // compare. A key press with code 30 seen by "low" is logged as "low 1:30".
    if (e.type != EV_NONE) log_->push_back(tag_ + " " + std::to_string(e.type) + ":" + std::to_string(e.code));
    return main_ ? main_(e) : 0;
  }
  int opens = 0;
  bool failOpen = false;

 private:
  std::string tag_;
  Log* log_;
  std::function<int16_t(Event&)> main_;
};

// Dispatch order as the list's links give it, checked in both directions.
std::vector<Manager*> Walk(const ManagerList& list) {
  // Both vectors end up ordered from bottom to top: the walk down from `top` inserts each manager
  // at the front. A link mended on one side only therefore shows up as a difference.
  std::vector<Manager*> up, down;
  for (Manager* m = list.bottom; m; m = m->above) up.push_back(m);
  for (Manager* m = list.top; m; m = m->below) down.insert(down.begin(), m);
  EXPECT_EQ(up, down) << "above and below links disagree";
  return up;
}

// The loop takes its events from the input manager in the system record, so one has to be open
// there before a test can queue keys.
class ManagerListTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    sys::Get().input = std::make_unique<InputManager>();
    sys::Get().input->Open(-1);
  }
  // Queues a key press for the loop to hand out.
  void QueueKey(int scan) { sys::Get().input->PostKeyMessage(true, scan); }
  // Ends every loop after the script: the last step is a manager-independent safety net.
  Log log;
};

TEST_F(ManagerListTest, OrdersFollowInsertionRules) {
  struct Case {
    const char* name;
    std::vector<int16_t> orders;   // orders passed to AddManager, in sequence
    std::vector<int> dispatch;     // resulting dispatch sequence, as indexes into `orders`
    std::vector<int16_t> stored;   // order stored by each manager
  };
  // In the third case 5 comes first, 2 goes below it, 7 above it, and the second 2 lands above the
  // first 2 but below 5, giving 1, 3, 0, 2. An order of -1 takes the top manager's order plus one:
  // after 3 and 9 it is stored as 10.
  const Case cases[] = {
      {"defaults count up from 0", {-1, -1, -1}, {0, 1, 2}, {0, 1, 2}},
      {"equal orders keep arrival", {5, 5, 5}, {0, 1, 2}, {5, 5, 5}},
      {"lower order goes below", {5, 2, 7, 2}, {1, 3, 0, 2}, {5, 2, 7, 2}},
      {"default lands above the top", {3, 9, -1}, {0, 1, 2}, {3, 9, 10}},
      {"new bottom", {4, 1, 0}, {2, 1, 0}, {4, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerList list;
    // The list keeps plain pointers, so each probe is held on the heap: its address stays good
    // when the vector grows.
    std::vector<std::unique_ptr<Probe>> probes;
    for (size_t i = 0; i < c.orders.size(); ++i) {
      probes.push_back(std::make_unique<Probe>("m" + std::to_string(i), &log));
      ASSERT_EQ(AddManager(list, probes.back().get(), c.orders[i]), 0);
    }
    std::vector<Manager*> expected;
    for (int i : c.dispatch) expected.push_back(probes[i].get());
    EXPECT_EQ(Walk(list), expected);
    // Stored orders are compared in order of arrival, not of dispatch.
    for (size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i]->order, c.stored[i]);
  }
}

TEST_F(ManagerListTest, AddFailuresLeaveListUnchanged) {
  ManagerList list;
  Probe a("a", &log), bad("bad", &log);
  ASSERT_EQ(AddManager(list, &a), 0);
  bad.failOpen = true;
  // A null manager and one whose Open refuses give the same code, 3. Neither may touch the links
  // of the managers already in the list.
  EXPECT_EQ(AddManager(list, nullptr), 3);
  EXPECT_EQ(AddManager(list, &bad), 3);
  EXPECT_EQ(Walk(list), std::vector<Manager*>{&a});
  EXPECT_EQ(bad.above, nullptr);
  EXPECT_EQ(bad.below, nullptr);
}

TEST_F(ManagerListTest, ActiveManagerIsLinkedWithoutSecondOpen) {
  ManagerList first, second;
  Probe a("a", &log), b("b", &log);
  AddManager(first, &a, 4);
  AddManager(second, &b, -1);
  // `a` is already active, so neither Open nor the order of -1 reaches it. `b` was stored as 0 and
  // `a` keeps 4, which puts `a` on top. The links live in the manager itself, so from here on they
  // describe the second list.
  ASSERT_EQ(AddManager(second, &a, -1), 0);
  EXPECT_EQ(a.opens, 1);
  EXPECT_EQ(a.order, 4);  // the stored order stays as it was
  EXPECT_EQ(Walk(second), (std::vector<Manager*>{&b, &a}));
}

TEST_F(ManagerListTest, RemoveClosesAndUnlinksFromAnyPosition) {
  ManagerList list;
  Probe a("a", &log), b("b", &log), c("c", &log);
  // The removals below take the middle, then the top, then the sole manager left, so each way of
  // mending `top` and `bottom` is run once.
  for (Probe* p : {&a, &b, &c}) AddManager(list, p);
  EXPECT_EQ(RemoveManager(list, &b), &b);
  EXPECT_EQ(Walk(list), (std::vector<Manager*>{&a, &c}));
  RemoveManager(list, &c);
  EXPECT_EQ(list.top, &a);
  RemoveManager(list, &a);
  EXPECT_EQ(list.bottom, nullptr);
  EXPECT_EQ(list.top, nullptr);
  EXPECT_EQ(b.active, 0);
  EXPECT_EQ(b.above, nullptr);
  EXPECT_EQ(b.below, nullptr);
  EXPECT_EQ(RemoveManager(list, nullptr), nullptr);
  EXPECT_EQ(log, (Log{"open a", "open b", "open c", "close b", "close c", "close a"}));
}

TEST_F(ManagerListTest, EmptyListReturnsAtOnce) {
  ManagerList list;
  RunMainLoop(list);
  // The list is tested for being empty before the first pump. Otherwise the loop would wait for
  // events with nobody to receive them.
  EXPECT_EQ(backend.pumpCalls, 0);
}

// Ends the loop on the first key event it sees.
int16_t EndOnKey(Event& e) {
  if (e.type != EV_KEY_DOWN) return 0;
  // Returning 2 tells the loop that the event has been rewritten. A command it knows is carried
  // out by the loop itself; another event goes to the next manager in its new form.
  e.type = EV_COMMAND;
  e.code = CMD_END_LOOP;
  return 2;
}

TEST_F(ManagerListTest, ConsumedEventIsHiddenAndRewrittenEventPassesOn) {
  ManagerList list;
  // Key 32 is answered with 1 and stops here, so "high" never logs it. Key 30 becomes 31 and
  // returns 2, so "high" sees 31 and ends the loop.
  Probe low("low", &log, [](Event& e) -> int16_t {
    if (e.type == EV_KEY_DOWN && e.code == 30) {  // rewritten for the next manager
      e.code = 31;
      return 2;
    }
    return e.type == EV_KEY_DOWN && e.code == 32 ? 1 : 0;
  });
  Probe high("high", &log, EndOnKey);
  Probe asleep("asleep", &log);
  AddManager(list, &low);
  AddManager(list, &asleep);
  asleep.active = 0;  // linked, but never offered events
  AddManager(list, &high);
  backend.SetScript({platform::ScriptStep::Run([&] { QueueKey(32); }),
                     platform::ScriptStep::Run([&] { QueueKey(30); })});
  RunMainLoop(list);
  EXPECT_EQ(log, (Log{"open low", "open asleep", "open high", "low 1:32", "low 1:30", "high 1:31"}));
  EXPECT_EQ(list.result, 0u);
}

TEST_F(ManagerListTest, RemoveCommandClosesIssuerOnly) {
  ManagerList list;
  // Key 2 makes this manager ask for its own removal, and that pass ends there. Key 3 then finds
  // "above" alone in the list, and its EndOnKey lets the loop return.
  Probe quitter("quitter", &log, [](Event& e) -> int16_t {
    if (e.type != EV_KEY_DOWN) return 0;
    e.type = EV_COMMAND;
    e.code = CMD_REMOVE_MANAGER;
    return 2;
  });
  Probe above("above", &log, EndOnKey);
  AddManager(list, &quitter);
  AddManager(list, &above);
  backend.SetScript({platform::ScriptStep::Run([&] { QueueKey(2); }),
                     platform::ScriptStep::Run([&] { QueueKey(3); })});
  RunMainLoop(list);
  // The manager above did not see the event that removed the first one, but sees the next.
  EXPECT_EQ(log, (Log{"open quitter", "open above", "quitter 1:2", "close quitter", "above 1:3"}));
  EXPECT_EQ(Walk(list), std::vector<Manager*>{&above});
}

TEST_F(ManagerListTest, LoopEndsWhenLastManagerRemovesItself) {
  ManagerList list;
  // The event type is not checked, so the first event offered, even an idle one, triggers the
  // removal. That is why no key is queued.
  Probe only("only", &log, [](Event& e) -> int16_t {
    e.type = EV_COMMAND;
    e.code = CMD_REMOVE_MANAGER;
    return 2;
  });
  AddManager(list, &only);
  RunMainLoop(list);  // would never return if the empty list were not noticed
  EXPECT_EQ(list.bottom, nullptr);
  EXPECT_EQ(only.active, 0);
}

TEST_F(ManagerListTest, UnknownCommandPassesOn) {
  ManagerList list;
  Probe odd("odd", &log, [](Event& e) -> int16_t {
    if (e.type != EV_KEY_DOWN) return 0;
    e.type = EV_COMMAND;
    e.code = 99;
    return 2;
  });
  // Code 99 means nothing to the loop, so the event arrives here still as a command, logged with
  // type 16384. Changing the code alone is then enough to end the loop.
  Probe end("end", &log, [](Event& e) -> int16_t {
    if (e.type != EV_COMMAND) return 0;
    e.code = CMD_END_LOOP;
    return 2;
  });
  AddManager(list, &odd);
  AddManager(list, &end);
  backend.SetScript({platform::ScriptStep::Run([&] { QueueKey(5); })});
  RunMainLoop(list);
  EXPECT_EQ(log, (Log{"open odd", "open end", "odd 1:5", "end 16384:99"}));
}

class RunModalTest : public ManagerListTest {
 protected:
  void SetUp() override {
    ManagerListTest::SetUp();
    // RunModal takes the mouse and screen managers into its nested list, so they must be in the
    // system record as well as in the outer list.
    sys::Get().mouse = std::make_unique<Probe>("mouse", &log);
    sys::Get().screen = std::make_unique<Probe>("screen", &log);
    AddManager(outer, sys::Get().mouse.get());
    AddManager(outer, sys::Get().screen.get());
    AddManager(outer, &editor);
    AddManager(outer, &tool);
    // An arbitrary value that shows whether a nested loop overwrites the outer list's result. The
    // log is cleared next so that the set-up's opens do not appear in what the tests compare.
    outer.result = 77;
    log.clear();
  }
  ManagerList outer;
  Probe editor{"editor", &log}, tool{"tool", &log};
};

TEST_F(RunModalTest, ResultComesBackAndOuterListIsRestored) {
  // The mouse and screen managers have one pair of links each, which the nested list borrows. The
  // old values are kept here to prove that RunModal puts them back.
  std::vector<std::pair<Manager*, Manager*>> linksBefore;
  for (Manager* m : Walk(outer)) linksBefore.emplace_back(m->above, m->below);
  const ManagerList before = outer;

  Probe requester("requester", &log, [](Event& e) -> int16_t {
    if (e.type != EV_KEY_DOWN) return 0;
    e.type = EV_COMMAND;
    e.code = CMD_END_LOOP_RESULT;
    e.value = 0x17802;  // only the low half comes back
    return 2;
  });
  backend.SetScript({platform::ScriptStep::Run([&] { QueueKey(28); })});
  // The result is cut to 16 bits: 0x17802 loses its leading 1 and gives 0x7802. It is handed back
  // as the return value, while the outer list's own result stays 77.
  EXPECT_EQ(RunModal(outer, &requester), 0x7802);

  // Only the mouse and screen managers and the requester saw the key.
  EXPECT_EQ(log, (Log{"open requester", "mouse 1:28", "screen 1:28", "requester 1:28", "close requester"}));
  EXPECT_EQ(outer.bottom, before.bottom);
  EXPECT_EQ(outer.top, before.top);
  EXPECT_EQ(outer.current, before.current);
  EXPECT_EQ(outer.result, 77u);
  std::vector<Manager*> members = Walk(outer);
  ASSERT_EQ(members.size(), linksBefore.size());
  for (size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(members[i]->above, linksBefore[i].first);
    EXPECT_EQ(members[i]->below, linksBefore[i].second);
  }
  EXPECT_EQ(requester.above, nullptr);
  EXPECT_EQ(requester.below, nullptr);

  // Adding one more manager shows that the restored list still works: the newcomer lands above the
  // tool with the next order.
  Probe later("later", &log);
  AddManager(outer, &later);
  EXPECT_EQ(outer.top, &later);
  EXPECT_EQ(later.order, tool.order + 1);
}

TEST_F(RunModalTest, EndLoopWithoutResultGivesZero) {
  // EndOnKey sends the plain end command and sets no value, so there is no result to carry back.
  Probe dialog("dialog", &log, EndOnKey);
  backend.SetScript({platform::ScriptStep::Run([&] { QueueKey(1); })});
  EXPECT_EQ(RunModal(outer, &dialog), 0);
}

TEST_F(RunModalTest, ManagerThatCannotOpenEndsTheProgram) {
  Probe broken("broken", &log);
  broken.failOpen = true;
  // A manager that refuses to open does not come back as an error code from RunModal: the process
  // exits with 1 after one message. RunUntilExit catches that exit and gives its code.
  EXPECT_EQ(harness::RunUntilExit([&] { RunModal(outer, &broken); }), 1);
  ASSERT_EQ(backend.boxes.size(), 1u);
  EXPECT_EQ(backend.boxes[0].text, "Не могу добавить менеджера!"_cp);
}

}  // namespace
