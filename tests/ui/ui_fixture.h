// The window toolkit under the headless backend: real input, mouse and screen managers over a small
// archive made in the test, and a window procedure that feeds the input manager, so modal loops run
// for real on scripted input.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/display.h"
#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/archive_writer.h"
#include "base/res/palette.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "support/headless_harness.h"

namespace uitest {

using platform::ScriptStep;

// Pixel values of the fixture's sprites.
constexpr uint8_t kNormalPx = 100, kPressedPx = 110, kFieldPx = 120, kPicturePx = 90;
// Every glyph of the fixture font is 5 x 8, so every character advances 6 pixels.
constexpr int kAdvance = 6;

inline archive::IndexedImage Solid(int w, int h, uint8_t v) {
  return archive::IndexedImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, v)};
}

// Writes layout entries word by word.
class LayoutBytes {
 public:
  LayoutBytes(int w, int h, int flags) { Words({w, h, flags}); }
  LayoutBytes& Word(int v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  LayoutBytes& Words(std::initializer_list<int> vs) {
    for (int v : vs) Word(v);
    return *this;
  }
  LayoutBytes& Name(const std::string& n) {
    std::array<uint8_t, 13> field{};
    std::memcpy(field.data(), n.data(), std::min<size_t>(n.size(), 13));
    bytes.insert(bytes.end(), field.begin(), field.end());
    return *this;
  }
  LayoutBytes& Text(const std::string& t) {
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
  LayoutBytes& Button(int x, int y, int id, int closes = 0, int hotKey = -1, int style = 0) {
    Word(2).Words({x, y, 20, 10}).Name("buttons.icn").Words({0, 1, closes, hotKey, id, style});
    return *this;
  }
  LayoutBytes& Label(int x, int y, int w, int h, const std::string& text, int id, int style = 0) {
    Word(8).Words({x, y, w, h, static_cast<int>(text.size())}).Text(text).Name("bigfont.fnt");
    Words({5, 0, id, style});
    return *this;
  }
  // A one-line field of kind 1 (type 256) or 3 (514) with maximum length m.
  LayoutBytes& Edit(int type, int x, int y, int w, int h, int m, const std::string& text, int id) {
    Word(type).Words({x, y, w, h, m});
    std::string field = text;
    field.resize(static_cast<size_t>(m), '\0');
    Text(field).Name("bigfont.fnt").Words({5, 0}).Name("buttons.icn");
    Words({2, id, 0});
    return *this;
  }
  // A text box (type 513).
  LayoutBytes& TextBox(int x, int y, int w, int h, int m, int maxLines, int id) {
    Word(513).Words({x, y, w, h, m}).Text(std::string(static_cast<size_t>(m), '\0'));
    Name("bigfont.fnt").Words({5, 0}).Name("buttons.icn");
    Words({x, y, w, h, maxLines, 1, 2, id, 0});
    return *this;
  }
  archive::Bytes End() {
    Word(0);
    return bytes;
  }
  archive::Bytes bytes;
};

// The message box layouts: layout n is 286 wide and n * 45 + 129 high, with the text label and the
// four buttons at their own places.
inline archive::Bytes MessageLayout(int n) {
  LayoutBytes l(286, n * 45 + 129, 2);
  l.Word(1).Words({0, 0, 286, n * 45 + 129, 7, 0x400, 30});  // a filled background
  l.Label(23, 20, 240, n * 45 + 60, "", 1);
  l.Button(20, n * 45 + 100, ID_CANCEL).Button(90, n * 45 + 100, ID_OK);
  l.Button(160, n * 45 + 100, ID_YES).Button(230, n * 45 + 100, ID_NO);
  return l.End();
}

inline archive::Writer FixtureArchive() {
  archive::Writer w;
  std::vector<archive::Sprite> buttons = {
      {0, 0, Solid(20, 10, kNormalPx)}, {0, 0, Solid(20, 10, kPressedPx)},
      {0, 0, Solid(200, 12, kFieldPx)}};
  w.Add("buttons.icn", archive::EncodeIcn(buttons, 0, archive::IcnMode::Pixels));
  std::vector<archive::Sprite> glyphs;
  for (int i = 0; i < 162; ++i) glyphs.push_back({0, 0, Solid(5, 8, i == 0 ? 0 : 1)});
  w.Add("bigfont.icn", archive::EncodeIcn(glyphs, 0, archive::IcnMode::Colour));
  w.Add("bigfont.fnt", archive::EncodeFont(16, 0, "bigfont.icn"));
  w.Add("pic.bmp", archive::EncodeBitmap(Solid(64, 64, kPicturePx)));
  std::array<uint8_t, 768> pal{};
  for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i % 64);
  w.Add("combat.pal", archive::EncodePalette(pal));
  // The pointer: a row of 1s (white by default), a row of 2s and a row of 200s, the rest clear.
  archive::IndexedImage pointer = Solid(32, 32, 0);
  for (int x = 0; x < 32; ++x) {
    pointer.px[0 * 32 + x] = 1;
    pointer.px[1 * 32 + x] = 2;
    pointer.px[2 * 32 + x] = 200;
  }
  w.Add("ADVMBW01.BMP", archive::EncodeBitmap(pointer));
  for (int n = 0; n < 8; ++n) w.Add("evntwin" + std::to_string(n) + ".bin", MessageLayout(n));
  return w;
}

class UiTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display::Reset();
    sys::Objects& s = sys::Get();
    s.input = std::make_unique<InputManager>();
    s.input->Open(-1);
    resources = std::make_unique<ResMgr>();
    archive::Bytes bytes = Archive().Build();
    resources->OpenArchiveBytes(bytes.data(), bytes.size());
    MakeWorkingPalette();
    s.mouse = std::make_unique<MouseManager>();
    s.mouse->Open(0);
    s.screen = std::make_unique<ScreenManager>();
    s.screen->Open(1);
    std::array<uint8_t, 768> grey{};
    for (int i = 0; i < 768; ++i) grey[i] = static_cast<uint8_t>((i / 3) % 64);
    SetWorkingPalette(grey.data(), false);
    screen().FadePalette(0, 64);
    platform::WindowRequest request;
    ASSERT_TRUE(backend.CreateMainWindow(request, [](const platform::Message& m) { return Proc(m); }));
  }
  void TearDown() override {
    sys::Objects& s = sys::Get();
    if (s.screen) s.screen->Close();
    s.screen.reset();
    if (s.mouse) s.mouse->Close();
    s.mouse.reset();
    resources.reset();
    DestroyWorkingPalette();
    display::Reset();
    HeadlessTest::TearDown();
  }

  virtual archive::Writer Archive() { return FixtureArchive(); }

  // Feeds key and pointer messages to the input manager, as the main window does.
  static bool Proc(const platform::Message& m) {
    InputManager* input = sys::Get().input.get();
    if (!input) return false;
    if (m.type == platform::Msg::Key) return !input->PostKeyMessage(m.b != 0, m.a);
    if (m.type != platform::Msg::Pointer) return false;
    static const PointerNote notes[] = {PointerNote::Move,   PointerNote::LeftDown,  PointerNote::LeftUp,
                                        PointerNote::LeftDouble, PointerNote::RightDown,
                                        PointerNote::RightUp, PointerNote::RightDouble};
    if (m.c < 0 || m.c > 6) return false;
    return !input->PostMouseMessage(notes[m.c], m.a, m.b);
  }

  ScreenManager& screen() { return *TheScreenManager(); }
  uint8_t Px(int x, int y) const { return gFrameBuffer->pixels[y * 640 + x]; }
  void FillScreen(uint8_t v) { std::memset(gFrameBuffer->pixels, v, 640 * 480); }

  std::unique_ptr<Window> FromLayout(int x, int y, const archive::Bytes& bytes) {
    std::string error;
    auto w = CreateWindowFromLayoutBytes(static_cast<int16_t>(x), static_cast<int16_t>(y), "test.bin",
                                         bytes.data(), bytes.size(), &error);
    EXPECT_TRUE(w) << error;
    return w;
  }

  // Script steps.
  static ScriptStep Down(int x, int y) { return ScriptStep::Pointer(x, y, platform::PTR_LEFT_DOWN); }
  static ScriptStep Up(int x, int y) { return ScriptStep::Pointer(x, y, platform::PTR_LEFT_UP); }
  static ScriptStep Move(int x, int y) { return ScriptStep::Pointer(x, y, platform::PTR_MOVE); }
  static ScriptStep RightDown(int x, int y) { return ScriptStep::Pointer(x, y, platform::PTR_RIGHT_DOWN); }
  static ScriptStep RightUp(int x, int y) { return ScriptStep::Pointer(x, y, platform::PTR_RIGHT_UP); }
  static void AddKey(platform::Script& s, int scan) {
    s.push_back(ScriptStep::Key(scan, true));
    s.push_back(ScriptStep::Key(scan, false));
  }

  std::unique_ptr<ResMgr> resources;
};

// Runs the window modally, recording every event its handler sees; the handler closes the run on a
// release of one of the ids in `closers`.
struct Recorder {
  std::vector<Event> seen;
  std::vector<int16_t> closers = {ID_OK, ID_CANCEL};
  int16_t operator()(Event& e) {
    seen.push_back(e);
    if (IsWidgetEvent(e, WE_RELEASED)) {
      for (int16_t id : closers) {
        if (e.param != id) continue;
        TheScreenManager()->result = id;
        e = WidgetEvent(WE_CLOSE, id);
        return 2;
      }
    }
    return 1;
  }
  bool Saw(int16_t kind, int16_t id) const {
    for (const Event& e : seen)
      if (IsWidgetEvent(e, kind) && e.param == id) return true;
    return false;
  }
};

}  // namespace uitest
