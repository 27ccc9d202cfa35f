/*
 * Keeps the 640 x 480 frame buffer and a doubly linked stack of windows, and runs modal dialogs on
 * top of them. Open sets up the buffer and leaves the screen faded out, and the colour cycle rests
 * until FadePalette fades it in again. RunDialog adds a window, then passes one event per turn
 * through the mouse manager, the window and the handler until one of the last two makes it a close
 * event. The free functions at the end forward to the manager in the system's screen slot and do
 * nothing, or return 0, without one.
 */
#include "base/ui/screen_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/fatal.h"
#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/bitmap.h"
#include "base/res/palette.h"
#include "base/display.h"
#include "base/system.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "platform/user_folders.h"

namespace {

// A static inside a function is built on first use, so the hook can be set even while other files'
// statics are being initialised.
std::function<void(bool)>& MenuHook() {
  static std::function<void(bool)> hook;
  return hook;
}
std::function<uint8_t*()>& PixelSource() {
  static std::function<uint8_t*()> source;
  return source;
}

void FlushInput() {
  if (InputManager* input = sys::Get().input.get()) input->FlushEvents();
}

// The groups of cycling colours (physical indices): lava, a gold glow, water, a violet shimmer.
struct CycleGroup {
  // Both ends belong to the group: 214 to 221 is eight colours.
  int first, last;
};
constexpr CycleGroup kCycleGroups[] = {{214, 221}, {222, 229}, {230, 240}, {241, 245}};
// gCycleColours starts with the colour of this index, so an index minus 214 gives its place there.
constexpr int kCycleFirst = 214;
constexpr uint32_t kCyclePeriod = 150;

}  // namespace

void SetMenuCommandsHook(std::function<void(bool)> hook) { MenuHook() = std::move(hook); }
void SetDisplayPixelSource(std::function<uint8_t*()> source) { PixelSource() = std::move(source); }

// The cast gives null for an empty slot and for a manager of another class alike, so callers have
// to test the result.
ScreenManager* TheScreenManager() { return dynamic_cast<ScreenManager*>(sys::Get().screen.get()); }

int32_t ScreenResult() {
  ScreenManager* s = TheScreenManager();
  return s ? s->result : -1;
}

ScreenManager::~ScreenManager() {
  if (active) Close();
}

int16_t ScreenManager::Open(int16_t orderValue) {
  FadeOut(128);
  fadedOut_ = true;
  frameBuffer = new (std::nothrow) Bitmap();
  if (!frameBuffer) OutOfMemory();
  frameBuffer->tag = 33;
  frameBuffer->width = 640;
  frameBuffer->height = 480;
  // The source may be unset or return null; either way the manager falls back to a zeroed block of
  // its own.
  uint8_t* lent = PixelSource() ? PixelSource()() : nullptr;
  lentPixels_ = lent != nullptr;
  if (!lent) {
    ownPixels_.assign(640 * 480, 0);
    lent = ownPixels_.data();
  }
  frameBuffer->pixels = lent;
  gFrameBuffer = frameBuffer;
  MarkOpen(KIND_SCREEN, orderValue, "valdorWindowManager");
  // The manager is looked up at each call instead of captured, so the hook holds no pointer that
  // could outlive it.
  sys::Get().hooks.screenshot = [] {
    if (ScreenManager* s = TheScreenManager(); s && s->active) s->Screenshot();
  };
  return 0;
}

// Windows are removed first, while the frame buffer still exists for their Close. A second call
// returns at once.
void ScreenManager::Close() {
  if (!active) return;
  while (top) RemoveWindow(top);
  // Neither the display's memory nor our own block belongs to the bitmap object.
  if (frameBuffer) frameBuffer->pixels = nullptr;
  if (gFrameBuffer == frameBuffer) gFrameBuffer = nullptr;
  delete frameBuffer;
  frameBuffer = nullptr;
  ownPixels_.clear();
  ownPixels_.shrink_to_fit();
  active = 0;
}

