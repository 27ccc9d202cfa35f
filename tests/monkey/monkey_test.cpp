#include "monkey/monkey.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Describe(const monkey::Result& r) {
  std::ostringstream out;
  out << r.stats.steps << " steps (" << r.stats.skipped << " skipped), " << r.stats.sessions << " sessions, "
      << r.stats.boxes << " at a message box, " << r.stats.loads << " loads, " << r.stats.saves << " saves, "
      << r.stats.closes << " closeall, " << r.stats.roundTrips << " save checks, deepest stack "
      << r.stats.deepestStack << ", " << r.stats.windowsSeen.size() << " windows:";
  for (const std::string& w : r.stats.windowsSeen) out << " " << w;
  return out.str();
}

// A failure's shortest script, for the test's message.
std::string Shrunk(const monkey::Result& r) {
  const std::vector<std::string> script = monkey::Shrink(r.script, r.invariant, r.failedStep, 300);
  return monkey::FormatScript(script, r.invariant + ": " + r.what);
}

// The suite's run: a few thousand events, deep into the dialogs, with every check after every one.
TEST(Monkey, ShortRunKeepsEveryInvariant) {
  const monkey::Result r = monkey::RunRandom(19, 3000);
  ASSERT_FALSE(r.failed) << "step " << r.failedStep << ": " << r.invariant << ": " << r.what << "\n" << Shrunk(r);
  EXPECT_EQ(r.stats.steps, 3000u) << Describe(r);
  // It went deep: presses were mostly carried out, boxes were met and answered, maps were loaded
  // and saved, dialogs lay over the editing screen.
  EXPECT_LT(r.stats.skipped, r.stats.steps / 10) << Describe(r);
  EXPECT_GT(r.stats.boxes, 20u) << Describe(r);
  EXPECT_GT(r.stats.loads, 10u) << Describe(r);
  EXPECT_GT(r.stats.saves, 10u) << Describe(r);
  EXPECT_GE(r.stats.deepestStack, 2u) << Describe(r);
  EXPECT_GE(r.stats.windowsSeen.size(), 6u) << Describe(r);
  std::printf("%s\n", Describe(r).c_str());
}

TEST(Monkey, SameSeedSameRun) {
  const monkey::Result a = monkey::RunRandom(7, 150), b = monkey::RunRandom(7, 150), c = monkey::RunRandom(8, 150);
  ASSERT_FALSE(a.failed) << a.what;
  EXPECT_EQ(a.script, b.script);
  EXPECT_EQ(a.stats.skipped, b.stats.skipped);
  EXPECT_EQ(a.stats.roundTrips, b.stats.roundTrips);
  EXPECT_NE(a.script, c.script);
  // Its script replays the same way.
  const monkey::Result replayed = monkey::Replay(a.script);
  EXPECT_FALSE(replayed.failed) << replayed.what;
  EXPECT_EQ(replayed.stats.skipped, a.stats.skipped);
  EXPECT_EQ(replayed.stats.roundTrips, a.stats.roundTrips);
}

// The shortest scripts of the monkey's findings, each of which failed before its fix.
TEST(Monkey, ScriptsOfPastFindingsPass) {
  const std::vector<std::vector<std::string>> findings = {
      // The file requester disabled its OK button without showing it.
      {"press 107"},
      // Dragging the vertical thumb drew the horizontal bar over the status line's text, unshown.
      {"click 547 193", "press 102", "drag 516 227 465 231", "key shift+Left 6", "click 360 177", "press 102",
       "click 348 206", "press 13"},
      // The cell tool drew its frame on the tool panel for a cell the zoom took out of the view.
      {"press 105", "click 564 144", "press 113", "key ctrl+F1", "press 403", "press 30722", "click 300 119",
       "press 30722", "click 605 363", "wait 180"},
      // The raw cell window (a start with /D1, after a quit) stored sprite group 14, and the saved
      // map could not be read back.
      {"press 109", "press 30725", "press 105", "click 341 35", "press 701", "type \"12345\"", "drag 346 375 407 209"},
  };
  for (const std::vector<std::string>& script : findings) {
    const monkey::Result r = monkey::Replay(script);
    EXPECT_FALSE(r.failed) << script.front() << "...: " << r.invariant << ": " << r.what;
  }
}

// Steps that cannot be carried out are skipped, and the run goes on to the end.
TEST(Monkey, ReplaySkipsWhatCannotBeCarriedOut) {
  const monkey::Result r = monkey::Replay({
      "press 30722",  // no dialog is open
      "press 110",    // the map details
      "load RAND1",   // a dialog is in the way
      "save M1",      // the same
      "shot x.png",   // pictures are not taken
      "nonsense 1 2",
      "closeall",
      "load RAND1",
      "closeall",     // nothing to close
      "key F3",
  });
  ASSERT_FALSE(r.failed) << r.invariant << ": " << r.what;
  EXPECT_EQ(r.stats.steps, 10u);
  EXPECT_EQ(r.stats.skipped, 6u);
  EXPECT_EQ(r.stats.loads, 1u);
}

