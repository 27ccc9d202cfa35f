// "bordedit.bmp": the frame of the editing screen. The editing screen's layout (editwind.txt)
// puts its widgets on the places drawn here:
//
//   map view 16,16 448x448      rulers above and left of it      scroll bars below and right
//   scroll arrows in the four corners and at the ends of both bars
//   radar 480,16 144x144        tool buttons 480+36i,162 36x34   tool panel 480,197 144x139
//   command buttons 76x32 at x 482 and 562, y 340, 375, 410, 445
#include "core/text.h"
#include "core/language.h"
#include "ui_art.h"
#include "ui_style.h"

namespace datagen {

NamedBitmap EditScreenFrame(const UiContext& ctx) {
  using ui::Face;
  Image f(640, 480);
  ui::Masonry(f, {0, 0, 640, 480}, 3, 17);

  // The map and the rulers.
  f.FillRect(16, 16, 448, 448, pal::kBlack);
  for (int i = 0; i < 14; ++i) {
    ui::Wood(f, {16 + 32 * i, 0, 32, 16}, 7, 19);
    f.HLine(16 + 32 * i, 15, 32, pal::kOutline);
    f.VLine(16 + 32 * i + 31, 0, 16, pal::kOutline);
    ui::Wood(f, {0, 16 + 32 * i, 16, 32}, 7, 19);
    f.VLine(15, 16 + 32 * i, 32, pal::kOutline);
    f.HLine(0, 16 + 32 * i + 31, 16, pal::kOutline);
  }

  // Scroll bars and their arrows, as the widgets draw them.
  Image grooveH(416, 16), grooveV(16, 416);
  for (int x = 0; x < 416; ++x)
    for (int y = 0; y < 16; ++y) {
      const bool edge = y == 0 || y == 15 || x == 0 || x == 415;
      grooveH.Set(x, y, edge ? pal::kOutline : (y >= 3 && y <= 12 ? pal::kGrey[21] : pal::kGrey[12]));
      grooveV.Set(y, x, grooveH.Get(x, y));
    }
  f.BlitOpaque(grooveH, 32, 464);
  f.BlitOpaque(grooveV, 464, 32);
  const struct {
    int x, y, dir;
  } arrows[] = {{0, 0, 7},    {464, 0, 1},  {0, 464, 5},  {464, 464, 3},
                {464, 16, 0}, {464, 448, 4}, {16, 464, 6}, {448, 464, 2}};
  for (const auto& a : arrows) f.BlitOpaque(ui::ArrowButton(16, a.dir, Face::Normal), a.x, a.y);

  // The right-hand column: a title band, the radar, the tool row, the panel and the commands.
  ui::Wood(f, {480, 0, 160, 16}, 11, 16);
  ui::GoldRim(f, {480, 0, 160, 16});
  const std::string title = Say(ctx, "Карта мира"_cp);
  Fits(ctx.small, title, 144, "the radar's title band");
  ctx.small.Draw(f, 480 + (144 - ctx.small.TextWidth(title)) / 2, 2, title, pal::kGold[5]);
  f.FillRect(480, 16, 144, 144, pal::kBlack);
  f.HLine(480, 160, 144, pal::kGold[14]);
  f.HLine(480, 161, 144, pal::kOutline);
  // The pillar right of the radar and the panel, with gold studs.
  ui::Stone(f, {624, 16, 16, 320}, 9, 11);
  ui::Bevel(f, {624, 16, 16, 320}, false, pal::kGrey[5], pal::kGrey[19]);
  for (int y = 28; y < 330; y += 24) {
    f.FillEllipse(628, y, 8, 8, pal::kGold[8]);
    f.Set(630, y + 2, pal::kGold[1]);
    f.Set(631, y + 2, pal::kGold[3]);
  }
  f.HLine(480, 196, 144, pal::kOutline);
  f.HLine(480, 336, 160, pal::kOutline);
  ui::Bevel(f, {480, 337, 160, 143}, false, pal::kGrey[7], pal::kGrey[19]);
  // In English only the title band differs: the variant is that band alone.
  if (ctx.english) return {lang::VariantName("bordedit.bmp"), f.Crop(480, 0, 160, 16), 0};
  return {"bordedit.bmp", f, 0};
}

}  // namespace datagen
