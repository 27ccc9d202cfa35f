/*
 * Turns one script action into a series of key and pointer messages and hands them to the sink in
 * the order they should arrive. Modifiers are pressed before a step and released after it, except
 * those in held_, which hold and release steps change and which stay down across calls.
 */
#include "play_input.h"

#include <algorithm>
#include <cstdlib>

namespace play {

namespace {

using platform::ScriptStep;

// Pointer moves of a drag, at most this many pixels apart, so a stroke reaches every cell between.
constexpr int kDragStep = 4;
// Numbered like KeyStroke::scan, since both are passed to ScriptStep::Key.
constexpr int kCtrl = 29, kShift = 42, kAlt = 56;

}  // namespace

void InputSteps::Stroke(const KeyStroke& k) {
  const Modifiers pressed = PressModifiers({k.shift, k.ctrl, k.alt});
  Push(ScriptStep::Key(k.scan, true));
  Push(ScriptStep::Key(k.scan, false));
  ReleaseModifiers(pressed);
}

Modifiers InputSteps::PressModifiers(const Modifiers& m) {
  // Keeps only the keys that are up now. With shift held, a step asking for shift+ctrl presses
  // ctrl alone, and only ctrl is released after it.
  const Modifiers pressed{m.shift && !held_.shift, m.ctrl && !held_.ctrl, m.alt && !held_.alt};
  if (pressed.ctrl) Push(ScriptStep::Key(kCtrl, true));
  if (pressed.shift) Push(ScriptStep::Key(kShift, true));
  if (pressed.alt) Push(ScriptStep::Key(kAlt, true));
  return pressed;
}

// Lets go in the reverse of the order in which PressModifiers presses. Callers pass what was
// really pressed, or a held key would come up too early.
void InputSteps::ReleaseModifiers(const Modifiers& m) {
  if (m.alt) Push(ScriptStep::Key(kAlt, false));
  if (m.shift) Push(ScriptStep::Key(kShift, false));
  if (m.ctrl) Push(ScriptStep::Key(kCtrl, false));
}

void InputSteps::ClickAt(int x, int y, bool right) {
  Pointer(x, y, platform::PTR_MOVE);
  Pointer(x, y, right ? platform::PTR_RIGHT_DOWN : platform::PTR_LEFT_DOWN);
  Pointer(x, y, right ? platform::PTR_RIGHT_UP : platform::PTR_LEFT_UP);
}

void InputSteps::PointerStep(const Action& a) {
  switch (a.kind) {
    case Action::Move: Pointer(a.x1, a.y1, platform::PTR_MOVE); break;
    case Action::Click: ClickAt(a.x1, a.y1, false); break;
    case Action::RightClick: ClickAt(a.x1, a.y1, true); break;
    default: {
      Pointer(a.x1, a.y1, platform::PTR_MOVE);
      Pointer(a.x1, a.y1, platform::PTR_LEFT_DOWN);
      // At least one step, so even a drag that ends where it began sends a move before the button
      // comes up. From (10, 10) to (30, 15) the longer side is 20, giving 5 steps: the first move
      // goes to (14, 11) and the last exactly to the end.
      const int steps = std::max(1, std::max(std::abs(a.x2 - a.x1), std::abs(a.y2 - a.y1)) / kDragStep);
      for (int i = 1; i <= steps; ++i)
        Pointer(a.x1 + (a.x2 - a.x1) * i / steps, a.y1 + (a.y2 - a.y1) * i / steps, platform::PTR_MOVE);
      Pointer(a.x2, a.y2, platform::PTR_LEFT_UP);
      break;
    }
  }
}

bool InputSteps::Expand(const Action& a) {
  switch (a.kind) {
    case Action::Key:
    case Action::Type:
      for (const KeyStroke& k : a.strokes) Stroke(k);
      return true;
    case Action::Move:
    case Action::Click:
    case Action::RightClick:
    case Action::Drag: {
      const Modifiers pressed = PressModifiers(a.modifiers);
      PointerStep(a);
      ReleaseModifiers(pressed);
      return true;
    }
    case Action::Hold: {
      const Modifiers pressed = PressModifiers(a.modifiers);
      // Only newly pressed keys are added; holding a key twice sends nothing the second time, and
      // one release frees it.
      held_.shift |= pressed.shift, held_.ctrl |= pressed.ctrl, held_.alt |= pressed.alt;
      return true;
    }
    case Action::Release: {
      // A release that names no key means all held ones; naming a key that is not held sends
      // nothing.
      const bool all = !a.modifiers.Any();
      const Modifiers letGo{held_.shift && (all || a.modifiers.shift), held_.ctrl && (all || a.modifiers.ctrl),
                            held_.alt && (all || a.modifiers.alt)};
      ReleaseModifiers(letGo);
      held_.shift &= !letGo.shift, held_.ctrl &= !letGo.ctrl, held_.alt &= !letGo.alt;
      return true;
    }
    default:
      // Tells the caller to carry out the step itself, as the script runner does for waits,
      // answers and shots.
      return false;
  }
}

}  // namespace play
