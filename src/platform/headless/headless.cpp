/*
 * Feeds the window procedure from three sources in a fixed order: queued messages, then a due
 * timer, then the front script step, and at last a single quit. SetClientRect, SetFullScreen and
 * DestroyMainWindow only queue their messages, so the procedure hears of them on a later pump,
 * while CreateMainWindow calls it directly. The clock in now_ stands still during a pump unless an
 * Advance step or an idle pass moves it.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstring>

namespace platform {

HeadlessPlatform::HeadlessPlatform() {
  for (int i = 0; i < 256; ++i) lastColours[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
}

// Dropping advancing_ matters when the old script stopped inside an Advance step: the new script's
// first wait would otherwise end at the old advanceUntil_. Queued messages and the clock are kept.
void HeadlessPlatform::SetScript(Script script) {
  script_.assign(std::make_move_iterator(script.begin()), std::make_move_iterator(script.end()));
  quitPosted_ = false;
  advancing_ = false;
}

// Leaves advancing_ alone, since the front step may be a wait already under way.
void HeadlessPlatform::AddSteps(Script steps) {
  for (auto& s : steps) script_.push_back(std::move(s));
  quitPosted_ = false;
}

bool HeadlessPlatform::CreateMainWindow(const WindowRequest& request, WindowProc proc) {
  if (createFails_) return false;
  proc_ = std::move(proc);
  windowExists = true;
  framed = request.framed;
  title = request.title;
  clientWidth = request.clientWidth;
  clientHeight = request.clientHeight;
  if (request.left >= 0) left = request.left;
  if (request.top >= 0) top = request.top;
  Deliver({Msg::Created});
  Deliver({Msg::Resized, clientWidth, clientHeight, SIZE_NORMAL});
  return true;
}

void HeadlessPlatform::DestroyMainWindow() {
  if (!windowExists) return;
  windowExists = false;
  // The real window system tells the procedure its window is gone.
  posted_.push_back({Msg::Destroyed});
}

int HeadlessPlatform::DeliverPosted() {
  int count = 0;
  while (!posted_.empty()) {
    Message m = posted_.front();
    posted_.pop_front();
    Deliver(m);
    ++count;
  }
  return count;
}

bool HeadlessPlatform::Deliver(const Message& m) {
  ++delivered;
  if (proc_) return proc_(m);
  return false;
}

// Only the latest timer runs; `timers` just records the calls. The period is at least 1 because 0
// in timerPeriod_ means no timer.
void HeadlessPlatform::StartTimer(int id, int periodMs) {
  timers.emplace_back(id, periodMs);
  timerId_ = id;
  timerPeriod_ = static_cast<uint32_t>(std::max(periodMs, 1));
  nextTimer_ = now_ + timerPeriod_;
}

bool HeadlessPlatform::TimerDue() const { return timerPeriod_ && now_ >= nextTimer_; }

void HeadlessPlatform::AdvanceToNextTick(uint32_t limit) {
  const uint32_t next = timerPeriod_ ? nextTimer_ : now_ + 10;
  now_ = std::max(now_, std::min(next, limit));
}

bool HeadlessPlatform::PumpOne(bool wait) {
  ++pumpCalls;
  if (!posted_.empty()) {
    Message m = posted_.front();
    posted_.pop_front();
    Deliver(m);
    return true;
  }
  if (TimerDue()) {
    // Stepping from the old due time keeps missed ticks: with period 10, first due at 10 and the
    // clock set to 35, three pumps deliver 10, 20 and 30.
    nextTimer_ += timerPeriod_;
    Deliver({Msg::Timer, timerId_});
    return true;
  }
  // Nothing is waiting: the next scripted step happens now.
  if (!script_.empty()) {
    ScriptStep& step = script_.front();
    switch (step.kind) {
      case ScriptStep::Deliver: {
        // Copied and popped before delivery, as the procedure may itself change the script.
        // Returning `wait` lets a non-waiting loop end its pass after one step.
        Message m = step.message;
        script_.pop_front();
        Deliver(m);
        return wait;
      }
      case ScriptStep::Check: {
        auto check = std::move(step.check);
        script_.pop_front();
        if (check) check();
        return false;
      }
      case ScriptStep::Advance:
        if (!advancing_) {
          advancing_ = true;
          advanceUntil_ = now_ + step.ms;
        }
        // The step stays in front until its time is reached. Wait(25) from 0 with a 10 ms timer
        // ticks at 10 and 20, moves to 25, and is removed on the fourth pass.
        if (now_ >= advanceUntil_) {
          advancing_ = false;
          script_.pop_front();
          return false;
        }
        AdvanceToNextTick(advanceUntil_);
        if (TimerDue()) {
          nextTimer_ += timerPeriod_;
          Deliver({Msg::Timer, timerId_});
          return wait;
        }
        return false;
    }
  }
  if (!quitPosted_) {
    quitPosted_ = true;
    quitAt_ = now_;
    Deliver({Msg::Quit});
    return true;
  }
  if (now_ - quitAt_ > 10u * 60u * 1000u) throw HeadlessStalled{};
  AdvanceToNextTick(UINT32_MAX);
  if (TimerDue()) {
    nextTimer_ += timerPeriod_;
    Deliver({Msg::Timer, timerId_});
    return wait;
  }
  return false;
}

void HeadlessPlatform::SetClientRect(int l, int t, int width, int height) {
  if (l >= 0) left = l;
  if (t >= 0) top = t;
  clientWidth = width;
  clientHeight = height;
  posted_.push_back({Msg::Moved, left, top});
  posted_.push_back({Msg::Resized, width, height, SIZE_NORMAL});
}

void HeadlessPlatform::Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) {
  ++presentCount;
  lastX = x, lastY = y, lastW = w, lastH = h;
  if (colours) std::memcpy(lastColours, colours, sizeof lastColours);
  if (!pixels || !keepFrame) return;
  // `pixels` is a whole 640-wide frame, so source and target share offsets. x = -10 with w = 30
  // copies columns 0 to 19, while lastX and lastW keep the raw values.
  const int x0 = std::clamp(x, 0, 640), x1 = std::clamp(x + w, 0, 640);
  const int y0 = std::clamp(y, 0, 480), y1 = std::clamp(y + h, 0, 480);
  for (int row = y0; row < y1; ++row)
    std::memcpy(&frame[row * 640 + x0], pixels + row * 640 + x0, static_cast<size_t>(x1 - x0));
}

bool HeadlessPlatform::SetFullScreen(bool on) {
  if (on == fullScreen) return true;
  fullScreen = on;
  if (on) posted_.push_back({Msg::Resized, 640, 480, SIZE_NORMAL});
  return true;
}

void HeadlessPlatform::CaptureMouse(bool on) {
  if (captured != on) ++captureChanges;
  captured = on;
}

// `existed` is set even when the marker fails. Another holder still returns true, but markerHeld
// is left unchanged.
bool HeadlessPlatform::AcquireInstanceMarker(const std::string&, bool& existed) {
  existed = otherInstance_;
  if (markerFails_) return false;
  if (!otherInstance_) markerHeld = true;
  return true;
}

}  // namespace platform
