// Message boxes drawn by the window toolkit, in one of the layouts "evntwin0.bin".."evntwin7.bin"
// chosen by the height the text needs.
#include "base/message_box.h"

#include <algorithm>
#include <cstdio>

#include "base/input/input_manager.h"
#include "base/res/font.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/message_layout.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "core/language.h"

namespace {

MessageResponder gResponder;
int gResult = -1;  // the answer when there is no screen manager to keep it

void StoreResult(int id) {
  gResult = id;
  if (ScreenManager* s = TheScreenManager()) s->result = id;
}

// Without a screen and without a responder nobody can answer: take the answer that changes nothing.
int UnattendedAnswer(int type) {
  switch (type) {
    case MSG_QUESTION: return ID_NO;
    case MSG_CONFIRM:
    case MSG_NOTICE:
    case MSG_YES_NO_CANCEL: return ID_CANCEL;
    default: return ID_OK;
  }
}

int16_t BoxHandler(Event& event) {
  if (!IsWidgetEvent(event, WE_RELEASED)) return 1;
  switch (event.param) {
    case 901:
    case 30720:
    case ID_CANCEL:
    case ID_OK:
    case 30723:
    case ID_YES:
    case ID_NO:
      StoreResult(event.param);
      event = WidgetEvent(WE_CLOSE, 10);
      return 2;
    default:
      return 1;
  }
}

int CountTextLines(const char* text) {
  ResourceRef<Font> font(Resources().GetFont("bigfont.fnt"));
  return font->CountLines(text, 240);
}

void HideUnusedButtons(Window& w, int type) {
  auto hide = [&w](int16_t id) { w.Send(WidgetEvent(WE_CLEAR_FLAGS, id, WF_ACTIVE | WF_VISIBLE)); };
  if (type != MSG_CONFIRM && type != MSG_NOTICE && type != MSG_YES_NO_CANCEL) hide(ID_CANCEL);
  if (type != MSG_INFO && type != MSG_CONFIRM && type != MSG_INFO2) hide(ID_OK);
  if (type != MSG_QUESTION && type != MSG_YES_NO_CANCEL) {
    hide(ID_YES);
    hide(ID_NO);
  }
}

// Three answers side by side in the box's width: Yes, No, Cancel. Escape belongs to Cancel alone.
void ArrangeThreeButtons(Window& w) {
  static constexpr int16_t kIds[3] = {ID_YES, ID_NO, ID_CANCEL};
  for (int i = 0; i < 3; ++i) {
    Widget* b = w.FindWidget(kIds[i]);
    if (!b) continue;
    b->x = static_cast<int16_t>(msgbox::kThreeButtonsLeft + i * msgbox::kThreeButtonsStep);
    if (kIds[i] == ID_NO)
      if (auto* button = dynamic_cast<ButtonWidget*>(b)) button->hotKey = -1;
  }
}

// A help text closes on any click: a button going down or up (a right button only as it goes up).
void WaitForClick() {
  InputManager* input = sys::Get().input.get();
  for (;;) {
    PumpMessages();
    Event e = input ? input->GetEvent() : Event{};
    if (e.type == EV_LEFT_DOWN || e.type == EV_LEFT_UP || e.type == EV_RIGHT_UP) return;
    if (!input) return;  // no input can ever arrive
  }
}

}  // namespace

namespace msgbox {

BoxLayout ChooseLayout(int lines, int type, int x, int y) {
  BoxLayout b;
  int needed = lines * 16 + (type == MSG_HELP ? 0 : 39);
  int n = std::min((needed - 12) / 45, 7);
  if (n <= 0) n = type == MSG_HELP ? 0 : 1;
  b.number = n;
  b.height = n * 45 + 129;
  b.x = (x == -1 || x + kBoxWidth > 638) ? 97 : x;
  b.y = (y == -1 || y + b.height > 478) ? std::min((480 - b.height) / 2, 28) : y;
  return b;
}

}  // namespace msgbox

void SetMessageResponder(MessageResponder responder) { gResponder = std::move(responder); }

int MessageResult() {
  ScreenManager* s = TheScreenManager();
  return s ? s->result : gResult;
}

void ShowMessage(const char* text, int type, int x, int y) {
  if (!text) text = "";
  text = lang::Tr(text);
  if (type < MSG_INFO || type > MSG_YES_NO_CANCEL) type = MSG_INFO;  // a box must offer a way out
  ScreenManager* screen = TheScreenManager();
  if (gResponder || !screen || !screen->active || !HaveResources()) {
    int answer = gResponder ? gResponder(text, type) : UnattendedAnswer(type);
    if (type != MSG_HELP) StoreResult(answer);
    return;
  }

  msgbox::BoxLayout box = msgbox::ChooseLayout(CountTextLines(text), type, x, y);
  char entry[20];
  std::snprintf(entry, sizeof(entry), "evntwin%d.bin", box.number);
  std::unique_ptr<Window> w = CreateWindowFromLayout(static_cast<int16_t>(box.x), static_cast<int16_t>(box.y), entry);
  HideUnusedButtons(*w, type);
  if (type == MSG_YES_NO_CANCEL) ArrangeThreeButtons(*w);
  w->Send(WidgetTextEvent(WE_SET_TEXT, 1, text));

  if (type == MSG_HELP) {
    screen->AddWindow(w.get(), -1, true);
    WaitForClick();
    screen->RemoveWindow(w.get());
  } else {
    screen->RunDialog(w.get(), BoxHandler, false);
  }
}

bool AskYesNo(const char* question) {
  ShowMessage(question, MSG_QUESTION);
  return MessageResult() == ID_YES;
}

int AskYesNoCancel(const char* question) {
  ShowMessage(question, MSG_YES_NO_CANCEL);
  const int answer = MessageResult();
  return answer == ID_YES || answer == ID_NO ? answer : ID_CANCEL;
}
