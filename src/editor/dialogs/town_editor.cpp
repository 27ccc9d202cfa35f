// The town and castle editor: a working copy of the gate's town record, written back unless the
// dialog ends with Cancel.
#include <array>
#include <cstring>
#include <memory>

#include "base/message_box.h"
#include "base/text.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"

namespace dialogs {
namespace {

// Controls of "edittown.bin".
constexpr int16_t kCustomisedMark = 503;
constexpr int16_t kFirstCustomised = 504, kLastCustomised = 579;
constexpr int16_t kTroopKind = 512, kTroopName = 517, kTroopCount = 522;
constexpr int16_t kFirstBuildingMark = 549, kLastBuildingMark = 559;
constexpr int16_t kGuildLevel = 560;
constexpr int16_t kFirstOwnerMark = 574, kLastOwnerMark = 579, kNeutralOwnerMark = 576;

// Record bytes.
constexpr int kCustomised = 0, kOwner = 1, kBuildings = 2, kGuild = 4, kKinds = 5, kCounts = 10;

// The building bit behind mark 549 + i.
int BuildingBit(int mark) {
  const int i = mark - kFirstBuildingMark;
  return i < 5 ? i : i + 2;
}

uint16_t Buildings(const uint8_t* r) { return static_cast<uint16_t>(r[kBuildings] | r[kBuildings + 1] << 8); }
void SetBuildings(uint8_t* r, uint16_t b) {
  r[kBuildings] = static_cast<uint8_t>(b & 0xFF);
  r[kBuildings + 1] = static_cast<uint8_t>(b >> 8);
}
int Count(const uint8_t* r, int t) { return r[kCounts + 2 * t] | r[kCounts + 2 * t + 1] << 8; }
void SetCount(uint8_t* r, int t, int n) {
  r[kCounts + 2 * t] = static_cast<uint8_t>(n & 0xFF);
  r[kCounts + 2 * t + 1] = static_cast<uint8_t>((n >> 8) & 0xFF);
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

void ShowTown(Window& window, const uint8_t* record) {
  ShowIf(window, kCustomisedMark, record[kCustomised] != 0);
  if (record[kCustomised] == 0) {
    ShowBlock(window, false);
    return;
  }
  ShowBlock(window, true);
  for (int t = 0; t < 5; ++t) {
    const int kind = static_cast<int8_t>(record[kKinds + t]);
    SetFieldNumber(window, static_cast<int16_t>(kTroopCount + t), Count(record, t));
    SetFieldNumber(window, static_cast<int16_t>(kTroopKind + t), kind);
    SetFieldText(window, static_cast<int16_t>(kTroopName + t), CapitalFirst(MonsterName(kind)));
  }
  SetFieldNumber(window, kGuildLevel, record[kGuild] + 1);
  const uint16_t buildings = Buildings(record);
  for (int16_t m = kFirstBuildingMark; m <= kLastBuildingMark; ++m)
    ShowIf(window, m, (buildings >> BuildingBit(m)) & 1);
  for (int16_t m = kFirstOwnerMark; m <= kLastOwnerMark; ++m) HideControl(window, m);
  ShowControl(window, static_cast<int16_t>(kNeutralOwnerMark + static_cast<int8_t>(record[kOwner])));
}

void EditTown(int x, int y) {
  MapModel* map = EditedMap();
  if (!map || !InsideMap(x, y)) return;
  std::vector<uint8_t>* stored = map->RecordOf(map->CellAt(x, y));
  if (!stored || stored->size() < static_cast<size_t>(kTownRecordSize)) {
    ShowMessage("Невозможно редактировать город созданный старым редактором"_cp, MSG_INFO);
    return;
  }
  std::array<uint8_t, kTownRecordSize> work{};
  std::memcpy(work.data(), stored->data(), work.size());

  std::unique_ptr<Window> window = CreateWindowFromLayout(16, 16, "edittown.bin");
  SetDialogLabels(*window, WINDOW_TOWN);
  ShowTown(*window, work.data());
  Window& w = *window;

  auto handler = [&](Event& e) -> int16_t {
    if (IsEscape(e)) return EndDialog(e, -1);
    if (IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return EndDialog(e, e.param);
    if (!IsPress(e)) return 0;
    const int16_t id = e.param;
    if (id == kCustomisedMark) {
      work[kCustomised] = work[kCustomised] ? 0 : 1;
    } else if (id >= kTroopKind && id < kTroopKind + 5) {
      long kind = FieldNumber(w, id);
      if (kind < 0 || kind > kMonsterKinds - 1) {
        ShowMessage("Должно быть между 0 и 27"_cp, MSG_INFO);
        kind = 0;
      }
      work[kKinds + id - kTroopKind] = static_cast<uint8_t>(kind);
    } else if (id >= kTroopCount && id < kTroopCount + 5) {
      long count = FieldNumber(w, id);
      count = count < 0 ? 0 : count > 999 ? 999 : count;
      SetCount(work.data(), id - kTroopCount, static_cast<int>(count));
    } else if (id >= kFirstBuildingMark && id <= kLastBuildingMark) {
      SetBuildings(work.data(), static_cast<uint16_t>(Buildings(work.data()) ^ (1u << BuildingBit(id))));
    } else if (id == kGuildLevel) {
      long level = FieldNumber(w, id);
      if (level < 1 || level > 4) {
        ShowMessage("Должно быть между 1 и 4"_cp, MSG_INFO);
        level = 1;
      }
      work[kGuild] = static_cast<uint8_t>(level - 1);
    } else if (id >= kFirstOwnerMark && id <= kLastOwnerMark) {
      work[kOwner] = static_cast<uint8_t>(id - kNeutralOwnerMark);
    } else {
      return 0;
    }
    ShowTown(w, work.data());
    w.Redraw(true);
    return 1;
  };
  RunDialog(window.get(), handler, false);
  const int32_t result = DialogResult();
  window.reset();

  if (result != ID_CANCEL) {
    std::memcpy(stored->data(), work.data(), work.size());
    map->changed = true;
  }
  RefreshMapView();
}

}  // namespace dialogs
