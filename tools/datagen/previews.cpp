#include "previews.h"

#include <algorithm>
#include <map>

#include "base/text.h"
#include "layout_reader.h"
#include "palette.h"

namespace datagen {
namespace {

class Drawer {
 public:
  Drawer(const ArchiveView& a, const std::vector<SheetSet>& sets, const BitmapFont& small,
         const BitmapFont& big)
      : archive_(a), modes_(sets), small_(small), big_(big) {}

  const std::vector<DecodedSprite>& Set(const std::string& name) {
    auto it = sets_.find(name);
    if (it != sets_.end()) return it->second;
    auto bytes = archive_.Find(name);
    std::vector<bool> colour;
    for (const SheetSet& m : modes_)
      if (m.name == name) colour = m.colourMode;
    return sets_[name] = bytes ? DecodeIcn(*bytes, colour) : std::vector<DecodedSprite>{};
  }
  void Sprite(Image& dst, const std::string& set, int index, int x, int y, int colour = -1) {
    const auto& s = Set(set);
    if (index < 0 || index >= static_cast<int>(s.size())) return;
    const DecodedSprite& sp = s[index];
    if (colour >= 0) dst.Stamp(sp.image, x + sp.x, y + sp.y, pal::ColourMap(colour));
    else dst.Blit(sp.image, x + sp.x, y + sp.y);
  }
  const BitmapFont& Font(const std::string& name) const {
    return name == "smalfont.fnt" ? small_ : big_;
  }
  // The program's word wrapping, simplified to whole words.
  void Text(Image& dst, const std::string& fontName, const std::string& text, int x, int y, int w,
            int h, int colour, int align) {
    const BitmapFont& f = Font(fontName);
    std::vector<std::string> lines;
    std::string line, word;
    auto flush = [&] {
      const std::string c = line.empty() ? word : line + ' ' + word;
      if (!line.empty() && f.TextWidth(c) > w) lines.push_back(line), line = word;
      else line = c;
      word.clear();
    };
    for (char ch : text) {
      if (ch == ' ') flush();
      else if (ch == '\n') flush(), lines.push_back(line), line.clear();
      else word += ch;
    }
    flush();
    if (!line.empty()) lines.push_back(line);
    int top = 0;
    for (const std::string& l : lines) {
      if (top + f.LineHeight() > h) break;
      const int tw = f.TextWidth(l);
      const int dx = align == 1 ? (w - tw) / 2 : align == 2 ? w - tw : 0;
      f.Draw(dst, x + dx, y + top, l, pal::ColourMap(colour));
      top += f.LineHeight();
    }
  }
  void Layout(Image& dst, const LayoutRecords& l, int ox, int oy, const std::string& sample,
              const std::vector<int>& hidden = {}) {
    for (const LayoutWidget& w : l.widgets) {
      if (std::find(hidden.begin(), hidden.end(), w.id) != hidden.end()) continue;
      const int x = ox + w.x, y = oy + w.y;
      switch (w.type) {
        case 1:
          if (w.style == 0x800) {
            if (auto b = archive_.Find(w.resource)) dst.BlitOpaque(DecodeBmp(*b).Crop(0, 0, w.w, w.h), x, y);
          } else if (w.style == 0x400) {
            dst.FillRect(x, y, w.w, w.h, pal::ColourMap(w.colour));
          }
          break;
        case 2:
          Sprite(dst, w.resource, w.index, x, y);
          break;
        case 8:
          Text(dst, w.resource, w.text.empty() && w.id == 1 ? sample : w.text, x, y, w.w, w.h,
               w.colour, w.align);
          break;
        case 16:
          if (w.style == 0x10) Sprite(dst, w.resource, w.index, x, y);
          if (w.style == 0x80) Sprite(dst, w.resource, w.index, x, y, w.colour);
          break;
        case 256:
        case 513:
        case 514:
          Sprite(dst, w.background, w.index, x, y);
          Text(dst, w.resource, w.text, x, y, w.w, w.h, w.colour, w.align);
          break;
        default:
          break;
      }
    }
  }

