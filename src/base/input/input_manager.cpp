#include "base/input/input_manager.h"

#include "base/fatal.h"
#include "base/system.h"
#include "platform/platform.h"

int16_t InputManager::Open(int16_t) {
  FlushEvents();
  modifiers_ = 0;
  BuildKeyTable(keyTable_);
  MarkOpen(KIND_INPUT, -1, "inputManager");
  return 0;
}

void InputManager::Close() {
  if (!active) return;
  FlushEvents();
  active = 0;
}

int16_t InputManager::Main(Event&) { return 0; }

void InputManager::Add(const Event& event, bool extended) {
  queue_[head_] = event;
  extended_[head_] = extended;
  head_ = static_cast<int16_t>((head_ + 1) % kQueueSize);
  if (head_ == tail_) tail_ = static_cast<int16_t>((tail_ + 1) % kQueueSize);
}

void InputManager::PutBack(const Event& event) {
  tail_ = static_cast<int16_t>((tail_ + kQueueSize - 1) % kQueueSize);
  if (tail_ == head_) head_ = static_cast<int16_t>((head_ + kQueueSize - 1) % kQueueSize);
  queue_[tail_] = event;
  extended_[tail_] = lastExtended_;  // the event put back is the one taken last
}

void InputManager::FlushEvents() { head_ = tail_ = 0; }

Event InputManager::GetEvent() {
  lastExtended_ = false;
  lastTakenEmpty_ = !active || head_ == tail_;
  if (lastTakenEmpty_) return Event{};
  Event e = queue_[tail_];
  lastExtended_ = extended_[tail_];
  tail_ = static_cast<int16_t>((tail_ + 1) % kQueueSize);
  return e;
}

namespace {
uint16_t ModifierOf(int code) {
  switch (code) {
    case SC_CTRL: return MOD_CTRL;
    case SC_LEFT_SHIFT: return MOD_LEFT_SHIFT;
    case SC_RIGHT_SHIFT: return MOD_RIGHT_SHIFT;
    case SC_ALT: return MOD_ALT;
    default: return 0;
  }
}
}  // namespace

bool InputManager::PostKeyMessage(bool pressed, int scanCode) {
  if (!active) return true;
  Event e;
  e.type = pressed ? EV_KEY_DOWN : EV_KEY_UP;
  // The numeric pad's Enter differs only in its extended prefix, which the low byte drops.
  e.code = static_cast<int16_t>(scanCode & 0xFF);
  if (uint16_t bit = ModifierOf(e.code)) {
    if (pressed) modifiers_ |= bit;
    else modifiers_ &= static_cast<uint16_t>(~bit);
  }
  e.modifiers = modifiers_;
  Add(e, (scanCode & 0xFF00) == 0xE000);

  sys::Objects& s = sys::Get();
  if (pressed && s.screen && s.screen->active) {
    if (e.code == SC_F12 && (modifiers_ & MOD_SHIFT)) {
      if (s.hooks.screenshot) s.hooks.screenshot();
    } else if (e.code == SC_F1) {
      if (s.hooks.help) s.hooks.help();
    } else if (e.code == SC_F4) {
      if (s.hooks.toggleFullScreen) s.hooks.toggleFullScreen();
    }
  }
  return false;
}

bool InputManager::PostMouseMessage(PointerNote note, int windowX, int windowY) {
  if (!active || busy_) return true;
  busy_ = 1;
  Event e;
  bool capture = false, release = false;
  switch (note) {
    case PointerNote::Move: e.type = EV_MOUSE_MOVE; break;
    case PointerNote::LeftDown:
    case PointerNote::LeftDouble: e.type = EV_LEFT_DOWN; capture = true; break;
    case PointerNote::LeftUp: e.type = EV_LEFT_UP; release = true; break;
    case PointerNote::RightDown:
    case PointerNote::RightDouble: e.type = EV_RIGHT_DOWN; capture = true; break;
    case PointerNote::RightUp: e.type = EV_RIGHT_UP; release = true; break;
  }
  if (capture) platform::Get().CaptureMouse(true);
  if (release) platform::Get().CaptureMouse(false);

  sys::Objects& s = sys::Get();
  Assert(s.clientWidth > 0 && s.clientHeight > 0, "Base\\INPUTMGR", __LINE__);
  // While a button is held the pointer is captured and may leave the window; left of or above
  // it the position is negative. Read as signed 16-bit values such positions stay left or above
  // at every scale (unsigned they would land far to the right or below in a scaled window, and
  // a stroke dragged off the left edge would paint the view's right column).
  const int32_t x = static_cast<int16_t>(windowX);
  const int32_t y = static_cast<int16_t>(windowY);
  e.code = static_cast<int16_t>(x * 640 / s.clientWidth);
  e.param = static_cast<int16_t>(y * 480 / s.clientHeight);
  if (e.type == EV_MOUSE_MOVE && e.code > 3 && e.code < 636 && e.param > 3 && e.param < 476 &&
      s.hooks.setMouseCursor)
    s.hooks.setMouseCursor(1000);

  const bool none = e.type == EV_NONE;
  if (!none) {
    e.modifiers = modifiers_;
    Add(e);
  }
  busy_ = 0;
  return none;
}
