// The text entry field and its editing loop.
#include <string>

#include "base/input/input_manager.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "base/wait.h"

namespace {

constexpr int kCharEnter = 10;
constexpr int kCharRubOut = 127;

// The cursor block's keys that have nothing to do in a line of text: without this they would type
// the digit of the number pad key that shares their code.
bool InertCursorKey(int scanCode) {
  switch (scanCode) {
    case SC_UP: case SC_DOWN: case SC_PAGE_UP: case SC_PAGE_DOWN: case SC_INSERT: return true;
    default: return false;
  }
}

// The keypad keys type their digits whatever the key translation says.
char KeypadDigit(int scanCode) {
  switch (scanCode) {
    case 0x47: return '7';
    case 0x48: return '8';
    case 0x49: return '9';
    case 0x4B: return '4';
    case 0x4C: return '5';
    case 0x4D: return '6';
    case 0x4F: return '1';
    case 0x50: return '2';
    case 0x51: return '3';
    case 0x52: return '0';
    default: return 0;
  }
}

}  // namespace

EditWidget::EditWidget(const Setup& s)
    : LabelWidget(s.x, s.y, s.width, s.height, "", s.fontName, s.colour, s.alignment, s.id,
                  LABEL_OWN_TEXT),
      backgroundSprite(s.backgroundSprite),
      maxLength(s.maxLength),
      areaX(s.areaX),
      areaY(s.areaY),
      areaWidth(s.areaWidth),
      areaHeight(s.areaHeight),
      maxLines(s.maxLines),
      keepText(s.keepText),
      kind(s.kind) {
  // The initial text fills at most the field's length.
  std::string initial = s.text ? s.text : "";
  if (maxLength >= 0 && initial.size() > static_cast<size_t>(maxLength)) initial.resize(maxLength);
  CopyText(initial.c_str());
  if (s.backgroundName) background = Resources().GetIcon(s.backgroundName);
}

EditWidget::~EditWidget() {
  if (background && HaveResources()) Resources().Release(background);
}

bool EditWidget::Fits(const std::string& s, size_t from, size_t to) const {
  if (!font) return true;
  std::string part = s.substr(from, to - from);
  return font->TextWidth(part.c_str()) <= width;
}

void EditWidget::Draw() {
  if (background)
    DrawIcon(background, static_cast<int16_t>(areaX + (window ? window->x : 0)),
             static_cast<int16_t>(areaY + (window ? window->y : 0)), backgroundSprite, false);
  if (!font) return;
  const std::string& text = shown_ ? *shown_ : own_;
  if (kind == 3) {
    size_t from = std::min<size_t>(static_cast<size_t>(scroll), text.size());
    size_t to = text.size();
    while (to > from && !Fits(text, from, to)) --to;
    std::string part = text.substr(from, to - from);
    font->DrawTextWrapped(part.c_str(), ScreenX(), ScreenY(), width, height, colour, alignment);
  } else {
    font->DrawTextWrapped(text.c_str(), ScreenX(), ScreenY(), width, height, colour, alignment);
  }
}

// For a scrolling line: the offset moves right until the text up to the cursor fits, then left
// while one more character still fits.
void EditWidget::FollowCursor(const std::string& working) {
  if (scroll > cursor) scroll = cursor;
  if (kind != 3) return;
  std::string shown = working;
  shown.insert(static_cast<size_t>(cursor), 1, '_');
  size_t end = static_cast<size_t>(cursor) + 1;
  while (scroll < cursor && !Fits(shown, static_cast<size_t>(scroll), end)) ++scroll;
  while (scroll > 0 && Fits(shown, static_cast<size_t>(scroll - 1), end)) --scroll;
}

void EditWidget::ShowEditing(const std::string& working) {
  FollowCursor(working);
  editing_ = working;
  editing_.insert(static_cast<size_t>(cursor), 1, '_');
  shown_ = &editing_;
  // The background sprite covers the old text; repaint the window's widgets behind it otherwise.
  Draw();
  Present();
}

