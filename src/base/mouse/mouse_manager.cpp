#include "base/mouse/mouse_manager.h"

#include <algorithm>
#include <cstdio>

#include "base/res/bitmap.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/wait.h"
#include "platform/platform.h"

namespace {
constexpr uint32_t kTransparent = 0x00000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kHeaderBytes = 6;
constexpr int kPixelBytes = MouseManager::kPointerSize * MouseManager::kPointerSize;
}  // namespace

MouseManager* TheMouseManager() { return dynamic_cast<MouseManager*>(sys::Get().mouse.get()); }

MouseManager::~MouseManager() {
  delete soft_.picture;
  soft_.picture = nullptr;
}

int16_t MouseManager::Open(int16_t orderValue) {
  delete soft_.picture;
  soft_.picture = new Bitmap(33, 64, 64);
  MarkOpen(KIND_MOUSE, orderValue, "mouseManager");
  // The input manager refreshes the pointer through this hook on pointer moves.
  sys::Get().hooks.setMouseCursor = [](int index) {
    if (MouseManager* m = TheMouseManager()) m->SetMouseCursor(index);
  };
  return 0;
}

void MouseManager::Close() {
  if (!active) return;
  active = 0;
  delete soft_.picture;
  soft_.picture = nullptr;
  bool hadHost = platform::Installed();
  if (hadHost) platform::Get().SetPointerImage(nullptr, 0, 0);
  // The window system may still be showing the old pointer; let it settle before the picture goes.
  if (hadHost) WaitMilliseconds(50);
  picture_.clear();
  built_ = false;
  if (hadHost) WaitMilliseconds(50);
}

int16_t MouseManager::Main(Event& event) {
  switch (event.type) {
    case EV_MOUSE_MOVE:
    case EV_LEFT_DOWN:
    case EV_LEFT_UP:
    case EV_RIGHT_DOWN:
    case EV_RIGHT_UP:
      frameX_ = event.code;
      frameY_ = event.param;
      haveClient_ = false;  // this event is newer than the last client position noted
      break;
    default:
      break;
  }
  return 0;
}

void MouseManager::BuildPointer() {
  ResMgr& res = Resources();
  char entry[20];
  // Every index shows the one pointer, cursor number 1 of the "BW" set.
  std::snprintf(entry, sizeof(entry), "ADVM%s%02d.BMP", "BW", 1);
  uint16_t id = res.GetFileId(entry);
  res.PointToFile(id);  // a missing entry ends the program here with a message naming it
  uint32_t size = res.GetFileSize(id);
  res.PointToFile(id);
  uint8_t header[kHeaderBytes] = {};
  uint8_t pixels[kPixelBytes] = {};  // what a short entry lacks stays transparent
  uint32_t headerRead = res.ReadBytes(header, std::min<uint32_t>(size, kHeaderBytes));
  if (headerRead == kHeaderBytes && size > kHeaderBytes)
    res.ReadBytes(pixels, std::min<uint32_t>(size - kHeaderBytes, kPixelBytes));

  const bool whiteOnOne = sys::Get().cursorColour != 0;
  picture_.assign(kPixelBytes, kTransparent);
  for (int i = 0; i < kPixelBytes; ++i) {
    if (pixels[i] == 0) continue;
    bool one = pixels[i] == 1;
    picture_[i] = (one == whiteOnOne) ? kWhite : kBlack;
  }
  built_ = true;
}

void MouseManager::SetMouseCursor(int index) {
  if (index < 0 || !active || !HaveResources()) return;
  if (inSetCursor_) return;  // reached again through the window procedure while setting it
  inSetCursor_ = true;
  if (index != 1000) lastIndex_ = index;
  if (!built_) BuildPointer();
  if (platform::Installed()) {
    platform::Get().SetPointerImage(picture_.data(), kHotX, kHotY);
    ++pointerSets_;
  }
  inSetCursor_ = false;
}

void MouseManager::SetCursorSet(const char*, int index) { SetMouseCursor(index); }

void MouseManager::NoteClientPosition(int clientX, int clientY) {
  clientX_ = clientX;
  clientY_ = clientY;
  haveClient_ = true;
}

void MouseManager::GetMousePosition(int& x, int& y) const {
  if (!haveClient_) {
    x = frameX_;
    y = frameY_;
    return;
  }
  const sys::Objects& s = sys::Get();
  int w = std::max(1, s.clientWidth), h = std::max(1, s.clientHeight);
  x = clientX_ * 640 / w;
  y = clientY_ * 480 / h;
}
