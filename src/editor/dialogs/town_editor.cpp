// The town and castle editor: a working copy of the gate's town record, written back unless the
// dialog ends with Cancel.
#include "base/message_box.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/record_dialog.h"

namespace dialogs {
namespace {

// Controls of "edittown.bin".
constexpr int16_t kCustomisedMark = 503;
// Covers every control but the customised mark itself, which has to stay clickable to bring the
// others back. The troop fields 512..526 lie inside.
constexpr int16_t kFirstCustomised = 504, kLastCustomised = 579;
constexpr int16_t kFirstBuildingMark = 549, kLastBuildingMark = 559;
constexpr int16_t kGuildLevel = 560;
// A mark's distance from the neutral one is the owner value: 574 is -2, 576 is 0, 579 is 3.
constexpr int16_t kFirstOwnerMark = 574, kLastOwnerMark = 579, kNeutralOwnerMark = 576;

// Record bytes.
constexpr int kCustomised = 0, kOwner = 1, kBuildings = 2, kGuild = 4;
constexpr TroopBytes kTroops{5, 10};

// The building bit behind mark 549 + i.
int BuildingBit(int mark) {
  // Marks 549..553 stand for bits 0..4 and 554..559 for bits 7..12, so mark 554 (i = 5) gives bit
  // 7. Bits 5 and 6 have no mark.
  const int i = mark - kFirstBuildingMark;
  return i < 5 ? i : i + 2;
}

uint16_t Buildings(const uint8_t* r) { return static_cast<uint16_t>(r[kBuildings] | r[kBuildings + 1] << 8); }
void SetBuildings(uint8_t* r, uint16_t b) {
  r[kBuildings] = static_cast<uint8_t>(b & 0xFF);
  r[kBuildings + 1] = static_cast<uint8_t>(b >> 8);
}

// The customised part goes as a block: hidden controls also stop taking clicks, so a field that
// cannot be seen cannot be typed into either.
void ShowBlock(Window& window, bool shown) {
  for (Widget* w = window.first; w; w = w->next) {
    if (w->id < kFirstCustomised || w->id > kLastCustomised) continue;
    if (shown) w->flags |= WF_VISIBLE | WF_ACTIVE;
    else w->flags &= static_cast<uint16_t>(~(WF_VISIBLE | WF_ACTIVE));
  }
}

}  // namespace

// For a town that is not customised, only the mark is updated and the block hidden; its other
// bytes stay in the record.
void ShowTown(Window& window, const uint8_t* record) {
  ShowIf(window, kCustomisedMark, record[kCustomised] != 0);
  if (record[kCustomised] == 0) {
    ShowBlock(window, false);
    return;
  }
  // Must come before the marks are set: it makes the whole block visible, and the lines below then
  // hide the marks that do not apply.
  ShowBlock(window, true);
  ShowTroops(window, record, kTroops);
  // The record counts guild levels from 0, the field from 1.
  SetFieldNumber(window, kGuildLevel, record[kGuild] + 1);
  const uint16_t buildings = Buildings(record);
  for (int16_t m = kFirstBuildingMark; m <= kLastBuildingMark; ++m)
    ShowIf(window, m, (buildings >> BuildingBit(m)) & 1);
  for (int16_t m = kFirstOwnerMark; m <= kLastOwnerMark; ++m) HideControl(window, m);
  // The owner byte is signed: 254 reads as -2 and lights mark 574.
  ShowControl(window, static_cast<int16_t>(kNeutralOwnerMark + static_cast<int8_t>(record[kOwner])));
}

void EditTown(int x, int y) {
  // Changes the working copy only; EditCellRecord calls ShowTown after each true result. False
  // means the id is none of these controls, and nothing is redrawn.
  auto take = [](Window& w, uint8_t* work, int16_t id) {
    if (TakeTroopField(w, work, kTroops, id)) return true;
    if (id == kCustomisedMark) {
      work[kCustomised] = work[kCustomised] ? 0 : 1;
    } else if (id >= kFirstBuildingMark && id <= kLastBuildingMark) {
      // Flips just the one bit, so bits without a mark keep their stored value.
      SetBuildings(work, static_cast<uint16_t>(Buildings(work) ^ (1u << BuildingBit(id))));
    } else if (id == kGuildLevel) {
      long level = FieldNumber(w, id);
      if (level < 1 || level > 4) {
        ShowMessage("Должно быть между 1 и 4"_cp, MSG_INFO);
        level = 1;
      }
      work[kGuild] = static_cast<uint8_t>(level - 1);
    } else if (id >= kFirstOwnerMark && id <= kLastOwnerMark) {
      // Negative owners wrap into the byte: mark 574 stores 254, which ShowTown reads back as -2.
      work[kOwner] = static_cast<uint8_t>(id - kNeutralOwnerMark);
    } else {
      return false;
    }
    return true;
  };
  EditCellRecord(x, y,
                 {"edittown.bin", WINDOW_TOWN, static_cast<size_t>(kTownRecordSize),
                  "Невозможно редактировать город созданный старым редактором"_cp, ShowTown, take});
}

}  // namespace dialogs
