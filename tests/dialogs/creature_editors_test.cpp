// The monster and hero editors over objects placed on a fixture map.
#include <gtest/gtest.h>

#include "core/text.h"
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

// The range includes 0, which leaves the number to the computer, so a typed 0 is a valid answer
// and must not bring up this message.
const char* const kCountMessage = "Должно быть между 0 и 127.  (0 позволяет компьютеру определить число случайно.)"_cp;

// The helpers here only add steps to the script; nothing is clicked or checked until Run plays
// them in order. Anything that reads the map therefore has to sit inside a Check.
class MonsterEditor : public DialogTest {
 protected:
  // A monster group at (5, 6), opened in the editor.
  void OpenMonster(Script& s, uint8_t count) {
    // Captured by value, since the step runs after this function has returned.
    Check(s, [count] {
      FillLand(Map());
      ASSERT_EQ(PlaceObject(Map(), RecOfType(0x9A), 5, 6), PlaceResult::kPlaced);
      ASSERT_EQ(Map().CellAt(5, 6).primaryType, 0x9A);
      // For a monster, recordIndex holds the count itself. For a hero it picks an entry in
      // Map().records.
      Map().CellAt(5, 6).recordIndex = count;
      // Comes after the setup edits, so that a later look at Map().changed tells what the editor
      // did.
      AsLoaded();
    });
    SelectCellTool(s);
    Click(s, CellX(5), CellY(6));
    // A failed ASSERT leaves only this lambda; the steps after it still run.
    Check(s, [] { ASSERT_EQ(TopName(), "monedit.bin"); });
  }
  static void TypeCount(Script& s, const char* keys) { TypeInto(s, 136, 150, 48, 18, keys); }
  static void Ok(Script& s) { ClickControl(s, 80, 190, 72, 26); }
  static void Cancel(Script& s) { ClickControl(s, 168, 190, 72, 26); }
};

