/*
 * Draws a message straight into the frame buffer over the bottom strip and removes it after a
 * delay. Beep and Note call Show and then set a deadline in clearAt_; Tick compares it with the
 * clock and calls Clear, which has the attached window repaint what lay below.
 */
#include "editor/edit/status_line.h"

#include <algorithm>
#include <vector>

#include "base/frame_buffer.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "core/language.h"
#include "platform/platform.h"

namespace edit {
namespace {
constexpr int kX = 0, kY = 464, kW = 480, kH = 16;
}

void StatusLine::Show(const char* text) {
  // The untranslated text is kept and cut; translation happens at each drawing, so a redraw
  // follows a language change.
  if (text || !showing_) text_ = std::string(text ? text : "").substr(0, kMaxText);
  showing_ = true;
  if (gFrameBuffer) {
    FillRect(gFrameBuffer, kX, kY, kW, kH, 0);
    if (font_) font_->DrawTextWrapped(lang::Tr(text_.c_str()), kX, kY, kW, kH, 1, 1);
  }
  UpdateRect(kX, kY, kW, kH);
}

bool StatusLine::OnScreen() const {
  if (!showing_ || !font_ || !gFrameBuffer || !gFrameBuffer->pixels) return false;
  Bitmap* screen = gFrameBuffer;
  const size_t size = static_cast<size_t>(screen->width) * screen->height;
  std::vector<uint8_t> drawn(screen->pixels, screen->pixels + size);
  Bitmap scratch;
  scratch.width = screen->width;
  scratch.height = screen->height;
  scratch.pixels = drawn.data();
  // The drawing goes to a copy of the screen through the swapped global, which must be put back
  // before returning.
  gFrameBuffer = &scratch;
  FillRect(gFrameBuffer, kX, kY, kW, kH, 0);
  font_->DrawTextWrapped(lang::Tr(text_.c_str()), kX, kY, kW, kH, 1, 1);
  gFrameBuffer = screen;
  scratch.pixels = nullptr;  // lent
  return std::equal(drawn.begin(), drawn.end(), screen->pixels);
}

void StatusLine::Clear() {
  clearAt_ = 0;
  if (!showing_) return;
  showing_ = false;
  if (window_ && gFrameBuffer) window_->Redraw(false);
  UpdateRect(kX, kY, kW, kH);
}

void StatusLine::Beep(const char* text) {
  Show(text);
  if (platform::Installed()) platform::Get().Beep();
  clearAt_ = GetTicks() + kBeepClearMs;
  // Zero means no deadline, so a sum that wraps round to exactly 0 becomes 1.
  if (clearAt_ == 0) clearAt_ = 1;
}

void StatusLine::Note(const char* text) {
  Show(text);
  clearAt_ = GetTicks() + kNoteClearMs;
  if (clearAt_ == 0) clearAt_ = 1;
}

void StatusLine::Tick(uint32_t now, bool mayRedraw) {
  if (clearAt_ == 0 || now < clearAt_ || !mayRedraw) return;
  Clear();
}

}  // namespace edit
