/*
 * Keeps the state of a drawn menu bar and turns pointer and key input into an Outcome: whether the
 * input was used, and a command or 0. open_ is the dropped menu, item_ its highlighted entry and
 * hot_ the highlighted title, with -1 for none; keyboard_ marks keyboard control and tracking_ a
 * button press in progress. Drawing and hit testing share the same box functions, so a layout
 * change reaches both. Input handlers move the state through Open, MoveItem and Dismiss, and
 * Choose is the one place a command comes out.
 */
#include "platform/menu_bar.h"

#include <algorithm>

namespace platform {
namespace {
// Sizes at scale 1; each use multiplies them by scale_.
constexpr int kBarHeight = 20;
constexpr int kTitlePad = 8;
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kItemLeft = 20;
constexpr int kItemRight = 20;
constexpr int kDropMinWidth = 120;
constexpr int kBorder = 3;

bool IsSeparator(const MenuItem& item) { return item.command == 0 && item.text.empty(); }
}  // namespace

// An open menu survives the change when its index still exists, and a highlight past the new end
// is cleared. Indices are kept, not titles, so a reordered list shows whatever now sits there.
void MenuBar::SetMenus(const std::vector<Menu>& menus) {
  menus_ = menus;
  if (open_ >= static_cast<int>(menus_.size())) Dismiss();
  if (open_ >= 0 && item_ >= static_cast<int>(menus_[open_].items.size())) item_ = -1;
}

void MenuBar::SetScale(int scale) { scale_ = std::clamp(scale, 1, 8); }

int MenuBar::Height() const { return menus_.empty() ? 0 : kBarHeight * scale_; }

void MenuBar::Dismiss() {
  open_ = item_ = hot_ = -1;
  keyboard_ = tracking_ = false;
}

MenuBar::Box MenuBar::TitleBox(int menu) const {
  int x = 2 * scale_;
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const int w = UiTextWidth(menus_[i].title, scale_) + 2 * kTitlePad * scale_;
    if (i == menu) return {x, 0, w, Height()};
    x += w;
  }
  return {};
}

// At scale 1 two entries with a separator between them give a height of 6 + 20 + 8 + 20 = 54. The
// width grows with the longest text but never drops below 120.
MenuBar::Box MenuBar::DropDownBox() const {
  if (open_ < 0) return {};
  const Menu& m = menus_[open_];
  int w = kDropMinWidth * scale_, h = 2 * kBorder * scale_;
  for (const MenuItem& item : m.items) {
    w = std::max(w, UiTextWidth(item.text, scale_) + (kItemLeft + kItemRight) * scale_);
    h += (IsSeparator(item) ? kSeparatorHeight : kItemHeight) * scale_;
  }
  const Box title = TitleBox(open_);
  return {title.x, Height(), w, h};
}

// Adds up the heights above the entry, since separators are shorter. In that example the entry
// after the separator starts at 20 + 3 + 20 + 8 = 51.
MenuBar::Box MenuBar::ItemBox(int item) const {
  const Box drop = DropDownBox();
  if (open_ < 0 || item < 0 || item >= static_cast<int>(menus_[open_].items.size())) return {};
  int y = drop.y + kBorder * scale_;
  for (int i = 0; i < item; ++i)
    y += (IsSeparator(menus_[open_].items[i]) ? kSeparatorHeight : kItemHeight) * scale_;
  const int h = (IsSeparator(menus_[open_].items[item]) ? kSeparatorHeight : kItemHeight) * scale_;
  return {drop.x + kBorder * scale_, y, drop.w - 2 * kBorder * scale_, h};
}

int MenuBar::TitleAt(int x, int y) const {
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i)
    if (TitleBox(i).Contains(x, y)) return i;
  return -1;
}

int MenuBar::ItemAt(int x, int y) const {
  if (open_ < 0) return -1;
  for (int i = 0; i < static_cast<int>(menus_[open_].items.size()); ++i)
    if (!IsSeparator(menus_[open_].items[i]) && ItemBox(i).Contains(x, y)) return i;
  return -1;
}

// Leaves keyboard_ and tracking_ to the caller, because pointer and keyboard both open menus here.
void MenuBar::Open(int menu, bool selectFirst) {
  open_ = menu;
  hot_ = menu;
  item_ = -1;
  if (selectFirst) MoveItem(1);
}

