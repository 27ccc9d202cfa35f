/*
 * Edits the stored record of a map object through a modal dialog, working on a copy of its bytes.
 * EditCellRecord finds the record, then lets the caller's `take` change the copy and its `show`
 * bring the controls back in line after each accepted press. The copy reaches the map only when
 * the dialog ends. ShowTroops and TakeTroopField are the troop halves of such `show` and `take`
 * functions and must agree on the same byte offsets.
 */
#include "editor/dialogs/record_dialog.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/message_box.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"

namespace dialogs {
namespace {

constexpr int16_t kTroopKind = 512, kTroopName = 517, kTroopCount = 522;
constexpr int kTroops = 5;
constexpr long kMostInTroop = 999;

// The shift binds tighter than the or: bytes 0x2C, 0x01 give 44 + 256 = 300.
int Count(const uint8_t* r, TroopBytes at, int t) { return r[at.counts + 2 * t] | r[at.counts + 2 * t + 1] << 8; }
void SetCount(uint8_t* r, TroopBytes at, int t, int n) {
  r[at.counts + 2 * t] = static_cast<uint8_t>(n & 0xFF);
  r[at.counts + 2 * t + 1] = static_cast<uint8_t>((n >> 8) & 0xFF);
}

}  // namespace

void ShowTroops(Window& window, const uint8_t* record, TroopBytes at) {
  for (int t = 0; t < kTroops; ++t) {
    // Read as signed, so a stored 255 is shown as -1.
    const int kind = static_cast<int8_t>(record[at.kinds + t]);
    SetFieldNumber(window, static_cast<int16_t>(kTroopCount + t), Count(record, at, t));
    SetFieldNumber(window, static_cast<int16_t>(kTroopKind + t), kind);
    SetFieldText(window, static_cast<int16_t>(kTroopName + t), CapitalFirst(MonsterName(kind)));
  }
}

bool TakeTroopField(Window& window, uint8_t* record, TroopBytes at, int16_t id) {
  if (id >= kTroopKind && id < kTroopKind + kTroops) {
    long kind = FieldNumber(window, id);
    if (kind < 0 || kind > kMonsterKinds - 1) {
      ShowMessage("Должно быть между 0 и 27"_cp, MSG_INFO);
      kind = 0;
    }
    // The slot is the id's distance from the first kind field: id 514 writes byte kinds + 2.
    record[at.kinds + id - kTroopKind] = static_cast<uint8_t>(kind);
    return true;
  }
  if (id >= kTroopCount && id < kTroopCount + kTroops) {
    long count = FieldNumber(window, id);
    count = count < 0 ? 0 : count > kMostInTroop ? kMostInTroop : count;
    SetCount(record, at, id - kTroopCount, static_cast<int>(count));
    return true;
  }
  return false;
}

void EditCellRecord(int x, int y, const RecordDialog& dialog) {
  MapModel* map = EditedMap();
  if (!map || !InsideMap(x, y)) return;
  std::vector<uint8_t>* stored = map->RecordOf(map->CellAt(x, y));
  // An object without its record (an old map, or a damaged one) has nothing to edit.
  if (!stored || stored->size() < dialog.recordSize) {
    ShowMessage(dialog.tooOld, MSG_INFO);
    return;
  }
  // Only the first recordSize bytes are copied and later written back; a longer record keeps its
  // tail untouched.
  std::vector<uint8_t> work(stored->begin(), stored->begin() + static_cast<std::ptrdiff_t>(dialog.recordSize));

  std::unique_ptr<Window> window = CreateWindowFromLayout(16, 16, dialog.layout);
  SetDialogLabels(*window, dialog.labels);
  dialog.show(*window, work.data());
  Window& w = *window;

  auto handler = [&](Event& e) -> int16_t {
    // Ends with -1, which differs from ID_CANCEL, so the copy is written back below.
    if (IsEscape(e)) return EndDialog(e, -1);
    if (IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return EndDialog(e, e.param);
    if (!IsPress(e) || !dialog.take(w, work.data(), e.param)) return 0;
    // Shown again from the copy, so a refused or limited entry is replaced on screen by the value
    // really stored.
    dialog.show(w, work.data());
    w.Redraw(true);
    return 1;
  };
  RunDialog(window.get(), handler, false);
  const int32_t result = DialogResult();
  window.reset();

  if (result != ID_CANCEL) {
    std::memcpy(stored->data(), work.data(), work.size());
    // Set even when no byte differs.
    map->changed = true;
  }
  RefreshMapView();
}

}  // namespace dialogs
