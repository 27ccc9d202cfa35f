// The town and castle editor over a town placed on a fixture map: the customised block, the
// checked fields and their messages, buildings and owner, and how OK, Cancel and Escape end it.
#include <gtest/gtest.h>

#include "core/text.h"
#include "dialog_fixture.h"

namespace {

using namespace dialogtest;

class TownEditor : public DialogTest {
 protected:
  // A town anchored at (10, 20), its gate at (12, 20); opens the editor on it.
  void OpenTown(Script& s) {
    Check(s, [] {
      FillLand(Map());
      ASSERT_EQ(PlaceObject(Map(), Rec("town_00"), 10, 20), PlaceResult::kPlaced);
      AsLoaded();
    });
    SelectCellTool(s);
    Click(s, CellX(12), CellY(20));
    Check(s, [] { ASSERT_EQ(TopName(), "edittown.bin"); });
  }
  static const std::vector<uint8_t>& Record() { return Map().records[Map().CellAt(12, 20).recordIndex]; }
  static void Customise(Script& s) { ClickControl(s, 24, 44, 16, 16); }
  static void TypeKind(Script& s, int t, const char* keys) { TypeInto(s, 24, 98 + 22 * t, 48, 18, keys); }
  static void TypeCount(Script& s, int t, const char* keys) { TypeInto(s, 196, 98 + 22 * t, 48, 18, keys); }
  static void TypeGuild(Script& s, const char* keys) { TypeInto(s, 490, 66, 48, 18, keys); }
  static void ClickBuilding(Script& s, int i) { ClickControl(s, 310, 66 + 22 * i, 16, 16); }
  static void ClickOwner(Script& s, int owner) {
    const int i = owner + 2;  // marks 574..579 in two rows of three
    ClickControl(s, 24 + 95 * (i % 3), 244 + 24 * (i / 3), 16, 16);
  }
  static void Ok(Script& s) { ClickControl(s, 200, 340, 72, 26); }
  static void Cancel(Script& s) { ClickControl(s, 288, 340, 72, 26); }
};

TEST_F(TownEditor, AFreshTownShowsOnlyTheCustomiseMarkAndCustomisingRevealsTheDefaults) {
  Script s;
  OpenTown(s);
  Check(s, [] {
    EXPECT_EQ(Label(500), "Свойства города/замка"_cp);
    EXPECT_EQ(Label(501), "Изменить"_cp);
    EXPECT_FALSE(Visible(503));
    for (int16_t id : {504, 512, 522, 549, 560, 576, 579}) EXPECT_FALSE(Visible(id)) << id;
  });
  Customise(s);
  Check(s, [] {
    EXPECT_TRUE(Visible(503));
    for (int16_t id : {504, 512, 517, 522, 560, 527}) EXPECT_TRUE(Visible(id)) << id;
    for (int t = 0; t < 5; ++t) {
      EXPECT_EQ(Text(static_cast<int16_t>(512 + t)), "0");
      EXPECT_EQ(Text(static_cast<int16_t>(522 + t)), "0");
      EXPECT_EQ(Label(static_cast<int16_t>(517 + t)), "Крестьянин"_cp);
    }
    EXPECT_EQ(Text(560), "1");
    for (int16_t m = 549; m <= 559; ++m) EXPECT_FALSE(Visible(m)) << m;
    for (int16_t m = 574; m <= 579; ++m) EXPECT_EQ(Visible(m), m == 576) << m;
    EXPECT_EQ(Label(532), "Жилище 1"_cp);
  });
  TypeCount(s, 0, "7");
  Customise(s);
  Check(s, [] {
    EXPECT_FALSE(Visible(522));
    EXPECT_FALSE(Visible(549));
  });
  // A hidden field starts no editing: were it editing, it would swallow the next click.
  ClickControl(s, 196, 98, 48, 18);
  Customise(s);
  Check(s, [] {
    EXPECT_TRUE(Visible(522));
    EXPECT_EQ(Text(522), "7");
  });
  Customise(s);  // off again: the values stay in the record
  Ok(s);
  Check(s, [] {
    const std::vector<uint8_t>& r = Record();
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[10], 7);
    EXPECT_EQ(r[12], 0);
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
}

TEST_F(TownEditor, FieldsAreCheckedOrClampedAndMarksSetBuildingsAndOwner) {
  Script s;
  OpenTown(s);
  Customise(s);
  TypeKind(s, 0, "28");    // outside 0..27: message, kind 0
  TypeKind(s, 1, "5");
  TypeKind(s, 4, "27");
  TypeCount(s, 2, "1000");  // clamped to 999 without a message
  TypeCount(s, 3, "-4");    // clamped to 0
  TypeCount(s, 4, "300");
  TypeGuild(s, "0");       // outside 1..4: message, level 1
  Check(s, [&] {
    EXPECT_EQ(Text(560), "1");
    EXPECT_EQ(Label(518), "Паладин"_cp);
    EXPECT_EQ(Label(521), "Джинн"_cp);
    EXPECT_EQ(Text(524), "999");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Должно быть между 0 и 27"_cp, "Должно быть между 1 и 4"_cp}));
  });
  TypeGuild(s, "3");
  ClickBuilding(s, 0);   // mage guild, bit 0
  ClickBuilding(s, 3);   // shipyard, bit 3
  ClickBuilding(s, 5);   // dwelling 1, bit 7
  ClickBuilding(s, 10);  // dwelling 6, bit 12
  ClickBuilding(s, 3);   // shipyard off again
  ClickOwner(s, -2);
  ClickOwner(s, 3);
  Check(s, [] {
    EXPECT_TRUE(Visible(549));
    EXPECT_FALSE(Visible(552));
    EXPECT_TRUE(Visible(559));
    for (int16_t m = 574; m <= 579; ++m) EXPECT_EQ(Visible(m), m == 579) << m;
  });
  Ok(s);
  Check(s, [] {
    const std::vector<uint8_t>& r = Record();
    ASSERT_EQ(r.size(), static_cast<size_t>(kTownRecordSize));
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 3);
    EXPECT_EQ(r[2] | r[3] << 8, 0x1081);
    EXPECT_EQ(r[4], 2);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 5, r.begin() + 10), (std::vector<uint8_t>{0, 5, 0, 0, 27}));
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 10, r.begin() + 20),
              (std::vector<uint8_t>{0, 0, 0, 0, 0xE7, 0x03, 0, 0, 0x2C, 0x01}));
    for (size_t b = 20; b < r.size(); ++b) EXPECT_EQ(r[b], 0) << b;
  });
  Run(s);
}