int16_t ScreenManager::Main(Event& event) {
  int16_t r = 0;
  for (Window* w = top; w;) {
    // Taken before the dispatch, because a window removed while it handles the event has its links
    // cleared.
    Window* next = w->below;
    r = w->DispatchEvent(event);
    if (r == 1 || r == 2) return r;
    w = next;
  }
  return r;
}

int16_t ScreenManager::UpdateRect(int16_t x, int16_t y, int16_t w, int16_t h) {
  // A software cursor drawn in the frame buffer would have to come off first; ours never is.
  bool inTheWay = false;
  if (MouseManager* mouse = TheMouseManager()) {
    const SoftCursor& c = mouse->softCursor();
    int cw = c.picture ? c.picture->width : 0, ch = c.picture ? c.picture->height : 0;
    // The cursor touches the rectangle if it starts at most its own size to the left or above.
    // With x 100, w 50 and a cursor 16 wide, c.x from 84 to 150 counts.
    inTheWay = (c.flags & 1) && c.x >= x - cw && c.x <= x + w && c.y >= y - ch && c.y <= y + h;
    if (inTheWay) mouse->HideSoftCursor();
  }
  if (gFrameBuffer) PresentRect(gFrameBuffer, x, y, w, h, x, y);
  if (inTheWay) TheMouseManager()->ShowSoftCursor();
  return inTheWay ? 1 : 0;
}

void ScreenManager::UpdateScreen() {
  if (gFrameBuffer) PresentBitmap(gFrameBuffer);
  if (MouseManager* mouse = TheMouseManager()) mouse->ShowSoftCursor();
}

void ScreenManager::FadePalette(int direction, int step, Palette* palette) {
  Assert(direction == 0 || direction == 1, "Base\\WINMGR", 551);
  if (palette) SetWorkingPalette(PaletteData(palette), false);
  if (direction == 0) {
    FadeIn(step);
    // Cleared only after FadeIn returns, so no colour cycle step interferes with a fade from
    // black.
    fadedOut_ = false;
  } else {
    FadeOut(step);
    fadedOut_ = true;
  }
}

void ScreenManager::Screenshot() {
  char shotName[32];
  std::snprintf(shotName, sizeof(shotName), "shot%04d.raw", screenshotCounter);
  std::string folder = screenshotFolder;
  // A current folder that cannot be written to (a read-only install) sends the pictures home.
  if (folder.empty() && !platform::WorkingFolderWritable()) folder = platform::ScreenshotFallbackFolder().string();
  std::string path = folder.empty() ? shotName : folder + "/" + shotName;
  // Nothing on the screen tells of a screenshot that could not be written; the reason goes to
  // the error output, and a file of that name stays as it was.
  std::string error;
  if (gFrameBuffer && !WriteRaw(gFrameBuffer, path.c_str(), &error))
    std::fprintf(stderr, "rededit: the screenshot was not written: %s\n", error.c_str());
  // Counts attempts, so a failed write uses up its number too.
  ++screenshotCounter;
  FlushInput();
}

bool ScreenManager::InStack(const Window* window) const {
  for (Window* w = top; w; w = w->below)
    if (w == window) return true;
  return false;
}

void ScreenManager::AddWindow(Window* window, int16_t level, bool present) {
  if (!window || InStack(window)) return;
  if (window->flags & WIN_BASE) level = 0;
  if (level == -1) level = top ? static_cast<int16_t>(top->level + 1) : 0;
  // Level 0 and an empty stack must go together, otherwise the call is silently dropped. With the
  // top at level 2, -1 has become 3 and passes; a base window over an open one does not.
  if ((level == 0) != (top == nullptr)) return;
  // Opened before it is linked, so a window that fails to open leaves the stack and the focus
  // untouched.
  if (window->Open(level, present) != 0) return;

  Window* at = top;
  Window* higher = nullptr;
  // Among equal levels the newest goes on top: with levels 0, 1, 3 and a new 1, the walk stops at
  // the old 1 and the new window lands between it and 3.
  while (at && at->level > level) {
    higher = at;
    at = at->below;
  }
  // Between `higher` (higher level) and `at` (the first of a level not higher).
  window->above = higher;
  window->below = at;
  if (higher) higher->below = window;
  else top = window;
  if (at) at->above = window;
  else bottom = window;

  previousFocus = focus;
  focus = window;
}