// The editor quits on the way (the quit button and Yes): it is started again for the rest.
TEST(Monkey, QuittingStartsTheEditorAgain) {
  const monkey::Result r = monkey::Replay({"press 109", "press 30725", "key F3", "press 109", "press 30725", "load RAND2"});
  ASSERT_FALSE(r.failed) << r.invariant << ": " << r.what;
  EXPECT_EQ(r.stats.sessions, 3u);
  EXPECT_EQ(r.stats.loads, 1u);
  EXPECT_EQ(r.stats.skipped, 0u);
}

// A failure is reported with the step after which it happened and shrinks to the steps it needs.
std::string FailsAfterTextThenTab(const std::vector<std::string>& steps) {
  bool typed = false;
  for (const std::string& s : steps) typed = typed || s == "type \"abc\"";
  return typed && steps.back() == "key Tab" ? "typed text and then Tab" : "";
}

TEST(Monkey, FailureShrinksToTheStepsItNeeds) {
  monkey::SetExtraCheck(FailsAfterTextThenTab);
  const std::vector<std::string> script = {
      "key F3", "click 100 100", "press 110", "type \"abc\"", "wait 50", "key Escape", "key Tab",
      "press 30721", "key Tab", "drag 10 10 200 200", "key Tab", "wait 10"};
  const monkey::Result r = monkey::Replay(script);
  ASSERT_TRUE(r.failed);
  EXPECT_EQ(r.invariant, "test");
  EXPECT_EQ(r.failedStep, 6u);
  const std::vector<std::string> shrunk = monkey::Shrink(r.script, r.invariant, r.failedStep);
  monkey::SetExtraCheck(nullptr);
  EXPECT_EQ(shrunk, (std::vector<std::string>{"type \"abc\"", "key Tab"}));
  EXPECT_EQ(monkey::ReadScript(monkey::FormatScript(shrunk, "test: typed text\nand then Tab")), shrunk);
}

// `make monkey EVENTS=N SEED=S [SCRIPT=FILE]`: a long run in a child process (so a crash leaves its
// script behind), then the shortest script that still fails, printed and written to
// monkey-failure.txt. Skipped unless MONKEY_EVENTS or MONKEY_SCRIPT is set.
TEST(MonkeyLong, Run) {
  const char* events = std::getenv("MONKEY_EVENTS");
  const char* scriptFile = std::getenv("MONKEY_SCRIPT");
  if ((!events || !*events) && (!scriptFile || !*scriptFile)) GTEST_SKIP() << "set MONKEY_EVENTS (make monkey)";
  const char* seedText = std::getenv("MONKEY_SEED");
  const uint64_t seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 10) : 1;
  const char* outText = std::getenv("MONKEY_OUT");
  const std::string out = outText && *outText ? outText : "monkey-failure.txt";

  std::vector<std::string> script;
  std::string invariant;
  const auto start = std::chrono::steady_clock::now();
  if (scriptFile && *scriptFile) {
    std::ifstream in(scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    script = monkey::ReadScript(text.str());
    invariant = monkey::ReplayInChild(script);
    std::printf("replayed %zu steps of %s: %s\n", script.size(), scriptFile, invariant.empty() ? "passed" : invariant.c_str());
  } else {
    const size_t n = std::strtoull(events, nullptr, 10);
    // A trace of the run's own: runs at once in one tree never write into each other's.
    const std::string trace = out + "." + std::to_string(getpid()) + ".trace";
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      monkey::SetStepWatchdog(300);
      const monkey::Result r = monkey::RunRandom(seed, n, trace);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("seed %llu: %s\n%.1f s, %.0f steps a second\n", static_cast<unsigned long long>(seed),
                  Describe(r).c_str(), seconds, static_cast<double>(r.stats.steps) / seconds);
      if (r.failed) std::printf("FAILED after step %zu: %s: %s\n", r.failedStep, r.invariant.c_str(), r.what.c_str());
      std::fflush(stdout);
      _exit(r.failed ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    script = monkey::ReadScript(text.str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::remove(trace.c_str());
      return;
    }
    invariant = monkey::ReplayInChild(script);
    if (invariant.empty()) {
      ADD_FAILURE() << "the run failed, but its script of " << script.size() << " steps (" << trace
                    << ") passes when replayed";
      return;
    }
  }
  if (invariant.empty()) return;
  const std::vector<std::string> shrunk = monkey::Shrink(script, invariant, script.size() - 1);
  const std::string text = monkey::FormatScript(
      shrunk, "monkey, seed " + std::to_string(seed) + ": fails \"" + invariant + "\" after these " +
                  std::to_string(shrunk.size()) + " steps\nreplay: make monkey SCRIPT=" + out);
  std::ofstream(out) << text;
  ADD_FAILURE() << "shortest failing script (" << out << "):\n" << text;
}

}  // namespace
