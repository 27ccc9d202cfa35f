#include "ui_art.h"

#include <algorithm>
#include <stdexcept>

#include "core/language.h"
#include "core/text.h"
#include "ui_style.h"

namespace datagen {

std::string Say(const UiContext& ctx, const char* russian) {
  if (!ctx.english) return russian;
  const char* english = lang::Lookup(russian);
  if (!english) throw std::runtime_error("the English catalogue has no \"" + text::ToUtf8(russian) + "\"");
  return english;
}

void Fits(const BitmapFont& font, const std::string& text, int width, const char* where) {
  if (font.TextWidth(text) - 1 > width)
    throw std::runtime_error("\"" + text::ToUtf8(text) + "\" is wider than " + where);
}

namespace {

using ui::Face;
using namespace buttons;

// Words of `cp1251` wrapped into lines no wider than `w`, each line centred in the box.
void DrawWrappedCentred(Image& img, const BitmapFont& font, Box b, std::string_view text, uint8_t c) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + ' ' + word;
    if (!line.empty() && font.TextWidth(candidate) - 1 > b.w) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ') flushWord();
    else word += ch;
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  for (const std::string& l : lines)
    if (font.TextWidth(l) - 1 > b.w) throw std::runtime_error("\"" + text::ToUtf8(l) + "\" is wider than its panel");
  if (static_cast<int>(lines.size()) * font.LineHeight() > b.h)
    throw std::runtime_error("\"" + text::ToUtf8(std::string(text)) + "\" is higher than its panel");
  int y = b.y;
  for (const std::string& l : lines) {
    Image ink(img.W(), img.H());
    font.Draw(ink, b.x + (b.w - font.TextWidth(l) + 1) / 2, y, l, c);
    Image shadow(img.W(), img.H());
    shadow.Stamp(ink, 1, 1, pal::kShadow);
    img.Blit(shadow, 0, 0);
    img.Blit(ink, 0, 0);
    y += font.LineHeight();
  }
}

// The stone panel behind the tools, 144 x 139: a gold rim and a darker recessed field.
Image ToolPanel(int seed) {
  Image p(144, 139);
  ui::Stone(p, {0, 0, 144, 139}, seed, 15);
  ui::GoldRim(p, {0, 0, 144, 139});
  // The field starts 3 pixels in because GoldRim is 3 pixels thick; the other seed gives it a
  // grain different from the stone under the rim.
  ui::Stone(p, {3, 3, 138, 133}, seed + 1, 18);
  ui::Bevel(p, {3, 3, 138, 133}, true, pal::kGrey[10], pal::kGrey[21]);
  return p;
}

void Title(Image& p, const BitmapFont& big, const std::string& t, int y) {
  Image ink(p.W(), p.H());
  big.Draw(ink, (p.W() - big.TextWidth(t) + 1) / 2, y, t, pal::kGold[5]);
  Image shadow(p.W(), p.H());
  shadow.Stamp(ink, 1, 1, pal::kOutline);
  p.Blit(shadow, 0, 0);
  p.Blit(ink, 0, 0);
}

// A hollow frame `t` pixels thick. Its callers store it in colour mode, where the program supplies
// the colour, so the 1 here marks shape and not a shade.
Image Frame(int w, int h, int t) {
  Image f(w, h);
  f.FrameRect(0, 0, w, h, 1, t);
  return f;
}

// A ruler piece: dark wood with a dark edge towards the map and a separator after the cell.
Image RulerPiece(int w, int h) {
  Image r(w, h);
  // Seed 7 and base 19 are also what EditScreenFrame uses for its rulers; change both together to
  // keep the wood alike.
  ui::Wood(r, {0, 0, w, h}, 7, 19);
  // The edge facing the map (bottom for the top ruler, right for the left one) and the cell
  // separators (right for the top ruler, bottom for the left one); the small piece serves both.
  r.HLine(0, h - 1, w, pal::kOutline);
  r.VLine(w - 1, 0, h, pal::kOutline);
  // The light lines stop one pixel short so that they do not overwrite the ends of the dark edges
  // just drawn.
  r.HLine(0, 0, w - 1, pal::kBrown[12]);
  r.VLine(0, 0, h - 1, pal::kBrown[12]);
  return r;
}

// The channel is inset 2 pixels at the ends and 3 along the sides: a 416 x 16 groove gets one of
// 412 x 10 at (2, 3), the same rows 3 to 12 that EditScreenFrame paints.
Image Groove(int w, int h, bool horizontal) {
  Image g(w, h);
  ui::Stone(g, {0, 0, w, h}, horizontal ? 21 : 22, 12);
  g.FrameRect(0, 0, w, h, pal::kOutline);
  ui::Bevel(g, {1, 1, w - 2, h - 2}, false, pal::kGrey[5], pal::kGrey[18]);
  const Box in = horizontal ? Box{2, 3, w - 4, h - 6} : Box{3, 2, w - 6, h - 4};
  g.FillRect(in.x, in.y, in.w, in.h, pal::kGrey[21]);
  ui::Bevel(g, in, true, pal::kGrey[12], pal::kOutline);
  return g;
}

// The grip line crosses the short way, so a 17 x 8 thumb gets a vertical line at x = 8 and an 8 x
// 17 one a horizontal line at y = 8.
Image Thumb(int w, int h) {
  Image t(w, h, pal::kGold[7]);
  t.FrameRect(0, 0, w, h, pal::kOutline);
  ui::Bevel(t, {1, 1, w - 2, h - 2}, false, pal::kGold[1], pal::kGold[14]);
  // A grip line across the middle.
  if (w > h) t.VLine(w / 2, 2, h - 4, pal::kGold[13]);
  else t.HLine(2, h / 2, w - 4, pal::kGold[13]);
  return t;
}

// The terrain's own colours when the map's tiles are not at hand.
Image FallbackTexture(int terrain) {
  static const pal::Ramp ramps[7] = {pal::kBlue,  pal::kGreen, pal::kWhite, pal::kOlive,
                                     pal::kRed,   pal::kSand,  pal::kBrown};
  // The hash moves the shade by -1, 0 or 1, so a base needs a valid neighbour on both sides in its
  // ramp: base 3 uses shades 2 to 4. The order of both tables must match the names in
  // TerrainSwatch.
  static const int base[7] = {15, 10, 3, 14, 5, 9, 14};
  Image t(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      t.Set(x, y, ramps[terrain][base[terrain] + (ui::Hash(x, y, terrain) % 3) - 1]);
  return t;
}

Image TerrainSwatch(const UiContext& ctx, int terrain) {
  static const char* names[7] = {"Вода"_cp, "Трава"_cp, "Снег"_cp, "Болото"_cp, "Лава"_cp, "Пустыня"_cp, "Грязь"_cp};
  const Image tile = ctx.ground && ctx.ground->size() > static_cast<size_t>(terrain * 20)
                         ? (*ctx.ground)[terrain * 20]
                         : FallbackTexture(terrain);
  Image s(96, 18);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 96; ++x) s.Set(x, y, tile.Get(x % tile.W(), (y + 7) % tile.H()));
  s.FrameRect(0, 0, 96, 18, pal::kOutline);
  ui::Bevel(s, {1, 1, 94, 16}, false, pal::kGrey[6], pal::kGrey[19]);
  // The name on a dark plaque at the left, readable over any texture.
  const std::string name = Say(ctx, names[terrain]);
  const int tw = ctx.small.TextWidth(name) + 5;
  if (tw + 3 > 94) throw std::runtime_error("the terrain name \"" + name + "\" is wider than its plaque");
  s.FillRect(3, 3, tw, 12, pal::kGrey[21]);
  ui::Bevel(s, {3, 3, tw, 12}, true, pal::kGrey[23], pal::kGrey[14]);
  ctx.small.Draw(s, 6, 3, name, pal::kWhite[0]);
  return s;
}

// The pictures of "buttons.icn" that show text: the eraser's options button, the eraser and
// information panels and the answers of the message boxes.
void PutTextSprites(SpriteSet& s, const UiContext& ctx) {
  const std::string options = Say(ctx, "Параметры"_cp);
  Fits(ctx.big, options, 95 - 8, "the options button");
  s.Put(kEraserOptions, ui::TextButton(ctx.big, options, 95, 25, Face::Normal, 34));
  s.Put(kEraserOptions + 1, ui::TextButton(ctx.big, options, 95, 25, Face::Pressed, 34));

  Image eraser = ToolPanel(36);
  const std::string eraserTitle = Say(ctx, "Ластик"_cp);
  Fits(ctx.big, eraserTitle, 136, "the eraser panel's title");
  Title(eraser, ctx.big, eraserTitle, 8);
  IconStyle st;
  st.ramp = pal::kGold;
  st.light = 3, st.mid = 7, st.dark = 13;
  ui::PlaceCentred(eraser, RenderIcon(ctx.icons, "broom", 40, 40, st), {0, 26, 144, 44});
  DrawWrappedCentred(eraser, ctx.small, {10, 100, 124, 36},
                     Say(ctx, "Shift - одна клетка, иначе прямоугольник"_cp), pal::kGrey[3]);
  s.Put(kEraserPanel, eraser);

  Image info = ToolPanel(37);
  const std::string infoTitle = Say(ctx, "Информация"_cp);
  Fits(ctx.big, infoTitle, 136, "the information panel's title");
  Title(info, ctx.big, infoTitle, 8);
  ui::PlaceCentred(info, RenderIcon(ctx.icons, "magnifying-glass", 44, 44, st), {0, 28, 144, 48});
  DrawWrappedCentred(info, ctx.small, {10, 84, 124, 48},
                     Say(ctx, "Щёлкните по герою, монстрам или воротам города"_cp), pal::kGrey[3]);
  s.Put(kInfoPanel, info);

  const struct {
    int index;
    const char* label;
  } answers[] = {{kOk, "ОК"_cp}, {kCancel, "Отмена"_cp}, {kYes, "Да"_cp}, {kNo, "Нет"_cp}};
  for (const auto& a : answers) {
    const std::string label = Say(ctx, a.label);
    Fits(ctx.big, label, 72 - 8, "an answer button");
    s.Put(a.index, ui::TextButton(ctx.big, label, 72, 26, Face::Normal, a.index));
    s.Put(a.index + 1, ui::TextButton(ctx.big, label, 72, 26, Face::Pressed, a.index));
  }
}

SpriteSet Buttons(const UiContext& ctx) {
  SpriteSet s("buttons.icn");
  const struct {
    int index;
    const char* icon;
  } commands[] = {{kUndo, "anticlockwise-rotation"}, {kZoom, "magnifying-glass"},
                  {kDetails, "scroll-unfurled"},        {kNewMap, "sunrise"},
                  {kLoad, "open-folder"},            {kSave, "save-arrow"},
                  {kQuit, "exit-door"},              {kRandom, "dice-six-faces-five"}};
  for (const auto& c : commands) {
    s.Put(c.index, ui::IconButton(ctx.icons, c.icon, 76, 32, Face::Normal, c.index, pal::kGold, 26));
    s.Put(c.index + 1, ui::IconButton(ctx.icons, c.icon, 76, 32, Face::Pressed, c.index, pal::kGold, 26));
  }
  s.Put(kBlankCommand, ui::Plate(76, 32, Face::Normal, 16));
  s.Put(kBlankCommand + 1, ui::Plate(76, 32, Face::Pressed, 16));

  s.Put(kRulerSmall, RulerPiece(16, 16));
  Image corner = RulerPiece(16, 16);
  corner.Line(3, 3, 12, 12, pal::kGold[8]);
  s.Put(kRulerCorner, corner);
  s.Put(kToolPanel, ToolPanel(20));
  s.Put(kRadarDot, Image(2, 2, 1), true);
  s.Put(kViewMarker32, Frame(28, 28, 1), true);
  s.Put(kViewMarker16, Frame(56, 56, 1), true);
  s.Put(kRulerTop, RulerPiece(32, 16));
  s.Put(kRulerLeft, RulerPiece(16, 32));

  const char* tools[4] = {"paint-brush", "stone-tower", "info", "broom"};
  for (int i = 0; i < 4; ++i) {
    s.Put(kToolTerrain + 2 * i, ui::IconButton(ctx.icons, tools[i], 36, 34, Face::Normal, 26 + i,
                                               pal::kWhite, 26));
    s.Put(kToolTerrain + 2 * i + 1,
          ui::IconButton(ctx.icons, tools[i], 36, 34, Face::Lit, 26 + i, pal::kGold, 26));
  }

  PutTextSprites(s, ctx);
  return s;
}

// Fills indices 0 to 28. The arrow directions passed to ArrowButton are eighths of a turn
// clockwise from up, so 0 is up, 2 right, 4 down and 6 left.
SpriteSet EditScroll() {
  SpriteSet s("escroll.icn");
  s.Put(0, Groove(416, 16, true));
  s.Put(1, Groove(16, 416, false));
  s.Put(2, Thumb(17, 8));
  s.Put(3, Thumb(8, 17));
  // Vertical page arrows for lists: up, up pressed, down, down pressed.
  s.Put(4, ui::ArrowButton(16, 0, Face::Normal));
  s.Put(5, ui::ArrowButton(16, 0, Face::Pressed));
  s.Put(6, ui::ArrowButton(16, 4, Face::Normal));
  s.Put(7, ui::ArrowButton(16, 4, Face::Pressed));
  // Page arrows: previous (left) and next (right).
  s.Put(8, ui::ArrowButton(16, 6, Face::Normal));
  s.Put(9, ui::ArrowButton(16, 6, Face::Pressed));
  s.Put(10, ui::ArrowButton(16, 2, Face::Normal));
  s.Put(11, ui::ArrowButton(16, 2, Face::Pressed));
  // The editing screen's scroll arrows: up, down, right, left, then the four diagonals.
  const int directions[8] = {0, 4, 2, 6, 7, 1, 5, 3};
  // The jump from 18 to 21 leaves index 20 for the short groove stored after the loop. The
  // diagonals run up-left, up-right, down-left, down-right (7, 1, 5, 3).
  const int first[8] = {12, 14, 16, 18, 21, 23, 25, 27};
  for (int i = 0; i < 8; ++i) {
    s.Put(first[i], ui::ArrowButton(16, directions[i], Face::Normal));
    s.Put(first[i] + 1, ui::ArrowButton(16, directions[i], Face::Pressed));
  }
  s.Put(20, Groove(250, 16, true));
  return s;
}

// A text field's dark background with its frame line. Drawn at the field's corner, the frame lies
// this far outside the text's rectangle.
constexpr int kFieldMarginX = 3, kFieldMarginTop = 2;
// Controls of the dialogs: the box a mark sits in, the mark, and dark field backgrounds.
Image Field(int w, int h) {
  Image f(w, h, pal::kBlack);
  f.FrameRect(0, 0, w, h, pal::kGold[14]);
  ui::Bevel(f, {1, 1, w - 2, h - 2}, true, pal::kGrey[12], pal::kOutline);
  return f;
}

SpriteSet FileScroll() {
  SpriteSet s("scroll.icn");
  s.Put(0, ui::ArrowButton(16, 0, Face::Normal));
  s.Put(1, ui::ArrowButton(16, 0, Face::Pressed));
  s.Put(2, ui::ArrowButton(16, 4, Face::Normal));
  s.Put(3, ui::ArrowButton(16, 4, Face::Pressed));
  s.Put(4, Thumb(8, 17));
  s.Put(5, Groove(16, 173, false));  // the track behind the knob
  // The background of the requester's title field (190 wide), framed outside it like the dialogs'.
  s.Put(6, Field(196, 20), false, -kFieldMarginX, -kFieldMarginTop);
  return s;
}

SpriteSet Terrains(const UiContext& ctx) {
  SpriteSet s("terrains.icn");
  for (int t = 0; t < 7; ++t) s.Put(t, TerrainSwatch(ctx, t));
  // The frame has the size of a swatch, 96 x 18, so it can lie exactly over one; it is stored in
  // colour mode, unlike the swatches.
  s.Put(7, Frame(96, 18, 2), true);
  return s;
}

SpriteSet Overlay() {
  SpriteSet s("overlay.icn");
  s.Put(0, Frame(16, 16, 1), true);
  s.Put(1, Frame(32, 32, 1), true);
  Image box(86, 70);
  ui::Well(box, {0, 0, 86, 70});
  s.Put(2, box);
  Image slot(69, 53);
  slot.FrameRect(0, 0, 69, 53, pal::kGold[14]);
  slot.FrameRect(1, 1, 67, 51, pal::kGrey[20]);
  // The corner squares are 3 pixels wide, so the far ones start at 69 - 3 = 66 and 53 - 3 = 50.
  for (auto [x, y] : {std::pair{0, 0}, {66, 0}, {0, 50}, {66, 50}}) slot.FillRect(x, y, 3, 3, pal::kGold[6]);
  s.Put(3, slot);
  return s;
}


// The dialogs' controls: the box a mark sits in, the mark, and the fields' backgrounds.
SpriteSet DialogControls() {
  SpriteSet s("dialog.icn");
  Image box = Field(16, 16);
  s.Put(0, box);
  // The mark: a gold tick that covers the box's well.
  Image tick(16, 16);
  tick.FillPolygon({{2.5, 8}, {5, 5.5}, {7, 8}, {12, 2}, {14.5, 4.5}, {7, 13}}, pal::kGold[5]);
  Image lit = tick;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (tick.Get(x, y) && !tick.Get(x, y - 1)) lit.Set(x, y, pal::kGold[1]);
  lit.Outline(pal::kOutline);
  s.Put(1, lit);
  // A field's text starts at its widget's corner and wraps at the widget's width; the background
  // draws its frame outside that rectangle through the sprite's offsets (3 to the left, 2 above),
  // so the text keeps two clear columns and a clear row inside the frame line. 2..4 sit in the
  // editors' rows of 42, 104 and 194 pixel fields; 5..7 frame the map details' prefix (64),
  // description box (336 x 74) and name (150).
  const int widths[] = {48, 110, 200, 70};
  for (int i = 0; i < 4; ++i) s.Put(2 + i, Field(widths[i], 20), false, -kFieldMarginX, -kFieldMarginTop);
  s.Put(6, Field(342, 76), false, -kFieldMarginX, -kFieldMarginTop);
  s.Put(7, Field(156, 20), false, -kFieldMarginX, -kFieldMarginTop);
  return s;
}

}  // namespace