void MenuBar::MoveItem(int step) {
  if (open_ < 0) return;
  const int n = static_cast<int>(menus_[open_].items.size());
  if (n == 0) return;
  int i = item_;
  for (int tries = 0; tries < n; ++tries) {
    // Without a highlight, down starts at the first entry and up at the last. Adding n keeps the
    // remainder from going negative: from 0 with step -1 and n = 5 it gives 4. Greyed entries can
    // be highlighted, and a menu of separators alone ends after n tries.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!IsSeparator(menus_[open_].items[i])) {
      item_ = i;
      return;
    }
  }
}

MenuBar::Outcome MenuBar::Choose(int item) {
  if (open_ < 0 || item < 0 || item >= static_cast<int>(menus_[open_].items.size())) return {true, 0};
  const MenuItem& chosen = menus_[open_].items[item];
  // A greyed item is refused and the menu stays open, as desktop menus do.
  if (!chosen.enabled || IsSeparator(chosen)) return {true, 0};
  const int command = chosen.command;
  Dismiss();
  return {true, command};
}

MenuBar::Outcome MenuBar::PointerMove(int x, int y) {
  if (open_ < 0) return {false, 0};
  const int title = TitleAt(x, y);
  if (title >= 0 && title != open_) Open(title, false);
  const int item = ItemAt(x, y);
  // Over a separator or the border the highlight clears; outside the drop-down the last one stays.
  if (item >= 0 || DropDownBox().Contains(x, y)) item_ = item;
  return {true, 0};
}

MenuBar::Outcome MenuBar::PointerDown(int x, int y) {
  const int title = TitleAt(x, y);
  if (title >= 0) {
    // The press that opens a menu sets tracking_ and its release clears it, so a second press on
    // the same title finds it false and closes the menu.
    if (open_ == title && !tracking_) {
      Dismiss();
    } else {
      keyboard_ = false;
      Open(title, false);
      tracking_ = true;
    }
    return {true, 0};
  }
  if (open_ >= 0) {
    if (DropDownBox().Contains(x, y)) {
      tracking_ = true;
      return {true, 0};
    }
    // A click elsewhere closes the menu and goes no further.
    Dismiss();
    return {true, 0};
  }
  if (y >= 0 && y < Height()) {
    Dismiss();
    return {true, 0};
  }
  // A press below the bar ends keyboard mode but is reported as unused, so the caller can still
  // act on it.
  if (keyboard_) {
    Dismiss();
    return {false, 0};
  }
  return {false, 0};
}

// Choosing on release serves both press-drag-release and two separate clicks. Releasing on the
// title keeps the menu open.
MenuBar::Outcome MenuBar::PointerUp(int x, int y) {
  const bool wasTracking = tracking_;
  tracking_ = false;
  if (open_ < 0) return {wasTracking, 0};
  const int item = ItemAt(x, y);
  if (item >= 0) return Choose(item);
  return {true, 0};
}

