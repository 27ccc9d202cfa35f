// The mouse manager ("mouseManager", module MOUSEMGR). The pointer is the window system's own, given
// a picture from the archive: the first SetMouseCursor builds it from the cursor bitmap
// "ADVMBW01.BMP" (white and black by the /B colour switch, hot spot at column 2, row 3) and it is
// kept for the rest of the run. Close puts the system arrow back.
#pragma once

#include <cstdint>
#include <vector>

#include "base/manager.h"

class Bitmap;

// The software-cursor record the screen manager consults before it presents a rectangle. Nothing
// changes it: the pointer is drawn by the window system, so bit 0 (drawn in the frame buffer) is
// never set and the pointer is never in the way.
struct SoftCursor {
  Bitmap* picture = nullptr;  // 64 x 64, from Open to Close
  int16_t x = 320, y = 240;
  uint16_t flags = 6;
};

class MouseManager : public Manager {
 public:
  static constexpr int kPointerSize = 32;
  static constexpr int kHotX = 2, kHotY = 3;

  MouseManager() = default;
  ~MouseManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  // Handles no event; it notes where pointer events say the pointer is.
  int16_t Main(Event& event) override;

  // Shows the pointer. A negative index does nothing; 1000 repeats the index last asked for; every
  // other index shows the one pointer of the editor.
  void SetMouseCursor(int index);
  // The set name does not change the pointer shown.
  void SetCursorSet(const char* setName, int index);
  // The pointer's position in frame-buffer pixels.
  void GetMousePosition(int& x, int& y) const;
  // The window procedure reports each pointer message's client position here.
  void NoteClientPosition(int clientX, int clientY);
  void HideSoftCursor() {}
  void ShowSoftCursor() {}

  const SoftCursor& softCursor() const { return soft_; }
  // The built pointer picture: 32 x 32 ARGB, row by row (empty until the first SetMouseCursor).
  const std::vector<uint32_t>& PointerPicture() const { return picture_; }
  int LastIndex() const { return lastIndex_; }
  int PointerSets() const { return pointerSets_; }

 private:
  void BuildPointer();

  std::vector<uint32_t> picture_;
  bool built_ = false;
  int lastIndex_ = 0;
  bool inSetCursor_ = false;
  int pointerSets_ = 0;  // how many times the pointer was handed to the window system
  SoftCursor soft_;
  int clientX_ = 0, clientY_ = 0;
  bool haveClient_ = false;
  int frameX_ = 0, frameY_ = 0;
};

// The program's mouse manager, or none while the stand-in or nothing holds the slot.
MouseManager* TheMouseManager();
