// Window layouts are outside input: whatever their bytes, reading one either gives records that lie
// within the entry or a message naming it; a window built from the records draws, answers events
// and closes without reaching outside the screen. There is no input manager here, so a tracking
// button or a text field ends its loop at once. Resource names that are not in the small archive
// here end that input with the resource manager's message.
#include <set>
#include <string>

#include "archive_fuzz_support.h"
#include "base/res/archive_writer.h"
#include "base/ui/layout.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"

namespace {

constexpr int kPointedWidgets = 48;

const archive::Bytes& SmallArchive() {
  static const archive::Bytes bytes = [] {
    archive::Writer w;
    auto solid = [](int wd, int ht, uint8_t v) {
      return archive::IndexedImage{wd, ht, std::vector<uint8_t>(static_cast<size_t>(wd) * ht, v)};
    };
    w.Add("buttons.icn", archive::EncodeIcn({{0, 0, solid(20, 10, 100)}, {-3, -3, solid(30, 12, 110)}}, 0,
                                            archive::IcnMode::Pixels));
    std::vector<archive::Sprite> glyphs;
    for (int i = 0; i < 162; ++i) glyphs.push_back({0, 0, solid(5, 8, i == 0 ? 0 : 1)});
    w.Add("font.icn", archive::EncodeIcn(glyphs, 0, archive::IcnMode::Colour));
    w.Add("font.fnt", archive::EncodeFont(10, 0, "font.icn"));
    w.Add("pic.bmp", archive::EncodeBitmap(solid(64, 64, 90)));
    return w.Build();
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::Layout layout;
  std::string error;
  if (!ui::ParseLayout(data, size, "fuzz.bin", layout, error)) return 0;
  fuzzing::Run([&](ResMgr& r) {
    r.OpenArchiveBytes(SmallArchive().data(), SmallArchive().size());
    std::unique_ptr<Window> w = CreateWindowFromLayoutBytes(20, 30, "fuzz.bin", data, size, nullptr);
    if (!w) return;
    w->Open(1, true);
    // Every event goes through the whole list, and a command reaches every widget of its id: the
    // pointer visits the first widgets only, and each id gets its commands once, so a layout of
    // many widgets costs no more than a few passes over them.
    std::set<int16_t> commanded;
    int visited = 0;
    for (Widget* x = w->first; x; x = x->next) {
      if (visited++ < kPointedWidgets) {
        Event e;
        e.type = EV_MOUSE_MOVE;
        e.code = static_cast<int16_t>(w->x + x->x);
        e.param = static_cast<int16_t>(w->y + x->y);
        w->DispatchEvent(e);
        for (int16_t type : {EV_RIGHT_DOWN, EV_LEFT_DOWN, EV_LEFT_UP, EV_KEY_DOWN}) {
          Event click = e;
          click.type = type;
          w->DispatchEvent(click);
        }
      }
      if (!commanded.insert(x->id).second) continue;
      Event command = WidgetEvent(WE_SET_FLAGS, x->id, WF_DISABLED | WF_PRESENT_ON_CHANGE);
      w->DispatchEvent(command);
      Event text = WidgetTextEvent(WE_SET_TEXT, x->id, "текст для поля");
      w->DispatchEvent(text);
    }
    w->Redraw(true);
    w->Close();
  });
  return 0;
}
