// The English interface through the whole editor: a walk through its screens and dialogs, and a
// random run of the monkey, in English draw nothing outside ASCII and every wrapped text fits its
// box; in Russian, the English of every text drawn fits that text's box, and switching to English
// and back after any step leaves the screen as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/frame_buffer.h"
#include "base/res/font.h"
#include "base/ui/screen_manager.h"
#include "core/language.h"
#include "core/text.h"
#include "editor/interface_language.h"
#include "editor/main_window.h"
#include "monkey/monkey.h"

namespace {

// Every screen and dialog, and the boxes they lead to. Steps that cannot be carried out (a widget
// that is not there) are skipped, so the walk goes on whatever one of them met.
const std::vector<std::string> kWalk = {
    // The help texts of the editing screen's areas and buttons (a help text closes on a click).
    "rpress 9", "click 300 300", "rpress 39", "click 300 300", "rpress 14", "click 300 300",
    "rpress 101", "click 300 300", "rpress 102", "click 300 300", "rpress 103", "click 300 300",
    "rpress 104", "click 300 300", "rpress 105", "click 300 300", "rpress 106", "click 300 300",
    "rpress 107", "click 300 300", "rpress 108", "click 300 300", "rpress 109", "click 300 300",
    "rpress 110", "click 300 300", "rpress 111", "click 300 300", "rpress 113", "click 300 300",
    // The terrain tool, its palette's help and a stroke; the map saved, through its problems.
    "press 103", "rpress 51", "click 300 300", "rpress 53", "click 300 300", "rpress 54", "click 300 300",
    "rpress 56", "click 300 300", "press 52", "drag 60 60 380 400", "move 200 200", "save WALK",
    "press 30725", "press 30725", "press 30725", "press 30722",
    // The objects: pages, the picker with the names under the pointer, an object placed.
    "press 104", "rpress 39", "click 300 300", "press 40", "press 40", "click 550 260", "move 100 100",
    "move 300 200", "move 500 400", "click 100 100", "click 200 200", "rclick 550 260", "click 300 300",
    "press 40", "press 40", "press 40", "press 40", "press 40", "click 550 260", "move 40 30",
    "click 40 30", "click 160 160", "press 40", "click 550 260", "click 40 30", "click 300 160",
    "click 550 260", "click 449 186", "click 300 340",
    "press 40", "press 40", "press 40", "click 550 260", "click 40 30", "click 200 300",
    // The cell tool on what was placed (the castle's gate, customised), and on grass.
    "press 105", "click 192 160", "click 47 67", "closeall", "click 160 160", "closeall", "click 300 160",
    "closeall", "click 200 300", "closeall",
    "click 168 168", "closeall", "click 300 340", "closeall", "click 100 400", "press 30722",
    // The eraser, its options and their help.
    "press 106", "rpress 112", "click 300 300", "press 112", "press 30721",
    // The map details, the random map settings, the file requester.
    "press 110", "type \"Walk\"", "press 30721", "press 113", "press 30726", "press 30721", "press 107",
    "press 30726", "press 30722", "press 30721",
    // The new map and quit questions.
    "press 111", "press 30726", "press 30726", "press 109", "press 30726", "press 30726",
    // A damaged map, an old one, a random one with its towns, castles and monsters.
    "load BROKEN", "press 30722", "load OLDFMT", "press 30722", "press 30722", "load RAND1", "press 105",
    "click 100 100", "closeall", "click 200 150", "closeall", "click 300 300", "closeall", "click 400 400",
    "closeall", "press 102", "click 120 80", "closeall", "click 250 320", "closeall",
    // A random map made and kept.
    "press 113", "press 30726", "press 30722", "wait 3000", "press 30722", "closeall",
    // The changed map's question as the editor quits.
    "press 103", "press 52", "drag 40 40 100 100", "press 109", "press 30721", "press 109", "press 30726",
    "press 30725",
};

struct Seen {
  std::string problem;  // the first fault met, empty while none
};
Seen gSeen;

void Note(const std::string& problem) {
  if (gSeen.problem.empty()) gSeen.problem = problem;
}

// Whether a text drawn wrapped into a box of that size shows whole: every line within the box's
// height and no word broken for being wider than the box.
bool Fits(const Font& font, const char* text, int width, int height) {
  if (font.CountLines(text, width) * font.lineHeight > height) return false;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\n' || *p == 0) {
      if (!word.empty() && font.TextWidth(word.c_str()) - 1 > width) return false;
      word.clear();
      if (*p == 0) return true;
    } else {
      word += *p;
    }
  }
}

bool Ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Whether a text shows a program text of the catalogue untranslated: it is one, or begins with one.
bool ShowsRussianOfTheProgram(std::string_view text) {
  for (size_t n = text.size(); n >= 4; --n)
    if (!Ascii(text.substr(0, n)) && lang::Lookup(text.substr(0, n))) return true;
  return false;
}

