// The input steps of a play script as the messages the headless backend delivers: keys and typed
// text with their modifiers, pointer moves, clicks and drags with the modifiers held around them,
// and the modifier keys a `hold` keeps down until its `release`. `redmap play` and the monkey test
// feed the editor through it.
#pragma once

#include <functional>

#include "platform/headless/headless.h"
#include "play_script.h"

namespace play {

class InputSteps {
 public:
  using Sink = std::function<void(platform::ScriptStep)>;
  explicit InputSteps(Sink sink) : sink_(std::move(sink)) {}

  // Hands on the messages of a Key, Type, Move, Click, RightClick, Drag, Hold or Release step and
  // returns true; any other step gives nothing and returns false.
  bool Expand(const Action& a);
  // A left or right click at a frame-buffer position (what `press` makes of a widget's centre).
  void ClickAt(int x, int y, bool right);

 private:
  void Push(platform::ScriptStep step) { sink_(std::move(step)); }
  void Pointer(int x, int y, platform::PointerAction action) { Push(platform::ScriptStep::Pointer(x, y, action)); }
  void Stroke(const KeyStroke& k);
  // Presses the modifier keys of `m` that are not held already and returns them; a key held by
  // `hold` stays down through the step.
  Modifiers PressModifiers(const Modifiers& m);
  void ReleaseModifiers(const Modifiers& m);
  void PointerStep(const Action& a);

  Sink sink_;
  Modifiers held_;  // keys held down by `hold` steps
};

}  // namespace play