TEST_F(MonsterEditor, CountsOutsideTheRangeAreClampedWithTheMessage) {
  const struct {
    const char* typed;
    int stored;
    bool complains;
  } cases[] = {{"200", 127, true}, {"-3", 0, true}, {"127", 127, false}, {"0", 0, false}, {"45", 45, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The boxes pile up over the whole test, so each case starts with an empty list.
    boxes.clear();
    Script s;
    OpenMonster(s, 9);
    Check(s, [] { EXPECT_EQ(Text(522), "9"); });
    TypeCount(s, c.typed);
    // The field shows the clamped value before OK is clicked: 200 has become 127 and -3 has become
    // 0.
    Check(s, [&] { EXPECT_EQ(Text(522), std::to_string(c.stored)); });
    Ok(s);
    Check(s, [&] {
      EXPECT_EQ(Map().CellAt(5, 6).recordIndex, c.stored);
      // Every case stores something other than the 9 it started with, so the map really differs.
      EXPECT_TRUE(Map().changed);
    });
    Run(s);
    EXPECT_EQ(BoxTexts(), c.complains ? std::vector<std::string>{kCountMessage} : std::vector<std::string>{});
  }
}

// Cancel and Escape are not the same here: Cancel drops the typed 30, Escape stores it.
TEST_F(MonsterEditor, CancelKeepsTheOldCountAndEscapeTheNewOne) {
  Script s;
  OpenMonster(s, 9);
  TypeCount(s, "30");
  Cancel(s);
  Check(s, [] {
    EXPECT_EQ(Map().CellAt(5, 6).recordIndex, 9);
    EXPECT_FALSE(Map().changed);
  });
  // The cell tool is still selected after the dialog closes, so one click opens the editor again.
  Click(s, CellX(5), CellY(6));
  TypeCount(s, "30");
  // Key 1 is the scan code of Escape.
  Key(s, 1);
  Check(s, [] {
    EXPECT_EQ(Top(), Editor().GetWindow());
    EXPECT_EQ(Map().CellAt(5, 6).recordIndex, 30);
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
}

class HeroEditor : public DialogTest {
 protected:
  void OpenHero(Script& s) {
    Check(s, [] {
      FillLand(Map());
      ASSERT_EQ(PlaceObject(Map(), RecOfType(0xC7), 5, 6), PlaceResult::kPlaced);
      AsLoaded();
    });
    SelectCellTool(s);
    Click(s, CellX(5), CellY(6));
    Check(s, [] { ASSERT_EQ(TopName(), "heroedit.bin"); });
  }
  // Looks the record up afresh through the cell and returns a reference into the map. It needs the
  // hero placed first, and a test that compares with an earlier state must take a copy.
  static const std::vector<uint8_t>& Record() { return Map().records[Map().CellAt(5, 6).recordIndex]; }
  // Army rows are 22 pixels apart, so row 2 is at y 110; its count field is on the same line.
  static void TypeKind(Script& s, int t, const char* keys) { TypeInto(s, 24, 66 + 22 * t, 48, 18, keys); }
  static void TypeCount(Script& s, int t, const char* keys) { TypeInto(s, 196, 66 + 22 * t, 48, 18, keys); }
  static void TypeIdentity(Script& s, const char* keys) { TypeInto(s, 430, 44, 48, 18, keys); }
  static void TypeArtifact(Script& s, int a, const char* keys) { TypeInto(s, 430, 96 + 44 * a, 48, 18, keys); }
  static void TypeExperience(Script& s, const char* keys) { TypeInto(s, 110, 186, 110, 18, keys); }
  // Six marks in two rows of three: i = 5 is at x 24 + 190 = 214, y 244 + 24 = 268. Mark i has the
  // control id 574 + i.
  static void ClickOwner(Script& s, int i) { ClickControl(s, 24 + 95 * (i % 3), 244 + 24 * (i / 3), 16, 16); }
  static void Ok(Script& s) { ClickControl(s, 200, 320, 72, 26); }
  static void Cancel(Script& s) { ClickControl(s, 288, 320, 72, 26); }
};

TEST_F(HeroEditor, ANewHeroShowsOwnerOneIdentityZeroNoArtifactsAndNoExperience) {
  Script s;
  OpenHero(s);
  Check(s, [] {
    EXPECT_EQ(Label(500), "Свойства героя"_cp);
    for (int16_t m = 574; m <= 579; ++m) EXPECT_EQ(Visible(m), m == 576) << m;
    EXPECT_EQ(Text(533), "0");
    EXPECT_EQ(Label(539), dialogs::HeroFullName(0));
    for (int16_t a = 0; a < 4; ++a) {
      // Slot a has its number in field 534 + a and its name in label 540 + a. Number 0 stands for
      // no artifact.
      EXPECT_EQ(Text(static_cast<int16_t>(534 + a)), "0");
      EXPECT_EQ(Label(static_cast<int16_t>(540 + a)), "(none)");
    }
    EXPECT_EQ(Text(538), "0");
    EXPECT_EQ(Label(517), "Крестьянин"_cp);
  });
  Cancel(s);
  Run(s);
}

TEST_F(HeroEditor, FieldsAreClampedArtifactsCountFromOneAndOwnerTakesOnlyPlayers) {
  Script s;
  OpenHero(s);
  TypeArtifact(s, 0, "0");   // none
  TypeArtifact(s, 1, "1");   // artifact 0
  TypeArtifact(s, 2, "50");  // clamped to 37: artifact 36
  TypeArtifact(s, 3, "-2");  // clamped to 0: none
  TypeIdentity(s, "36");     // clamped to 35, no message
  TypeExperience(s, "1000000");
  // The kind is the only field here that complains; the other values out of range are clamped
  // silently.
  TypeKind(s, 0, "30");      // message, kind 0
  TypeKind(s, 2, "23");
  TypeCount(s, 1, "1500");
  ClickOwner(s, 5);          // mark 579: owner 3
  ClickOwner(s, 0);          // mark 574: changes nothing
  Check(s, [] {
    EXPECT_EQ(Label(540), "(none)");
    EXPECT_EQ(Label(541), dialogs::ArtifactName(0));
    EXPECT_EQ(Label(542), "Астролябия"_cp);
    EXPECT_EQ(Text(536), "37");
    EXPECT_EQ(Text(533), "35");
    EXPECT_EQ(Label(539), dialogs::HeroFullName(35));
    EXPECT_EQ(Text(538), "999999");
    // Kind names start at label 517 for row 0, so 519 belongs to row 2, where 23 was typed.
    EXPECT_EQ(Label(519), "Дракон"_cp);
    for (int16_t m = 574; m <= 579; ++m) EXPECT_EQ(Visible(m), m == 579) << m;
  });
  Ok(s);
  Check(s, [] {
    const std::vector<uint8_t>& r = Record();
    // The owner byte is the mark's id less 576: 579 gives 3.
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 1, r.begin() + 6), (std::vector<uint8_t>{0, 0, 23, 0, 0}));
    // The second row's count, low byte first; the typed 1500 was clamped to 999.
    EXPECT_EQ(r[8] | r[9] << 8, 999);
    EXPECT_EQ(r[16], 35);
    // Artifacts are stored one lower than shown, with 255 for none: 0 gives 255, 1 gives 0, 50 is
    // clamped to 37 and gives 36, and -2 is clamped to 0 and gives 255.
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 17, r.begin() + 21), (std::vector<uint8_t>{255, 0, 36, 255}));
    // Four bytes, low byte first: 999999 is 0xF423F, stored as 3F 42 0F 00.
    EXPECT_EQ(r[21] | r[22] << 8 | r[23] << 16 | r[24] << 24, 999999);
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Должно быть между 0 и 27"_cp});
}

TEST_F(HeroEditor, CancelDiscardsEscapeKeepsAndAHeroWithoutRecordIsRefused) {
  Script s;
  std::vector<uint8_t> before;
  OpenHero(s);
  // This copies the record, as the reference would follow any later change.
  Check(s, [&] { before = Record(); });
  TypeIdentity(s, "7");
  Cancel(s);
  Check(s, [&] {
    EXPECT_EQ(Record(), before);
    EXPECT_FALSE(Map().changed);
  });
  Click(s, CellX(5), CellY(6));
  TypeIdentity(s, "7");
  Key(s, 1);
  Check(s, [] {
    EXPECT_EQ(Record()[16], 7);
    EXPECT_TRUE(Map().changed);
    // Index 0 means the hero has no record. The next click must then show one information box and
    // leave the main window on top.
    Map().CellAt(5, 6).recordIndex = 0;
  });
  Click(s, CellX(5), CellY(6));
  Check(s, [] { EXPECT_EQ(Top(), Editor().GetWindow()); });
  Run(s);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, MSG_INFO);
}

}  // namespace

