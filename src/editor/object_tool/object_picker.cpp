// The full-screen picker of the object tool: a 9 x 9 grid of slots showing a page's objects at the
// 16-pixel scale, paged with the arrow keys and Tab, closed by a click on an object or Escape.
#include <algorithm>
#include <vector>

#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "core/language.h"
#include "editor/object_tool/object_names.h"
#include "editor/object_tool/object_palette.h"
#include "editor/object_tool/overlay_manager.h"

namespace overlay {
namespace {

constexpr int kSlotW = 69, kSlotH = 53, kGrid = 9, kSlots = kGrid * kGrid;
constexpr int kSlotSprite = 3;

// The name of the object under the pointer, in a line like the editing screen's status line: at
// the bottom of the screen, or at its top while the pointer is in the bottom row of slots.
void ShowHoveredName(const std::string& name, bool bottomRow) {
  constexpr int kLineW = 480, kLineH = 16;
  const int y = bottomRow ? 0 : kScreenHeight - kLineH;
  if (!gFrameBuffer || !HaveResources()) return;
  Font* font = Resources().GetFont("smalfont.fnt");
  FillRect(gFrameBuffer, 0, y, kLineW, kLineH, 0);
  if (font) font->DrawTextWrapped(lang::Tr(name.c_str()), 0, y, kLineW, kLineH, 1, 1);
  if (font) Resources().Release(font);
}

// An entry in its slot (x0, y0): its picture over its footprint outline, the outline kept only a
// clear pixel away from the picture, so it neither hides nor crowds what the slot shows. The slot
// holds the whole of what is drawn (four columns and three rows of 16-pixel cells).
void DrawEntry(Icon* overlay, const ObjectRecord& e, const FootprintSpot& at, int x0, int y0) {
  Bitmap* fb = gFrameBuffer;
  if (x0 < 0 || y0 < 0 || x0 + kSlotW > fb->width || y0 + kSlotH > fb->height) {
    DrawOutline(overlay, e, at);
    DrawObject(e, at, 0);
    return;
  }
  auto px = [&](int x, int y) -> uint8_t& { return fb->pixels[(y0 + y) * fb->width + x0 + x]; };
  auto grab = [&](std::vector<uint8_t>& into) {
    into.resize(static_cast<size_t>(kSlotW) * kSlotH);
    for (int y = 0; y < kSlotH; ++y)
      for (int x = 0; x < kSlotW; ++x) into[static_cast<size_t>(y) * kSlotW + x] = px(x, y);
  };
  std::vector<uint8_t> slot, picture;
  grab(slot);
  DrawObject(e, at, 0);
  grab(picture);
  auto inPicture = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kSlotW || y >= kSlotH) return false;
    const size_t i = static_cast<size_t>(y) * kSlotW + x;
    return picture[i] != slot[i];
  };
  for (int y = 0; y < kSlotH; ++y)
    for (int x = 0; x < kSlotW; ++x) px(x, y) = slot[static_cast<size_t>(y) * kSlotW + x];
  DrawOutline(overlay, e, at);
  for (int y = 0; y < kSlotH; ++y)
    for (int x = 0; x < kSlotW; ++x) {
      const size_t i = static_cast<size_t>(y) * kSlotW + x;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = inPicture(x + dx, y + dy);
      if (inPicture(x, y)) px(x, y) = picture[i];
      else if (near) px(x, y) = slot[i];
    }
}

}  // namespace

int OverlayManager::PickObject(int page) {
  PaletteState& state = Palette();
  std::unique_ptr<Window> window = CreateDynamicWindow(0, 0, kScreenWidth, kScreenHeight, WIN_SAVE_BACKGROUND);
  if (window) AddWindow(window.get(), -1, false);
  BuildEntries(page);
  InputManager* input = sys::Get().input.get();
  if (input) input->FlushEvents();

  int scroll = 0, result = 0;
  int hovered = -1;  // the slot under the pointer
  bool redraw = true;
  // Drawn when something changed, and at once after the input that changed it.
  auto draw = [&] {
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
          DrawEntry(overlay_, e, at, (k % kGrid) * kSlotW, (k / kGrid) * kSlotH);
        }
        if (hovered >= 0 && scroll + hovered < count)
          ShowHoveredName(ObjectName(entries_[static_cast<size_t>(scroll + hovered)]), hovered / kGrid == kGrid - 1);
      }
      UpdateRect(0, 0, kScreenWidth, kScreenHeight);
      redraw = false;
    }
  };
  for (bool done = false; !done;) {
    PumpMessages();
    draw();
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
    } else if (e.type == EV_MOUSE_MOVE) {
      const int col = e.code / kSlotW, row = e.param / kSlotH;
      const int slot = e.code >= 0 && e.param >= 0 && col < kGrid && row < kGrid ? col + kGrid * row : -1;
      if (slot != hovered) {
        hovered = slot;
        redraw = true;
      }
    } else if (e.type == EV_LEFT_UP && e.code >= 0 && e.param >= 0) {
      const int col = e.code / kSlotW, row = e.param / kSlotH;
      if (col < kGrid && row < kGrid) {
        result = scroll + col + kGrid * row;
        // A click on an empty slot leaves the picker open.
        done = result < count;
      }
    }
    if (!done) draw();
  }

  if (window) RemoveWindow(window.get());
  window.reset();
  if (input) input->FlushEvents();
  return result;
}

}  // namespace overlay
