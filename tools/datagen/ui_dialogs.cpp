// Backgrounds of the message boxes ("evntbg0.bmp" .. "evntbg7.bmp", 286 wide and n * 45 + 129
// high for the layouts evntwin0 .. evntwin7) and of the other dialogs.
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
  out.push_back({"request.bmp", request, 0});
  return out;
}

}  // namespace datagen