// Only closes and unlinks; the window object still belongs to its creator.
void ScreenManager::RemoveWindow(Window* window) {
  if (!window || !InStack(window)) return;
  window->Close();
  if (window->above) window->above->below = window->below;
  else top = window->below;
  if (window->below) window->below->above = window->above;
  else bottom = window->above;
  window->above = window->below = nullptr;
  // A removed window must not stay here, or a later removal would give the focus to a window
  // outside the stack.
  if (previousFocus == window) previousFocus = nullptr;
  focus = previousFocus ? previousFocus : top;
}

int16_t ScreenManager::RunDialog(Window* window, const DialogHandler& handler, bool fadeIn) {
  // Counted because a handler may start another dialog: the depth goes from 1 to 2 and back
  // without touching the menu.
  if (++dialogNesting == 1 && MenuHook()) MenuHook()(false);
  if (window) AddWindow(window, -1, true);
  if (fadeIn) FadePalette(0, 8);
  FlushInput();
  // Nested runs write the same member, so read it before another dialog starts.
  result = -1;

  InputManager* input = sys::Get().input.get();
  for (bool done = false; !done;) {
    PumpMessages();
    Event event = input ? input->GetEvent() : Event{};
    if (Manager* mouse = sys::Get().mouse.get(); mouse && mouse->active) mouse->Main(event);
    // The window goes first and may rewrite the event, so the handler sees a button's WE_RELEASED
    // instead of the raw click.
    if (window && window->DispatchEvent(event) == 2 && IsWidgetEvent(event, WE_CLOSE)) {
      result = event.param;
      done = true;
    }
    // Here the parameter is not stored: a handler that closes the run sets result itself, or it
    // stays -1.
    if (handler && handler(event) == 2 && IsWidgetEvent(event, WE_CLOSE)) done = true;
  }

  if (window) RemoveWindow(window);
  FlushInput();
  if (--dialogNesting == 0 && MenuHook()) MenuHook()(true);
  return 0;
}

void ScreenManager::StepColourCycle() {
  Palette* working = WorkingPalette();
  if (!active || fadedOut_ || !working) return;
  ++cyclePhase_;
  uint8_t* shown = working->data;
  for (const CycleGroup& g : kCycleGroups) {
    int n = g.last - g.first + 1;
    for (int i = 0; i < n; ++i) {
      // Colours come from the fixed table, not from the last step. In 214 to 221 at phase 1, index
      // 214 takes the colour of 215, and 221 takes (7 + 1) % 8 = 0, the colour of 214.
      int from = g.first + (i + cyclePhase_) % n - kCycleFirst;
      std::memcpy(shown + (g.first + i) * 3, gCycleColours + from * 3, 3);
    }
  }
  SetDisplayPalette(shown);
}

void ScreenManager::ColourCycleTick() {
  uint32_t now = GetTicks();
  // Unsigned subtraction survives the wrap of the tick counter: now 50 and last 4294967246 give
  // 100, still too early.
  if (now - lastCycle_ < kCyclePeriod) return;
  // A late tick takes one step and does not catch up on the missed ones.
  lastCycle_ = now;
  StepColourCycle();
}

int16_t UpdateRect(int16_t x, int16_t y, int16_t w, int16_t h) {
  ScreenManager* s = TheScreenManager();
  return s ? s->UpdateRect(x, y, w, h) : 0;
}

void AddWindow(Window* window, int16_t level, bool present) {
  if (ScreenManager* s = TheScreenManager()) s->AddWindow(window, level, present);
}

void RemoveWindow(Window* window) {
  if (ScreenManager* s = TheScreenManager()) s->RemoveWindow(window);
}

int16_t RunDialog(Window* window, const DialogHandler& handler, bool fadeIn) {
  ScreenManager* s = TheScreenManager();
  return s ? s->RunDialog(window, handler, fadeIn) : 0;
}