bool EditWidget::OnCancelButton(const Event& click) const {
  const Widget* cancel = window ? window->FindWidget(ID_CANCEL) : nullptr;
  return cancel && (cancel->flags & WF_ACTIVE) && (cancel->flags & WF_VISIBLE) && cancel->Inside(click);
}

int16_t EditWidget::Edit(Event& event) {
  InputManager* input = sys::Get().input.get();
  if (!input) return EVENT_IGNORED;  // nothing could be typed: the text stays as it is
  const std::string saved = own_;
  std::string working = keepText ? own_ : std::string();
  cursor = static_cast<int>(working.size());
  scroll = 0;
  ShowEditing(working);

  for (bool done = false; !done;) {
    PumpMessages();
    Event e = input->GetEvent();
    if (e.type == EV_LEFT_DOWN && !Inside(e)) {
      // A click elsewhere ends the edit first, so that a dialog's OK never loses what was typed:
      // on the window's Cancel button as Escape would, anywhere else as Enter would. The click
      // then goes on to what it was aimed at.
      if (OnCancelButton(e)) working = saved;
      input->PutBack(e);
      break;
    }
    if (e.type != EV_KEY_DOWN) continue;
    const int scan = e.code;
    if (scan == SC_ESCAPE) {
      working = saved;
      done = true;
    } else if (scan == SC_LEFT) {
      if (cursor > 0) --cursor;
    } else if (scan == SC_RIGHT) {
      if (cursor < static_cast<int>(working.size())) ++cursor;
    } else if (scan == SC_DELETE) {
      if (cursor < static_cast<int>(working.size())) working.erase(static_cast<size_t>(cursor), 1);
    } else if (input->LastKeyExtended() && (scan == SC_HOME || scan == SC_END || InertCursorKey(scan))) {
      if (scan == SC_HOME) cursor = 0;
      if (scan == SC_END) cursor = static_cast<int>(working.size());
    } else {
      input->KeyToChar(e);
      const int ch = static_cast<uint16_t>(e.code);
      char typed = KeypadDigit(scan);
      if (ch == kCharEnter) {
        done = true;
      } else if (ch == kCharRubOut) {
        if (cursor > 0) working.erase(static_cast<size_t>(--cursor), 1);
      } else if (typed || (ch > 0 && ch < 256)) {
        if (!typed) typed = static_cast<char>(ch);
        if (static_cast<int>(working.size()) < maxLength - 1) {
          working.insert(static_cast<size_t>(cursor), 1, typed);
          if (kind != 3 && font && font->CountLines(working.c_str(), width) > maxLines) {
            working.erase(static_cast<size_t>(cursor), 1);  // the text must keep within its lines
          } else {
            ++cursor;
          }
        }
      }
    }
    if (!done) ShowEditing(working);
  }

  shown_ = nullptr;
  CopyText(working.c_str());
  cursor = 0;
  scroll = 0;
  Draw();
  Present();
  event.type = EV_WIDGET;
  event.code = WE_PRESSED;
  event.param = id;
  return EVENT_REWRITTEN;
}

int16_t EditWidget::HandleEvent(Event& event) {
  if (!(flags & WF_ACTIVE)) return event.type == EV_WIDGET ? CommonHandling(event) : EVENT_IGNORED;
  if (event.type == EV_RIGHT_DOWN && Inside(event)) {
    event.type = EV_WIDGET;
    event.code = WE_HELP;
    event.param = id;
    event.modifiers = MOD_RIGHT_BUTTON;
    return EVENT_REWRITTEN;
  }
  if (event.type == EV_LEFT_DOWN && Inside(event)) return Edit(event);
  if (event.type == EV_WIDGET && event.param == id) {
    switch (event.code) {
      case WE_SET_TEXT:
        CopyText(EventPointer(event));
        return EVENT_TAKEN;
      case WE_GET_TEXT:
        SetEventPointer(event, own_.c_str());
        return EVENT_TAKEN;
      case WE_SET_MAX_LENGTH:
        maxLength = static_cast<int>(event.value);
        return EVENT_TAKEN;
      default:
        break;
    }
  }
  return CommonHandling(event);
}
