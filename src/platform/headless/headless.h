// The scripted backend: window messages come from a script, time is virtual, message boxes and
// presented rectangles are recorded, and ending the process throws ProcessExit.
//
// Pacing: whenever the program finds no message waiting (PumpOne returns false) the backend hands
// out its next scripted step at that point, so every pass of a loop sees at most one step. Idle
// passes with an empty script, or inside an Advance step, move the virtual clock on to the next
// 10 ms timer tick. When the script is used up the backend posts the quit message once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Thrown by HeadlessPlatform::EndProcess; the test harness catches it.
struct ProcessExit {
  int code = 0;
};

// Thrown when the script is used up, the quit message was delivered and the program still runs on
// for ten virtual minutes: a test that would otherwise never end.
struct HeadlessStalled {};

struct ScriptStep {
  enum Kind : uint8_t { Deliver, Check, Advance } kind = Deliver;
  Message message;              // Deliver
  std::function<void()> check;  // Check
  uint32_t ms = 0;              // Advance: let this much virtual time pass

  static ScriptStep Send(const Message& m) { return {Deliver, m, {}, 0}; }
  static ScriptStep Run(std::function<void()> f) { return {Check, {}, std::move(f), 0}; }
  static ScriptStep Wait(uint32_t ms) { return {Advance, {}, {}, ms}; }
  // Conveniences for the common input messages (client coordinates, set-1 scan codes).
  static ScriptStep Key(int scanCode, bool pressed) {
    return Send({Msg::Key, scanCode, pressed ? 1 : 0, 0, 0});
  }
  static ScriptStep Pointer(int x, int y, PointerAction action) {
    return Send({Msg::Pointer, x, y, action, 0});
  }
};
using Script = std::vector<ScriptStep>;

struct RecordedBox {
  std::string text, caption;  // code page 1251
  BoxIcon icon = BoxIcon::None;
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  // --- script and inspection ---
  void SetScript(Script script);
  void AddSteps(Script steps);
  bool ScriptDone() const { return script_.empty(); }
  // Delivers the messages posted so far (and those they post), nothing scripted; returns how many.
  int DeliverPosted();
  void SetTicks(uint32_t now) { now_ = now; }
  // Simulates another copy of the program holding the instance marker (or the marker failing).
  void SetOtherInstanceRunning(bool running) { otherInstance_ = running; }
  void SetMarkerFails(bool fails) { markerFails_ = fails; }
  void SetCreateWindowFails(bool fails) { createFails_ = fails; }
  void SetDisplayBits(int bits) { displayBits_ = bits; }
  void SetScreenSize(int width, int height) { screenWidth_ = width, screenHeight_ = height; }
  void SetFullScreenAvailable(bool available) { fullScreenAvailable_ = available; }
  // The next presents report this display failure (0: none).
  void SetPresentFailure(int code) { presentFailure_ = code; }
  int TakeDisplayError(std::string& what) override {
    what = presentFailure_ ? "scripted failure" : "";
    return presentFailure_;
  }

  std::vector<RecordedBox> boxes;
  int presentCount = 0;
  int lastX = 0, lastY = 0, lastW = 0, lastH = 0;
  Rgb lastColours[256] = {};
  std::vector<uint8_t> frame = std::vector<uint8_t>(640 * 480);  // pixels of every present, kept
  bool keepFrame = true;  // off: presents are counted, their pixels not copied into `frame`
  int pumpCalls = 0;       // PumpOne calls
  int delivered = 0;       // messages handed to the window procedure
  bool captured = false;
  int captureChanges = 0;
  bool hasPointerImage = false;
  int beeps = 0;
  bool windowExists = false;
  bool fullScreen = false;
  bool framed = true;
  bool markerHeld = false;
  int clientWidth = 640, clientHeight = 480;
  int left = 10, top = 10;
  std::vector<Menu> menus;
  std::string title;  // the caption as last set (code page 1251)
  std::vector<std::string> helpOpened;
  std::vector<std::vector<std::string>> aboutBoxes;
  std::vector<std::pair<int, int>> timers;  // id, period

  // --- Platform ---
  uint32_t Ticks() override { return now_; }
  [[nodiscard]] bool CreateMainWindow(const WindowRequest& request, WindowProc proc) override;
  void DestroyMainWindow() override;
  bool PumpOne(bool wait) override;
  void PostMessage(const Message& message) override { posted_.push_back(message); }
  void StartTimer(int id, int periodMs) override;
  void SetClientRect(int left, int top, int width, int height) override;
  void GetWindowPosition(int& l, int& t) override { l = left; t = top; }
  void SetFramed(bool on) override { framed = on; }
  void SetMenus(const std::vector<Menu>& m) override { menus = m; }
  void SetTitle(const std::string& t) override { title = t; }
  int ScreenWidth() override { return screenWidth_; }
  int ScreenHeight() override { return screenHeight_; }
  int DisplayBitsPerPixel() override { return displayBits_; }
  void Present(const uint8_t* pixels, int x, int y, int w, int h, const Rgb* colours) override;
  // Every palette shown, in order (a fade shows one per step).
  std::vector<std::vector<Rgb>> palettes;
  void ShowPalette(const Rgb* colours) override { palettes.emplace_back(colours, colours + 256); }
  bool FullScreenAvailable() override { return fullScreenAvailable_; }
  // Like the real backend, full screen shows a 640 x 480 client area.
  [[nodiscard]] bool SetFullScreen(bool on) override;
  void ShowMessageBox(const std::string& text, const std::string& caption, BoxIcon icon) override {
    boxes.push_back({text, caption, icon});
  }
  void ShowAboutBox(const std::vector<std::string>& lines, const std::string&) override {
    aboutBoxes.push_back(lines);
  }
  [[nodiscard]] bool OpenHelp(const std::string& path) override {
    helpOpened.push_back(path);
    return !helpFails_;
  }
  void SetHelpFails(bool fails) { helpFails_ = fails; }
  void CaptureMouse(bool on) override;
  void SetPointerImage(const uint32_t* argb, int, int) override { hasPointerImage = argb != nullptr; }
  void Beep() override { ++beeps; }
  [[nodiscard]] bool AcquireInstanceMarker(const std::string& name, bool& existed) override;
  void ReleaseInstanceMarker() override { markerHeld = false; }
  [[noreturn]] void EndProcess(int exitCode) override { throw ProcessExit{exitCode}; }

 private:
  bool Deliver(const Message& m);
  bool TimerDue() const;
  void AdvanceToNextTick(uint32_t limit);

  WindowProc proc_;
  std::deque<Message> posted_;
  std::deque<ScriptStep> script_;
  uint32_t now_ = 0;
  int timerId_ = 0;
  uint32_t timerPeriod_ = 0;
  uint32_t nextTimer_ = 0;
  uint32_t advanceUntil_ = 0;
  bool advancing_ = false;
  bool quitPosted_ = false;
  uint32_t quitAt_ = 0;
  bool otherInstance_ = false;
  bool markerFails_ = false;
  bool createFails_ = false;
  int displayBits_ = 32;
  int screenWidth_ = 1920, screenHeight_ = 1080;
  bool fullScreenAvailable_ = true;
  int presentFailure_ = 0;
  bool helpFails_ = false;
};

}  // namespace platform
