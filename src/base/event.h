// The 16-byte record that managers, windows and widgets receive.
#pragma once

#include <cstdint>

enum EventType : int16_t {
  EV_NONE = 0,
  EV_KEY_DOWN = 1,
  EV_KEY_UP = 2,
  EV_MOUSE_MOVE = 4,
  EV_LEFT_DOWN = 8,  // a double click arrives as this type too
  EV_LEFT_UP = 16,
  EV_RIGHT_DOWN = 32,
  EV_RIGHT_UP = 64,
  EV_WIDGET = 0x200,
  EV_COMMAND = 0x4000,
};

// Command codes carried in `code` when `type` has the EV_COMMAND bit.
enum LoopCommand : int16_t {
  CMD_END_LOOP = 1,
  CMD_REMOVE_MANAGER = 2,
  CMD_END_LOOP_RESULT = 4,
};

// Modifier bits.
enum : uint16_t {
  MOD_RIGHT_SHIFT = 1,
  MOD_LEFT_SHIFT = 2,
  MOD_CTRL = 4,
  MOD_ALT = 32,
  MOD_SHIFT = MOD_RIGHT_SHIFT | MOD_LEFT_SHIFT,
  MOD_MARK_100 = 0x100,
  MOD_RIGHT_BUTTON = 0x200,  // widget event made by the right mouse button
};

struct Event {
  int16_t type = EV_NONE;
  int16_t code = 0;      // key code, pointer x, widget event kind or command code
  int16_t param = 0;     // pointer y or widget id
  uint16_t modifiers = 0;
  uint32_t extra = 0;    // carried unchanged
  uint32_t value = 0;    // loop result, or a widget command's argument (a number or a text address)
};
static_assert(sizeof(Event) == 16, "Event is a 16-byte record");
