// Backgrounds of the message boxes ("evntbg0.bmp" .. "evntbg7.bmp", 286 wide and n * 45 + 129
// high for the layouts evntwin0 .. evntwin7) and of the other dialogs (the same sizes as their
// layouts in data/layouts; the build refuses a picture larger than its bitmap).
#include "ui_art.h"
#include "ui_style.h"

namespace datagen {

std::vector<NamedBitmap> DialogBackgrounds(const UiContext&) {
  std::vector<NamedBitmap> out;
  for (int n = 0; n < 8; ++n)
    out.push_back({"evntbg" + std::to_string(n) + ".bmp", ui::DialogPanel(286, n * 45 + 129, 60 + n), 0});
  // The file requester: the list sits in a dark well so that white titles and the glowing
  // selection read well.
  Image request = ui::DialogPanel(320, 300, 70);
  ui::Well(request, {12, 34, 296, 220});
  // The header with the white "load" label and the chosen title sits in a dark band of its own.
  ui::Well(request, {6, 3, 308, 28});
  out.push_back({"request.bmp", request, 0});
  // The cell and map dialogs, each the size of its layout.
  const struct {
    const char* name;
    int w, h;
  } dialogs[] = {{"cellbg.bmp", 380, 360}, {"townbg.bmp", 560, 380}, {"monbg.bmp", 320, 230},
                 {"herobg.bmp", 560, 360}, {"clearbg.bmp", 420, 330}, {"dtlbg.bmp", 520, 370},
                 {"newbg.bmp", 450, 440}};
  int seed = 80;
  for (const auto& d : dialogs) out.push_back({d.name, ui::DialogPanel(d.w, d.h, seed++), 0});
  return out;
}

}  // namespace datagen