// Returns six sets, dialog.icn among them. Only the buttons and the terrain swatches depend on the
// context.
std::vector<SpriteSet> InterfaceSprites(const UiContext& ctx) {
  return {Buttons(ctx), EditScroll(), FileScroll(), Terrains(ctx), Overlay(), DialogControls()};
}

std::vector<SpriteSet> EnglishInterfaceSprites(const UiContext& ctx) {
  SpriteSet buttons(lang::VariantName("buttons.icn"));
  // Empty pictures where the set has no text: the Russian set's own are drawn there.
  for (int i = 0; i < kCount; ++i) buttons.Put(i, Image(0, 0));
  PutTextSprites(buttons, ctx);
  SpriteSet terrains(lang::VariantName("terrains.icn"));
  for (int t = 0; t < 7; ++t) terrains.Put(t, TerrainSwatch(ctx, t));
  return {buttons, terrains};
}

NamedBitmap Pointer() {
  // Our arrow: a slim blade with a notched tail, tip at the hot spot (2, 3).
  const std::vector<std::pair<double, double>> shape = {
      {2, 3}, {2, 21}, {6.5, 16.5}, {10, 24.5}, {13.5, 23}, {10, 15.5}, {16, 15.5}};
  Image body(32, 32);
  body.FillPolygon(shape, 1);
  // Sets the hot spot pixel by hand, so the tip belongs to the body however the polygon fill
  // treats a corner.
  body.Set(2, 3, 1);
  Image pointer = body;
  pointer.Outline(2, true);
  return {"ADVMBW01.BMP", pointer, 0};
}

}  // namespace datagen
