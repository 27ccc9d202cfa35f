/*
 * Runs a file picker over a list read once, when the object is constructed. Opening builds and
 * fills the window; Main turns keys, row presses and scrolling into changes of two shared numbers,
 * the first visible entry and the selected one, and DrawList copies both into the widgets and the
 * knob. Accepting or cancelling rewrites the event into an end-of-loop command. Closing stores the
 * selected name outside the object, so it can be read after the requester is gone.
 */
#include "editor/requester/file_requester.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/font.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "core/text.h"
#include "editor/main_window.h"

namespace requester {
namespace {

constexpr uint8_t kSelectedColour = 232, kRowColour = 1;
constexpr int kTrackSpan = kKnobBottom - kKnobTop;  // 156
constexpr int kKnobIdle = 134;                      // where the knob stays with one page of files

std::string& Chosen() {
  static std::string chosen;
  return chosen;
}

void PointerPosition(int& x, int& y) {
  x = y = 0;
  if (MouseManager* m = TheMouseManager()) m->GetMousePosition(x, y);
}

void SetCursor(int index) {
  if (MouseManager* m = TheMouseManager()) m->SetMouseCursor(index);
}

}  // namespace

const std::string& ChosenFileName() { return Chosen(); }

// Scales by hundredths in whole numbers. With 20 files n is 11 and the step 1427, so a pointer 143
// below the window's top gives (143 - 56 - 9) * 100 / 1427 = 5. The result is then held between 0
// and count - 10, or at 0 for a list shorter than a page.
int TopFromTrack(int pointerY, int windowY, int count) {
  const int n = std::max(count - 9, 1);
  // From 15710 files on, 15700 / n rounds down to 0; the step stays at 1, as it is from 7851 on.
  const int step = std::max(15700 / n, 1);
  int top = (pointerY - (windowY + kKnobTop) - 9) * 100 / step;
  if (top + 9 >= count) top = count - kRows;
  return std::max(top, 0);
}

// Measures again after each byte dropped. Without a font the title passes through uncut.
std::string FitTitle(const Font* font, std::string title) {
  while (font && !title.empty() && font->TextWidth(title.c_str()) >= kRowPixels) title.pop_back();
  return title;
}

FileRequester::FileRequester(int16_t x, int16_t y, int mode, const std::string&,
                             const std::filesystem::path& folder, const std::string& extension)
    : x_(x), y_(y), mode_(mode), entries_(BuildList(folder, extension)) {
  UpdateMenu();
}

FileRequester::~FileRequester() {
  if (active) Close();
}

int16_t FileRequester::Open(int16_t orderValue) {
  Chosen().clear();
  window_ = CreateWindowFromLayout(x_, y_, "request.bin");
  if (!window_) OutOfMemory();
  // The window takes ownership on the next line; knob_ is a plain pointer for moving the sprite,
  // valid only while the window lives.
  knob_ = new SpriteWidget(kKnobX, kKnobTop, 8, 17, "scroll.icn", 4, 0, ID_KNOB, SPRITE_PLAIN, 0);
  window_->AddWidget(std::unique_ptr<Widget>(knob_), -1);
  window_->Send(WidgetTextEvent(WE_SET_TEXT, ID_CAPTION, "Загрузить:"_cp));
  window_->Send(WidgetEvent(WE_SET_MAX_LENGTH, ID_TITLE, 255));
  DrawList(false);
  AddWindow(window_.get(), -1, true);
  SetOkEnabled(false);
  MarkOpen(KIND_EDITOR, orderValue, "fileRequester");
  return 0;
}

void FileRequester::Close() {
  Chosen().clear();
  if (selection_ >= 0 && selection_ < Count())
    Chosen() = entries_[selection_].fileName + entries_[selection_].extension;
  if (window_) {
    RemoveWindow(window_.get());
    window_.reset();
  }
  knob_ = nullptr;
  active = 0;
}

void FileRequester::SetOkEnabled(bool on) {
  if (!window_) return;
  if (on) {
    window_->Send(WidgetEvent(WE_CLEAR_FLAGS, ID_OK, WF_DISABLED));
    window_->Send(WidgetEvent(WE_SET_FLAGS, ID_OK, WF_ACTIVE));
  } else {
    window_->Send(WidgetEvent(WE_SET_FLAGS, ID_OK, WF_DISABLED));
    window_->Send(WidgetEvent(WE_CLEAR_FLAGS, ID_OK, WF_ACTIVE));
  }
  // The button was drawn again in its new state; the screen shows it too.
  if (const Widget* ok = window_->FindWidget(ID_OK); ok && window_->IsOpen()) ok->Present();
}

void FileRequester::DrawList(bool present) {
  if (!window_) return;
  ResourceRef<Font> held(HaveResources() ? Resources().GetFont("bigfont.fnt") : nullptr);
  Font* font = held.get();
  for (int r = 0; r < kRows; ++r) {
    const int16_t id = static_cast<int16_t>(ID_FIRST_ROW + r);
    const int e = top_ + r;
    if (e < Count()) {
      window_->Send(WidgetEvent(WE_SET_FLAGS, id, WF_VISIBLE));
      const std::string row = FitTitle(font, entries_[e].title);
      window_->Send(WidgetTextEvent(WE_SET_TEXT, id, row.c_str()));
    } else {
      window_->Send(WidgetEvent(WE_CLEAR_FLAGS, id, WF_VISIBLE));
    }
    window_->Send(WidgetEvent(WE_SET_COLOUR, id, e == selection_ ? kSelectedColour : kRowColour));
  }

  window_->Send(WidgetEvent(WE_SET_FLAGS, ID_TITLE, WF_ACTIVE));
  if (selection_ >= 0 && selection_ < Count()) {
    window_->Send(WidgetTextEvent(WE_SET_TEXT, ID_TITLE, entries_[selection_].title.c_str()));
    if (showChosenFile) showChosenFile(entries_[selection_].fileName + entries_[selection_].extension);
  }
  if (mode_ == 0) window_->Send(WidgetEvent(WE_CLEAR_FLAGS, ID_TITLE, WF_ACTIVE));

  // Multiplying before dividing keeps the precision: 20 files with top_ at 5 give 5 * 156 / 10 +
  // 56 = 134, and top_ at 10 gives 212, the end of the travel. The one-page case also avoids a
  // division by zero at exactly 10 files.
  if (knob_)
    knob_->y = static_cast<int16_t>(Count() <= kRows ? kKnobIdle
                                                     : top_ * kTrackSpan / (Count() - kRows) + kKnobTop);
  if (present) window_->Redraw(true);
}

int16_t FileRequester::End(Event& event, int16_t result) {
  event = Event{};
  event.type = EV_COMMAND;
  event.code = CMD_END_LOOP_RESULT;
  event.value = static_cast<uint16_t>(result);
  return 2;
}

int16_t FileRequester::Main(Event& event) {
  if (!(event.type & eventMask)) {
    if (event.type == EV_NONE) return 0;
    event = Event{};
    return 2;
  }
  if (event.modifiers & MOD_RIGHT_BUTTON) return 1;

  if (event.type == EV_KEY_DOWN) {
    if (event.code == SC_UP && selection_ > 0) {
      --selection_;
      if (selection_ < top_) --top_;
      DrawList(true);
    } else if (event.code == SC_DOWN && selection_ < Count() - 1) {
      ++selection_;
      if (selection_ >= top_ + kRows) ++top_;
      DrawList(true);
    }
    return 1;
  }
  if (event.type != EV_WIDGET) return 1;

  const int16_t id = event.param;
  if (event.code == WE_PRESSED) {
    if (id == ID_ROW_UP) {
      if (top_ > 0) --top_;
      DrawList(true);
    } else if (id == ID_ROW_DOWN) {
      if (top_ + kRows < Count()) ++top_;
      DrawList(true);
    } else if (id == ID_TRACK) {
      int px, py;
      PointerPosition(px, py);
      top_ = TopFromTrack(py, y_, Count());
      DrawList(true);
    } else if (id >= ID_FIRST_ROW && id <= ID_LAST_ROW) {
      const int e = top_ + (id - ID_FIRST_ROW);
      // Pressing the selected row again accepts it, as OK does. The test must come before
      // selection_ changes, or the first press would already end the run.
      if (e == selection_) return End(event, ID_OK);
      selection_ = e;
      // An index past the last entry means an empty row; keeping it would leave selection_
      // pointing beyond entries_, so it returns to -1.
      if (selection_ < Count()) {
        SetOkEnabled(true);
      } else {
        selection_ = -1;
        SetOkEnabled(false);
      }
      DrawList(true);
    } else if (id == ID_KNOB) {
      DragKnob();
    }
    return 1;
  }
  if (event.code == WE_RELEASED) {
    if (id == ID_CANCEL) return End(event, ID_CANCEL);
    if (id == ID_OK) {
      if (selection_ < 0 && typedName_.empty()) {
        ShowMessage("Выберите файл из списка или отмените действия."_cp, MSG_INFO);
        return 1;
      }
      return End(event, ID_OK);
    }
  }
  return 1;
}

void FileRequester::DragKnob() {
  InputManager* input = sys::Get().input.get();
  if (!input || !knob_) return;
  SetCursor(4);
  const bool scrolls = Count() > kRows;
  // Pixels of knob travel per row: 20 files give 156 / 11, about 14.2, so a knob 78 pixels down
  // shows top row 5. At the very bottom the quotient comes near 11, and the clamp in the loop
  // holds top_ at 10.
  const double step = scrolls ? static_cast<double>(kTrackSpan) / (Count() - 9) : 1.0;
  int px, py;
  PointerPosition(px, py);
  // The distance from knob to pointer stays fixed during the drag, so the knob follows from where
  // it was grabbed instead of jumping. It also shifts the knob's limits into pointer coordinates
  // for the clamp.
  const int grab = py - knob_->y;
  // Queued events are dropped first, so an old button release cannot end the drag at once.
  input->FlushEvents();
  for (;;) {
    PumpMessages();
    Event e = input->GetEvent();
    if (e.type == EV_LEFT_UP || e.type == EV_RIGHT_UP) break;
    if (e.type != EV_MOUSE_MOVE) continue;
    const int y = std::clamp<int>(e.param, grab + kKnobTop, grab + kKnobBottom);
    e.param = static_cast<int16_t>(y);
    if (MouseManager* m = TheMouseManager()) m->Main(e);
    knob_->y = static_cast<int16_t>(y - grab);
    if (scrolls) {
      const int t = static_cast<int>((knob_->y - kKnobTop) / step);
      if (t != top_) {
        top_ = std::clamp(t, 0, Count() - kRows);
        DrawList(false);
      }
    }
    window_->Redraw(true);
  }
  SetCursor(6);
  // The loop swallowed the release itself, so the knob's pressed flag is cleared here. The last
  // draw then settles the knob at the place for top_, or back at 134 when all files fit on one
  // page.
  window_->Send(WidgetEvent(WE_CLEAR_FLAGS, ID_KNOB, WF_PRESSED));
  DrawList(true);
}

}  // namespace requester