MenuBar::Outcome MenuBar::Key(MenuKey key, unsigned char letter, bool alt) {
  const int n = static_cast<int>(menus_.size());
  if (n == 0) return {false, 0};
  const unsigned char wanted = LowerCp1251(letter);
  if (key == MenuKey::AltTap) {
    if (Engaged()) {
      Dismiss();
    } else {
      keyboard_ = true;
      hot_ = 0;
    }
    return {true, 0};
  }
  // Tested before Engaged, so Alt with a letter opens a menu from an idle bar or switches from
  // another one.
  if (key == MenuKey::Letter && alt && wanted) {
    for (int i = 0; i < n; ++i)
      if (Mnemonic(menus_[i].title) == wanted) {
        keyboard_ = true;
        Open(i, true);
        return {true, 0};
      }
    return {Engaged(), 0};
  }
  if (!Engaged()) return {false, 0};
  switch (key) {
    case MenuKey::Escape:
      if (open_ >= 0) {
        open_ = item_ = -1;  // back to the highlighted title
        keyboard_ = true;
      } else {
        Dismiss();
      }
      return {true, 0};
    case MenuKey::Left:
    case MenuKey::Right: {
      const int from = open_ >= 0 ? open_ : std::max(hot_, 0);
      // Left adds n - 1 instead of subtracting 1: with four menus, 0 goes to 3.
      const int next = (from + (key == MenuKey::Right ? 1 : n - 1)) % n;
      if (open_ >= 0) Open(next, true);
      else hot_ = next;
      return {true, 0};
    }
    case MenuKey::Down:
    case MenuKey::Up:
      if (open_ < 0) Open(std::max(hot_, 0), true);
      else MoveItem(key == MenuKey::Down ? 1 : -1);
      return {true, 0};
    case MenuKey::Enter:
      if (open_ < 0) {
        Open(std::max(hot_, 0), true);
        return {true, 0};
      }
      // item_ may be -1 here; Choose then consumes the key without a command.
      return Choose(item_);
    case MenuKey::Letter:
      if (open_ >= 0) {
        const auto& items = menus_[open_].items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
          if (wanted && Mnemonic(items[i].text) == wanted) {
            // Set first so that a greyed entry, which Choose refuses, is left highlighted.
            item_ = i;
            return Choose(i);
          }
      } else {
        for (int i = 0; i < n; ++i)
          if (wanted && Mnemonic(menus_[i].title) == wanted) {
            Open(i, true);
            return {true, 0};
          }
      }
      return {true, 0};
    case MenuKey::AltTap: break;
  }
  return {true, 0};
}

// Tells whether a letter has a target without changing state. While a menu is open, a letter
// without Alt is looked up only among its entries, as in Key.
bool MenuBar::Matches(unsigned char letter, bool alt) const {
  const unsigned char wanted = LowerCp1251(letter);
  if (!wanted) return false;
  if (open_ >= 0 && !alt) {
    for (const MenuItem& item : menus_[open_].items)
      if (Mnemonic(item.text) == wanted) return true;
    return false;
  }
  for (const Menu& m : menus_)
    if (Mnemonic(m.title) == wanted) return true;
  return false;
}

void MenuBar::Draw(Canvas& canvas, int width) const {
  const int s = scale_, bar = Height();
  if (!bar) return;
  canvas.Fill(0, 0, width, bar, kFace);
  canvas.Fill(0, bar - s, width, s, kShadow);
  const int textY = (bar - kUiGlyphHeight * s) / 2;
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const Box b = TitleBox(i);
    // hot_ counts only in keyboard mode with nothing dropped; otherwise the open title is the lit
    // one.
    const bool lit = i == open_ || (keyboard_ && open_ < 0 && i == hot_);
    if (lit) canvas.Fill(b.x, b.y + s, b.w, b.h - 2 * s, kSelection);
    // Underlines show while the keyboard drives the bar, as on the desktop.
    DrawUiText(canvas, menus_[i].title, b.x + kTitlePad * s, textY, lit ? kSelectedText : kText, s,
               keyboard_);
  }
  if (open_ < 0) return;
  const Box d = DropDownBox();
  canvas.Fill(d.x, d.y, d.w, d.h, kFace);
  DrawBevel(canvas, d.x, d.y, d.w, d.h, s, true);
  const auto& items = menus_[open_].items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Box b = ItemBox(i);
    if (IsSeparator(items[i])) {
      // A dark line directly above a light one makes the groove; at scale 1 they lie 3 and 4
      // pixels into the 8-pixel row.
      canvas.Fill(b.x + s, b.y + b.h / 2 - s, b.w - 2 * s, s, kShadow);
      canvas.Fill(b.x + s, b.y + b.h / 2, b.w - 2 * s, s, kHighlight);
      continue;
    }
    const int ty = b.y + (b.h - kUiGlyphHeight * s) / 2;
    const int tx = d.x + kItemLeft * s;
    const bool lit = i == item_;
    if (lit) canvas.Fill(b.x, b.y, b.w, b.h, kSelection);
    if (!items[i].enabled) {
      // Greyed: engraved text, white shadow under grey, unless the highlight hides the shadow.
      if (!lit) DrawUiText(canvas, items[i].text, tx + s, ty + s, kHighlight, s, true);
      DrawUiText(canvas, items[i].text, tx, ty, kShadow, s, true);
    } else {
      DrawUiText(canvas, items[i].text, tx, ty, lit ? kSelectedText : kText, s, true);
    }
  }
}

}  // namespace platform
