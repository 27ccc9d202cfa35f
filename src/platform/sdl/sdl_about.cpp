// The About box: drawn by the backend over the window in the same style as its menu bar, the
// program icon above centred lines and a default button. It runs modally until the button is
// pressed (Enter, Space, Escape or a click).
#include <algorithm>

#include "platform/program_icon.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/termination.h"

namespace platform {
namespace {

struct AboutLayout {
  MenuBar::Box panel, button;
  int iconX = 0, iconY = 0, textY = 0, lineStep = 0;
};

AboutLayout LayOut(int outW, int outH, int s, const std::vector<std::string>& lines) {
  AboutLayout l;
  int textW = 0;
  for (const std::string& line : lines) textW = std::max(textW, UiTextWidth(line, s));
  l.lineStep = (kUiGlyphHeight + 4) * s;
  const int w = std::max(textW + 48 * s, 288 * s);
  const int h = (16 + kIconSize + 12) * s + static_cast<int>(lines.size()) * l.lineStep + (12 + 24 + 16) * s;
  l.panel = {(outW - w) / 2, (outH - h) / 2, w, h};
  l.iconX = l.panel.x + (w - kIconSize * s) / 2;
  l.iconY = l.panel.y + 16 * s;
  l.textY = l.iconY + (kIconSize + 12) * s;
  const int bw = 80 * s, bh = 24 * s;
  l.button = {l.panel.x + (w - bw) / 2, l.panel.y + h - 16 * s - bh, bw, bh};
  return l;
}

void DrawAbout(Canvas& c, const AboutLayout& l, int s, const std::vector<std::string>& lines,
               const std::string& button, bool pressed) {
  c.Clear(0x80000000u);  // the picture shows dimmed behind the box
  c.Fill(l.panel.x, l.panel.y, l.panel.w, l.panel.h, kFace);
  DrawBevel(c, l.panel.x, l.panel.y, l.panel.w, l.panel.h, s, true);
  DrawProgramIcon(c, l.iconX, l.iconY, s);
  int y = l.textY;
  for (const std::string& line : lines) {
    DrawUiText(c, line, l.panel.x + (l.panel.w - UiTextWidth(line, s)) / 2, y, kText, s, false);
    y += l.lineStep;
  }
  const MenuBar::Box& b = l.button;
  c.Fill(b.x, b.y, b.w, b.h, kFace);
  // The default button carries the dark outer frame.
  c.Fill(b.x - s, b.y - s, b.w + 2 * s, s, kText);
  c.Fill(b.x - s, b.y + b.h, b.w + 2 * s, s, kText);
  c.Fill(b.x - s, b.y, s, b.h, kText);
  c.Fill(b.x + b.w, b.y, s, b.h, kText);
  DrawBevel(c, b.x, b.y, b.w, b.h, s, !pressed);
  const int shift = pressed ? s : 0;
  DrawUiText(c, button, b.x + (b.w - UiTextWidth(button, s)) / 2 + shift,
             b.y + (b.h - kUiGlyphHeight * s) / 2 + shift, kText, s, false);
}

}  // namespace

void SdlPlatform::ShowAboutBox(const std::vector<std::string>& lines, const std::string& button) {
  if (!window_ || !Surface() || aboutOpen_) return;
  menu_.Dismiss();
  aboutOpen_ = true;
  AboutLoop(lines, button);
  aboutOpen_ = false;
  OverlayChanged();
  Render();
}

void SdlPlatform::AboutLoop(const std::vector<std::string>& lines, const std::string& button) {
  const int s = menu_.Scale();
  bool pressed = false, redraw = true;
  for (;;) {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    const AboutLayout l = LayOut(ow, oh, s, lines);
    if (redraw) {
      canvas_.Resize(ow, oh);
      DrawAbout(canvas_, l, s, lines, button, pressed);
      if (BarHeight()) menu_.Draw(canvas_, ow);  // the bar stays as it was, above the dimmed picture
      overlayDirty_ = false;
      Render();
      redraw = false;
    }
    // A termination signal closes the box, so the program can end the way it ends for one.
    if (termination::Pending()) return;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    const double r = PixelRatio();
    switch (e.type) {
      case SDL_QUIT: return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
        redraw = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER ||
            e.key.keysym.scancode == SDL_SCANCODE_SPACE || e.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
          return;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT &&
            l.button.Contains(static_cast<int>(e.button.x * r), static_cast<int>(e.button.y * r))) {
          pressed = redraw = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pressed) {
          if (l.button.Contains(static_cast<int>(e.button.x * r), static_cast<int>(e.button.y * r))) return;
          pressed = false;
          redraw = true;
        }
        break;
      default: break;
    }
  }
}

}  // namespace platform