TEST_F(TownEditor, CancelDiscardsAndEscapeKeepsTheChanges) {
  Script s;
  OpenTown(s);
  Customise(s);
  TypeCount(s, 0, "12");
  Cancel(s);
  Check(s, [] {
    EXPECT_EQ(Record(), std::vector<uint8_t>(kTownRecordSize, 0));
    EXPECT_FALSE(Map().changed);
  });
  Click(s, CellX(12), CellY(20));
  Customise(s);
  Key(s, 1);
  Check(s, [] {
    EXPECT_EQ(Top(), Editor().GetWindow());
    EXPECT_EQ(Record()[0], 1);
    EXPECT_TRUE(Map().changed);
  });
  Run(s);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TownEditor, AGateWithoutATownRecordIsRefused) {
  Script s;
  Check(s, [] {
    Cell& gate = Map().CellAt(20, 5);
    gate.primaryType = 0xC1;  // a random castle's gate from the old editor: no record
    gate.recordIndex = 0;
    Map().CellAt(21, 5) = gate;
    Map().CellAt(21, 5).recordIndex = 40;  // a record number beyond the table
  });
  SelectCellTool(s);
  Click(s, CellX(20), CellY(5));
  Click(s, CellX(21), CellY(5));
  Check(s, [] { EXPECT_EQ(Top(), Editor().GetWindow()); });
  Run(s);
  const std::string refused = "Невозможно редактировать город созданный старым редактором"_cp;
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{refused, refused}));
}

}  // namespace