namespace {

using namespace dialogtest;

// OK clicked while the count is still being typed takes the typed count, as Enter would, range
// check included; Cancel clicked then keeps the old count.
class MonsterEditorTyping : public MonsterEditor {
 protected:
  static void TypeOnly(Script& s, const char* keys) {
    // No Enter follows the keys, so the field is still being edited when the next step comes.
    // Typing replaces the old text: 25 over a 9 gives 25, not 925.
    ClickControl(s, 136, 150, 48, 18);
    for (const char* k = keys; *k; ++k) Key(s, ScanOf(*k));
  }
};

TEST_F(MonsterEditorTyping, OkTakesTheTypedCountWithoutEnterCancelKeepsTheOld) {
  // The 200 shows that OK runs the same range check as Enter, message included. The last case
  // types a valid count, so only Cancel can be what keeps the 9.
  const struct {
    const char* typed;
    bool ok;
    int stored;
    bool complains;
  } cases[] = {{"25", true, 25, false}, {"200", true, 127, true}, {"25", false, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.ok ? " OK" : " Cancel"));
    boxes.clear();
    Script s;
    OpenMonster(s, 9);
    TypeOnly(s, c.typed);
    if (c.ok) Ok(s);
    else Cancel(s);
    s.push_back(ScriptStep::Wait(100));
    Check(s, [&] {
      EXPECT_EQ(Top(), Editor().GetWindow());
      EXPECT_EQ(Map().CellAt(5, 6).recordIndex, c.stored);
    });
    Run(s);
    EXPECT_EQ(BoxTexts(), c.complains ? std::vector<std::string>{kCountMessage} : std::vector<std::string>{});
  }
}

// The editor marks the map on OK; once the main loop is idle again the history takes that back
// when nothing changed, so an OK is no edit by itself.
TEST_F(MonsterEditorTyping, AnOkThatChangesNothingLeavesTheMapUnchanged) {
  // The empty string stands for OK with the field never touched, and "9" for typing the count that
  // is already there.
  for (const char* typed : {"", "9"}) {
    SCOPED_TRACE(typed);
    Script s;
    OpenMonster(s, 9);
    if (*typed) TypeOnly(s, typed);
    Ok(s);
    // The check needs this wait: changed is set by OK and is taken back only when the main loop
    // has been idle.
    s.push_back(ScriptStep::Wait(100));
    Check(s, [] {
      EXPECT_EQ(Top(), Editor().GetWindow());
      EXPECT_FALSE(Map().changed);
    });
    Run(s);
  }
}

}  // namespace
