// The full-screen picker of the object tool: a 9 x 9 grid of slots showing a page's objects at the
// 16-pixel scale, paged with the arrow keys and Tab, closed by a click on an object or Escape.
#include <algorithm>

#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/res/icon.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "editor/object_tool/object_palette.h"
#include "editor/object_tool/overlay_manager.h"

namespace overlay {
namespace {

constexpr int kSlotW = 69, kSlotH = 53, kGrid = 9, kSlots = kGrid * kGrid;
constexpr int kSlotSprite = 3;

}  // namespace

int OverlayManager::PickObject(int page) {
  PaletteState& state = Palette();
  std::unique_ptr<Window> window = CreateDynamicWindow(0, 0, kScreenWidth, kScreenHeight, WIN_SAVE_BACKGROUND);
  if (window) AddWindow(window.get(), -1, false);
  BuildEntries(page);
  InputManager* input = sys::Get().input.get();
  if (input) input->FlushEvents();

  int scroll = 0, result = 0;
  bool redraw = true;
  for (bool done = false; !done;) {
    PumpMessages();
    if (redraw) {
      const int count = static_cast<int>(entries_.size());
      if (gFrameBuffer) {
        FillRect(gFrameBuffer, 0, 0, kScreenWidth, kScreenHeight, 0);
        for (int row = 0; row < kGrid; ++row)
          for (int col = 0; col < kGrid; ++col)
            DrawIcon(overlay_, static_cast<int16_t>(kSlotW * col), static_cast<int16_t>(kSlotH * row),
                     kSlotSprite, false);
        // A slot shows the first four columns and three rows of a footprint.
        for (int k = 0; k < kSlots && scroll + k < count; ++k) {
          const ObjectRecord& e = entries_[static_cast<size_t>(scroll + k)];
          const FootprintSpot at{(k % kGrid) * kSlotW + 2, (k / kGrid) * kSlotH + 34, 4, 3, 1};
          DrawOutline(overlay_, e, at);
          DrawObject(e, at, 0);
        }
      }
      UpdateRect(0, 0, kScreenWidth, kScreenHeight);
      redraw = false;
    }
    if (!input) {
      result = -1;
      break;
    }
    const Event e = input->GetEvent();
    const int count = static_cast<int>(entries_.size());
    if (e.type == EV_KEY_DOWN) {
      int turn = 0;
      switch (e.code) {
        case SC_ESCAPE:
          result = -1;
          done = true;
          break;
        case SC_TAB:
        case SC_RIGHT: turn = 1; break;
        case SC_LEFT: turn = -1; break;
        case SC_UP:
          scroll = std::max(0, scroll - kGrid);
          redraw = true;
          break;
        case SC_PAGE_UP:
          scroll = std::max(0, scroll - kSlots);
          redraw = true;
          break;
        case SC_DOWN:
          if (count >= kSlots && scroll + kSlots < count) scroll += kGrid;
          redraw = true;
          break;
        case SC_PAGE_DOWN:
          if (count >= kSlots) {
            scroll += kSlots;
            // The last screen starts on a whole row and shows the final rows of the page.
            if (scroll + kSlots >= count) scroll = std::max(0, count - count % kGrid - 72);
          }
          redraw = true;
          break;
        default: break;
      }
      if (turn != 0) {
        page = turn > 0 ? NextPage(page) : PreviousPage(page);
        state.currentPage = state.builtPage = page;
        scroll = 0;
        state.selection = 0;
        redraw = true;
        BuildEntries(page);
      }
    } else if (e.type == EV_LEFT_UP && e.code >= 0 && e.param >= 0) {
      const int col = e.code / kSlotW, row = e.param / kSlotH;
      if (col < kGrid && row < kGrid) {
        result = scroll + col + kGrid * row;
        // A click on an empty slot leaves the picker open.
        done = result < count;
      }
    }
  }

  if (window) RemoveWindow(window.get());
  window.reset();
  if (input) input->FlushEvents();
  return result;
}

}  // namespace overlay
