// The eraser options: which kinds of objects the eraser removes, and erasing them from the whole
// map at once.
#include <memory>

#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"

namespace dialogs {
namespace {

constexpr int16_t kFirstMark = 64;  // mark 64 + b shows bit b
constexpr int kShownBits = 31;
constexpr int kAllBit = 20;
constexpr uint32_t kLowBits = (1u << kAllBit) - 1;  // what "all" switches on

void ShowMarks(Window& window, uint32_t options) {
  for (int b = 0; b < kShownBits; ++b) ShowIf(window, static_cast<int16_t>(kFirstMark + b), (options >> b) & 1);
}

}  // namespace

uint32_t& ClearOptions() {
  static uint32_t options = kDefaultClearOptions;
  return options;
}

uint32_t ToggleClearOption(uint32_t options, int bit) {
  if (bit < 0 || bit > 31) return options;
  const uint32_t mask = 1u << bit;
  if (bit >= kAllBit) {
    if (bit == kAllBit && !(options & mask)) options |= kLowBits;
    return options ^ mask;
  }
  return (options & ~kClearAll) ^ mask;
}

int EditClearOptions() {
  uint32_t& options = ClearOptions();
  std::unique_ptr<Window> window = CreateWindowFromLayout(16, 16, "clearwin.bin");
  SetDialogLabels(*window, WINDOW_CLEAR_OPTIONS);
  ShowMarks(*window, options);
  Window& w = *window;

  auto handler = [&](Event& e) -> int16_t {
    if (IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return EndDialog(e, e.param);
    if (!IsPress(e) || e.param < kFirstMark || e.param >= kFirstMark + 32) return 0;
    options = ToggleClearOption(options, e.param - kFirstMark);
    ShowMarks(w, options);
    w.Redraw(true);
    return 1;
  };
  RunDialog(window.get(), handler, false);
  const bool ok = DialogResult() == ID_OK;
  window.reset();

  bool erased = false;
  if (ok && (options & kClearWholeMap)) {
    if (MapModel* map = EditedMap()) {
      TakeSnapshot(*map);
      RemoveObjects(*map, 0, 0, kMapWidth, kMapHeight, ClearCategories(), false);
      map->changed = true;
      erased = true;
    }
  }
  // The radar follows a whole-map erase too, or it would still show what is gone.
  RefreshMapView(erased);
  return ok ? 1 : 0;
}

}  // namespace dialogs
