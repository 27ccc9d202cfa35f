// The input manager ("inputManager", module INPUTMGR): turns the window's key and pointer
// notifications into events, keeps them in a 32-slot ring queue and translates key events into
// characters for text entry. It is opened by InitSystem and never listed.
#pragma once

#include <cstdint>

#include "base/event.h"
#include "base/manager.h"

// Pointer notifications, as the window procedure passes them on.
enum class PointerNote : uint8_t {
  Move,
  LeftDown,
  LeftUp,
  LeftDouble,
  RightDown,
  RightUp,
  RightDouble,
};

// Scan codes (PC set 1) the program gives a meaning to.
enum ScanCode : int {
  SC_ESCAPE = 1,
  SC_BACKSPACE = 14,
  SC_TAB = 15,
  SC_R = 19,
  SC_Y = 21,
  SC_O = 24,
  SC_ENTER = 28,
  SC_CTRL = 29,
  SC_S = 31,
  SC_LEFT_SHIFT = 42,
  SC_Z = 44,
  SC_N = 49,
  SC_RIGHT_SHIFT = 54,
  SC_ALT = 56,
  SC_SPACE = 57,
  SC_F1 = 59,
  SC_F3 = 61,
  SC_F4 = 62,
  SC_F10 = 68,
  SC_HOME = 71,
  SC_UP = 72,
  SC_PAGE_UP = 73,
  SC_LEFT = 75,
  SC_RIGHT = 77,
  SC_END = 79,
  SC_DOWN = 80,
  SC_PAGE_DOWN = 81,
  SC_INSERT = 82,
  SC_DELETE = 83,
  SC_F11 = 87,
  SC_F12 = 88,
};

class InputManager : public Manager {
 public:
  static constexpr int kQueueSize = 32;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  // Both return the no-event flag: true when the notification made no event, so that the window
  // procedure passes it on to the default handling.
  bool PostKeyMessage(bool pressed, int scanCode);
  bool PostMouseMessage(PointerNote note, int windowX, int windowY);

  // The oldest queued event, or an all-zero EV_NONE event.
  Event GetEvent();
  // Whether the key event GetEvent handed out last came with the 0xE0 prefix: a key of the cursor
  // block (Home, End, arrows, Page Up/Down, Insert, Delete) rather than the number pad key of the
  // same code. Kept beside the queue, so the events themselves stay as they are.
  bool LastKeyExtended() const { return lastExtended_; }
  // Puts an event taken with GetEvent back at the head of the queue, so it comes next (the
  // newest event goes when the queue is full).
  void PutBack(const Event& event);
  void FlushEvents();
  // Nothing is queued and the last event taken was the empty one: a loop has seen the quiet, so
  // the pump may wait for the window system.
  bool Idle() const { return head_ == tail_ && lastTakenEmpty_; }
  // A loop handled an event that was not the empty one, perhaps through a nested loop that ended
  // on an empty one: its next pass runs before the pump waits.
  void NoteEventHandled() { lastTakenEmpty_ = false; }
  // Replaces the code of a key-down event by the character typed (code page 1251), with Shift and
  // the Russian layout; Ctrl keeps Latin letters. F1..F12 give their code times 256.
  void KeyToChar(Event& event) const;

  uint16_t Modifiers() const { return modifiers_; }
  int QueuedCount() const { return (head_ - tail_ + kQueueSize) % kQueueSize; }
  const uint16_t* KeyTable() const { return keyTable_; }

 private:
  void Add(const Event& event, bool extended = false);

  Event queue_[kQueueSize] = {};
  bool extended_[kQueueSize] = {};
  bool lastExtended_ = false;
  bool lastTakenEmpty_ = true;
  int16_t tail_ = 0;
  int16_t head_ = 0;
  uint16_t busy_ = 0;
  uint16_t keyTable_[128] = {};
  uint16_t modifiers_ = 0;
};

// The character table by scan code that Open builds.
void BuildKeyTable(uint16_t table[128]);
// The standard Russian keyboard layout over code page 1251 (characters below 128 only).
unsigned char RussianLayout(unsigned char ch);