// The walk types and names nothing but ASCII, so anything else drawn is a fault; the random run
// types Cyrillic into the map's fields, which is the map's, so there only a program text of the
// catalogue drawn untranslated is.
bool gStrict = true;

void WatchEnglishTexts() {
  SetTextDrawnHook([](const Font& font, const char* text, int width, int height) {
    if (!lang::English()) return;
    if (!Ascii(text) && (gStrict || ShowsRussianOfTheProgram(text))) {
      Note("drawn in English: \"" + text::ToUtf8(text) + "\"");
      return;
    }
    if (width >= 0 && !Fits(font, text, width, height))
      Note("does not fit its " + std::to_string(width) + " x " + std::to_string(height) + " box: \"" +
           text::ToUtf8(text) + "\"");
  });
}

// A run that chose Russian from the menu may go on showing what it made in Russian (a map's
// name), which is the map's and not the interface's.
std::string EnglishCheck(const std::vector<std::string>& steps) {
  for (const std::string& s : steps)
    if (s == "menu " + std::to_string(CMD_LANGUAGE_RUSSIAN)) return {};
  return gSeen.problem;
}

// In Russian: the English of every text drawn, measured with the same font in the same box.
void MeasureEnglishInRussianFields() {
  SetTextDrawnHook([](const Font& font, const char* text, int width, int height) {
    if (lang::English() || width < 0) return;
    const char* english = lang::Lookup(text);
    if (english && !Fits(font, english, width, height))
      Note("the English of \"" + text::ToUtf8(text) + "\" does not fit its " + std::to_string(width) + " x " +
           std::to_string(height) + " box: \"" + english + "\"");
  });
}

std::vector<uint8_t> Screen() {
  const ScreenManager* s = TheScreenManager();
  if (!s || !s->frameBuffer || !s->frameBuffer->pixels) return {};
  const Bitmap& b = *s->frameBuffer;
  return {b.pixels, b.pixels + static_cast<size_t>(b.width) * b.height};
}

// After each step in Russian: to English and back through the menu, and the same screen again.
std::string SwitchBackCheck(const std::vector<std::string>& steps) {
  if (!gSeen.problem.empty()) return gSeen.problem;
  if (lang::English()) return {};
  const std::vector<uint8_t> before = Screen();
  if (before.empty()) return {};
  MainWindowProc({platform::Msg::MenuCommand, CMD_LANGUAGE_ENGLISH});
  if (!lang::English()) return "the language menu did not switch to English";
  MainWindowProc({platform::Msg::MenuCommand, CMD_LANGUAGE_RUSSIAN});
  const std::vector<uint8_t> after = Screen();
  if (after == before) return {};
  int left = 640, top = 480, right = -1, bottom = -1;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i] != after[i]) {
      const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  return "the Russian screen differs after English and back in " + std::to_string(left) + "," +
         std::to_string(top) + " .. " + std::to_string(right) + "," + std::to_string(bottom) +
         ", after \"" + (steps.empty() ? "" : steps.back()) + "\"";
}

std::string Failure(const monkey::Result& r) {
  if (!r.failed) return {};
  return "step " + std::to_string(r.failedStep) + " (" +
         (r.failedStep < r.script.size() ? r.script[r.failedStep] : std::string()) + "): " + r.invariant +
         ": " + r.what;
}

class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(interface_language::LoadBuiltInCatalogue());
    gSeen = {};
    gStrict = true;
  }
  void TearDown() override {
    monkey::SetExtraCheck(nullptr);
    SetTextDrawnHook({});
    lang::Set(lang::Language::kRussian);
  }
};

TEST_F(Language, EnglishDrawsOnlyAsciiAndEveryTextFits) {
  lang::Set(lang::Language::kEnglish);
  WatchEnglishTexts();
  monkey::SetExtraCheck(EnglishCheck);
  const monkey::Result walk = monkey::Replay(kWalk);
  EXPECT_FALSE(walk.failed) << Failure(walk);
  EXPECT_LT(walk.stats.skipped, walk.stats.steps / 4) << walk.stats.skipped << " of " << walk.stats.steps;
  std::string windows;
  for (const std::string& w : walk.stats.windowsSeen) windows += " " + w;
  EXPECT_GE(walk.stats.windowsSeen.size(), 8u) << windows;
  gStrict = false;
  const monkey::Result random = monkey::RunRandom(23, 1200);
  EXPECT_FALSE(random.failed) << Failure(random);
}

TEST_F(Language, RussianScreensAreTheSameAfterEnglishAndBackAndTheirEnglishFits) {
  MeasureEnglishInRussianFields();
  monkey::SetExtraCheck(SwitchBackCheck);
  const monkey::Result walk = monkey::Replay(kWalk);
  EXPECT_FALSE(walk.failed) << Failure(walk);
  const monkey::Result random = monkey::RunRandom(29, 400);
  EXPECT_FALSE(random.failed) << Failure(random);
}

}  // namespace