 private:
  const ArchiveView& archive_;
  const std::vector<SheetSet>& modes_;
  const BitmapFont& small_;
  const BitmapFont& big_;
  std::map<std::string, std::vector<DecodedSprite>> sets_;
};

// The editing screen as the editor opens it: frame, layout, the widgets the code adds, rulers
// with numbers and a radar of water and grass.
Image EditScreen(Drawer& d, const ArchiveView& archive, const CompiledLayout* editwind,
                 const BitmapFont& small) {
  Image s(640, 480, pal::kBlack);
  if (auto b = archive.Find("bordedit.bmp")) s.BlitOpaque(DecodeBmp(*b), 0, 0);
  if (editwind) d.Layout(s, ReadLayout(editwind->bytes), 0, 0, "");
  d.Sprite(s, "escroll.icn", 0, 32, 464);
  d.Sprite(s, "escroll.icn", 1, 464, 32);
  d.Sprite(s, "escroll.icn", 2, 35 + 40, 468);
  d.Sprite(s, "escroll.icn", 3, 468, 35 + 20);
  d.Sprite(s, "buttons.icn", 20, 480, 197);
  for (int i = 0; i < 7; ++i) d.Sprite(s, "terrains.icn", i, 488, 204 + 18 * i);
  d.Sprite(s, "terrains.icn", 7, 488, 204 + 18, pal::logical::kTerrainFrame);
  for (int i = 0; i < 28; ++i) {
    d.Sprite(s, "buttons.icn", 18, 16 + 16 * i, 0);
    d.Sprite(s, "buttons.icn", 18, 0, 16 + 16 * i);
    char num[8];
    std::snprintf(num, sizeof num, "%02d", i);
    const int colour = i == 5 ? pal::logical::kWhiteText : pal::logical::kRulerDigits;
    small.Draw(s, 16 * i + 19, 2, num, pal::ColourMap(colour));
    small.Draw(s, 3, 16 * i + 18, num, pal::ColourMap(i == 7 ? 1 : colour));
  }
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 72; ++x) {
      const bool land = (x - 30) * (x - 30) + (y - 40) * (y - 40) < 500 + 9 * ((x * 7 + y * 3) % 11);
      d.Sprite(s, "buttons.icn", 21, 480 + 2 * x, 16 + 2 * y, land ? 99 : 82);
    }
  d.Sprite(s, "buttons.icn", 23, 480 + 2 * 10, 16 + 2 * 12, pal::logical::kRadarMarker);
  // The map view shows the ground tiles when the map art is in.
  if (auto t = archive.Find("ground16.til")) {
    const std::vector<Image> tiles = DecodeTil(*t);
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 28; ++x)
        if (tiles.size() > 20) s.BlitOpaque(tiles[20 + (x * 7 + y * 3) % 4], 16 + 16 * x, 16 + 16 * y);
  }
  return s;
}

}  // namespace

void WritePreviews(const std::string& dir, const ArchiveView& archive,
                   const std::vector<CompiledLayout>& layouts, const std::vector<SheetSet>& sets,
                   const BitmapFont& small, const BitmapFont& big) {
  Drawer d(archive, sets, small, big);
  const CompiledLayout* editwind = nullptr;
  const std::string sample = text::FromUtf8(
      "Вы действительно хотите выйти? Все несохранённые изменения карты будут потеряны.");
  for (const CompiledLayout& l : layouts) {
    if (l.entryName == "editwind.bin") editwind = &l;
    const LayoutRecords r = ReadLayout(l.bytes);
    // Shown over a dark checker the size of the window plus a margin.
    Image pic(r.width + 16, r.height + 16);
    // Message boxes are shown as a question (odd layouts) or a notice (even ones).
    std::vector<int> hidden;
    if (l.entryName.rfind("evntwin", 0) == 0)
      hidden = l.entryName[7] % 2 ? std::vector<int>{30721, 30722} : std::vector<int>{30721, 30725, 30726};
    d.Layout(pic, r, 8, 8, sample, hidden);
    WritePng(dir + "/layout-" + l.entryName + ".png", pic, 1);
  }
  WritePng(dir + "/editscreen.png", EditScreen(d, archive, editwind, small), 1);
}

}  // namespace datagen
