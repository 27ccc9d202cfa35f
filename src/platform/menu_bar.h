// The menu bar the backend draws above the client area while the frame is shown: titles across
// the top, one drop-down open at a time, greyed items shown greyed and refused. Opened with the
// pointer, or with Alt and an underlined letter (Alt alone puts the bar in keyboard mode; arrows,
// Enter and Escape work as on any desktop). Pure logic and software drawing, so it is the same on
// every backend and testable without a display.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/ui_font.h"

namespace platform {

enum class MenuKey { AltTap, Left, Right, Up, Down, Enter, Escape, Letter };

class MenuBar {
 public:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  };
  // What an input did: whether the bar took it, and the command of the item chosen (0 none).
  struct Outcome {
    bool taken = false;
    int command = 0;
  };

  void SetMenus(const std::vector<Menu>& menus);
  const std::vector<Menu>& Menus() const { return menus_; }
  void SetScale(int scale);
  int Scale() const { return scale_; }
  // Height of the bar in pixels; 0 without menus.
  int Height() const;

  // Pointer in window pixels (the bar's top left is 0, 0).
  Outcome PointerMove(int x, int y);
  Outcome PointerDown(int x, int y);
  Outcome PointerUp(int x, int y);
  // `letter`: code page 1251 character for MenuKey::Letter (any case); `alt` whether Alt is held.
  Outcome Key(MenuKey key, unsigned char letter = 0, bool alt = false);

  // Whether the letter would choose something now (a title with Alt or in keyboard mode, an item
  // of the open drop-down).
  bool Matches(unsigned char letter, bool alt) const;

  // A drop-down is open, or the bar is in keyboard mode: input belongs to the bar.
  bool Engaged() const { return open_ >= 0 || keyboard_; }
  int OpenMenu() const { return open_; }
  int Highlighted() const { return item_; }
  void Dismiss();

  Box TitleBox(int menu) const;
  Box DropDownBox() const;  // empty while none is open
  Box ItemBox(int item) const;

  // Draws the bar across `width` pixels at the top of the canvas and the open drop-down.
  void Draw(Canvas& canvas, int width) const;

 private:
  int TitleAt(int x, int y) const;
  int ItemAt(int x, int y) const;
  void Open(int menu, bool selectFirst);
  void MoveItem(int step);
  Outcome Choose(int item);

  std::vector<Menu> menus_;
  int scale_ = 1;
  int open_ = -1;       // open drop-down
  int item_ = -1;       // highlighted item of the open drop-down
  int hot_ = -1;        // highlighted title in keyboard mode
  bool keyboard_ = false;
  bool tracking_ = false;  // a button went down on the bar and is still held
};

}  // namespace platform
