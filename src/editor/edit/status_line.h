// The status line of the editing screen: one line of text in the strip x 0..479, y 464..479 over
// the horizontal scroll bar. A beep message clears itself 1.5 s later, through the main window's
// 10 ms timer.
#pragma once

#include <cstdint>
#include <string>

class Font;
class Window;

namespace edit {

class StatusLine {
 public:
  static constexpr int kMaxText = 199;
  static constexpr uint32_t kBeepClearMs = 1500;
  static constexpr uint32_t kNoteClearMs = 3000;

  void Attach(Window* window, const Font* font) {
    window_ = window;
    font_ = font;
  }
  void Detach() { Attach(nullptr, nullptr); }

  // Shows the text (cut to 199 characters). Without a text: shows the kept one again while a
  // message is showing, else an empty line.
  void Show(const char* text);
  // Takes the message away by redrawing the window under it.
  void Clear();
  // Shows the text, beeps and clears it 1.5 s later.
  void Beep(const char* text);
  // A note that something was done or how a tool works: shown without a beep, cleared 3 s later
  // (the line lies over the horizontal scroll bar, so it does not stay).
  void Note(const char* text);
  // Clears a beep message whose time has come. `mayRedraw` is false while another window lies over
  // the editing screen, whose redraw would paint over that window: the clear then waits.
  void Tick(uint32_t now, bool mayRedraw);

  bool Showing() const { return showing_; }
  // Whether the screen shows the message as Show draws it now (a redraw of the window may have
  // painted the scroll bar over a message that is still showing).
  bool OnScreen() const;
  const std::string& Text() const { return text_; }
  uint32_t ClearTime() const { return clearAt_; }

 private:
  Window* window_ = nullptr;
  const Font* font_ = nullptr;
  std::string text_;
  bool showing_ = false;
  uint32_t clearAt_ = 0;  // 0: none
};

}  // namespace edit
