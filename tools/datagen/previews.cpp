/*
 * Renders the dialog layouts and a mock-up of the main editing screen into PNG files, using what
 * the archive holds. WritePreviews builds one Drawer, passes it the layouts in turn and then hands
 * it to EditScreen, so a sprite set is decoded once per run. Drawer::Layout walks the widget
 * records and sends them on to Sprite and Text, which take logical colours and turn them into
 * physical indices with pal::ColourMap just before drawing. Label texts reach Layout through
 * Drawer::texts_, which has to be filled before the call.
 */
#include "previews.h"

#include <algorithm>
#include <map>

#include "core/text.h"
#include "layout_reader.h"
#include "palette.h"

namespace datagen {
namespace {

// What the program typically puts into an empty edit field: digits in the narrow ones, a name or a
// description in the wide ones, so the previews show where the text sits in its frame.
std::string EditSample(const LayoutWidget& w) {
  if (w.w < 100) return "1234";
  return text::FromUtf8(w.lines > 1 ? "Йожики живут на краю света, где ёлки выше гор и реки текут вспять."
                                    : "Ёлкин край");
}

// Holds references to the archive, the sheet sets and both fonts, so these must outlive it; the
// decoded sprites and label texts are its own.
class Drawer {
 public:
  Drawer(const ArchiveView& a, const std::vector<SheetSet>& sets, const BitmapFont& small,
         const BitmapFont& big)
      : archive_(a), modes_(sets), small_(small), big_(big) {}

  const std::vector<DecodedSprite>& Set(const std::string& name) {
    // A set is decoded on first request and served from sets_ afterwards. std::map leaves its
    // elements in place when others are added, so a returned reference stays valid across later
    // calls.
    auto it = sets_.find(name);
    if (it != sets_.end()) return it->second;
    auto bytes = archive_.Find(name);
    std::vector<bool> colour;
    for (const SheetSet& m : modes_)
      if (m.name == name) colour = m.colourMode;
    // A missing entry is stored as an empty vector: it is not looked up again, and Sprite finds
    // the index out of range and draws nothing.
    return sets_[name] = bytes ? DecodeIcn(*bytes, colour) : std::vector<DecodedSprite>{};
  }
  void Sprite(Image& dst, const std::string& set, int index, int x, int y, int colour = -1) {
    const auto& s = Set(set);
    if (index < 0 || index >= static_cast<int>(s.size())) return;
    const DecodedSprite& sp = s[index];
    // A negative colour means the sprite's own colours, because 0 is a real logical colour
    // (black). Otherwise the sprite is stamped in one colour: logical 192 becomes physical 182.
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
    // Moves the collected word onto the current line, or closes that line first if the word would
    // overrun w. A word wider than w is kept whole on its own line, so it can stick out of the
    // field.
    auto flush = [&] {
      const std::string c = line.empty() ? word : line + ' ' + word;
      if (!line.empty() && f.TextWidth(c) > w) lines.push_back(line), line = word;
      else line = c;
      word.clear();
    };
    // A newline closes the line even when it is empty, so two in a row leave a blank line that
    // takes up a full line height.
    for (char ch : text) {
      if (ch == ' ') flush();
      else if (ch == '\n') flush(), lines.push_back(line), line.clear();
      else word += ch;
    }
    flush();
    if (!line.empty()) lines.push_back(line);
    int top = 0;
    for (const std::string& l : lines) {
      // Lines are drawn only while they fit whole: with h 30 and a line height of 12, two are
      // drawn and the third, which would end at 36, is dropped.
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
        case 8: {
          // Text stored in the layout wins, then the entry of texts_ for this id, and last the
          // sample, which is used just for label 1. Other empty labels stay empty.
          std::string t = w.text.empty() && w.id == 1 ? sample : w.text;
          auto filled = texts_.find(w.id);
          if (w.text.empty() && filled != texts_.end()) t = filled->second;
          Text(dst, w.resource, t, x, y, w.w, w.h, w.colour, w.align);
          break;
        }
        case 16:
          if (w.style == 0x10) Sprite(dst, w.resource, w.index, x, y);
          if (w.style == 0x80) Sprite(dst, w.resource, w.index, x, y, w.colour);
          break;
        case 256:
        case 513:
        case 514:
          // The frame has its own position, apart from that of the text, and must be drawn first
          // or it would cover the text.
          Sprite(dst, w.background, w.index, ox + w.areaX, oy + w.areaY);
          Text(dst, w.resource, w.text.empty() ? EditSample(w) : w.text, x, y, w.w, w.h, w.colour, w.align);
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

 public:
  std::map<int, std::string> texts_;  // label texts by id for the layout being drawn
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
      // Land is a disc around 30, 40 whose squared radius varies from 500 to 590 in a fixed
      // pattern, giving a ragged coast that is the same on each run. Land 99 becomes physical 89,
      // the radar's grass, and 82 becomes 72, its water.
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

// Texts the program puts into the dialogs' labels when it opens them, so the previews show the
// dialogs filled in.
const std::map<std::string, std::map<int, const char*>>& SampleTexts() {
  // Keyed by layout entry name, then by label id; the names must match CompiledLayout::entryName
  // exactly. The texts stay in UTF-8 here and are converted by WritePreviews. They show only in
  // labels whose own text is empty.
  static const std::map<std::string, std::map<int, const char*>> t = {
      {"edittown.bin",
       {{500, "Свойства города/замка"}, {501, "Изменить"}, {504, "ID"}, {505, "Название"},
        {506, "Кол-во."}, {507, "Мон 1"}, {508, "Мон 2"}, {509, "Мон 3"}, {510, "Мон 4"},
        {511, "Мон 5"}, {517, "Крестьянин"}, {518, "Лучник"}, {519, "Копейщик"}, {520, "Мечник"},
        {521, "Всадник"}, {561, "Владелец:"}, {562, "Случ."}, {567, "Нейт."},
        {527, "Гильдия магов / Ур."}, {528, "Гильдия воров"}, {529, "Таверна"}, {530, "Верфь"},
        {531, "Колодец"}, {532, "Жилище 1"}, {533, "Жилище 2"}, {534, "Жилище 3"},
        {535, "Жилище 4"}, {536, "Жилище 5"}, {537, "Жилище 6"}}},
      {"heroedit.bin",
       {{500, "Свойства героя"}, {504, "ID"}, {505, "Имя"}, {506, "Кол-во."}, {507, "Мон 1"},
        {508, "Мон 2"}, {509, "Мон 3"}, {510, "Мон 4"}, {511, "Мон 5"}, {517, "Крестьянин"},
        {561, "Хозяин:"}, {527, "ID героя"}, {528, "Артефакт 1"}, {529, "Артефакт 2"},
        {530, "Артефакт 3"}, {531, "Артефакт 4"}, {532, "Опыт"}, {539, "Сэр Ранольд"},
        {540, "(нет)"}}},
      {"monedit.bin",
       {{500, "Свойства монстра\n\n \n\n0 для случайного кол-ва.\n\nили введите положительное число"}}},
      {"clearwin.bin",
       {{101, "Вода:\n\nЗемля:\n\nСнег:\n\nБолота:\n\nЛава:\n\nПустыня:\n\nГрязь:"},
        {102, "Города:\n\nМонстры:\n\nАртефакты:\n\nСокровища:"}, {103, "Все закрасить:"},
        {104, "Обновить карту:"}}},
      {"dtlwind.bin",
       {{101, "Легкая:\n\nОбычная:\n\nТяжелая:\n\nНепроходимая:"},
        {102, "Маленькая:\n\nСредняя:\n\nБольшая:"}, {103, "Название:"}, {104, "Описание:"},
        {105, "Префикс файла:"}}},
      {"editnew.bin",
       {{320, "Нет"}, {321, "Много"}, {300, "Вода:"}, {301, "Трава:"}, {302, "Снег:"},
        {303, "Болото:"}, {304, "Лава:"}, {305, "Пустыня:"}, {306, "Грязь:"}, {820, "Мало"},
        {821, "Много"}, {800, "Горы:"}, {801, "Деревья:"}, {802, "Шахты:"}, {803, "Сокровища:"},
        {804, "Монстры:"}, {1200, "Доля земли:"}, {1201, "Вразброс:"}, {1202, "По центру:"},
        {1400, "Сохранить без просмотра:"}}},
      {"request.bin", {{16, "Загрузить:"}, {4, "Долина ветров"}, {5, "Два королевства"}}},
  };
  return t;
}

}  // namespace

void WritePreviews(const std::string& dir, const ArchiveView& archive,
                   const std::vector<CompiledLayout>& layouts, const std::vector<SheetSet>& sets,
                   const BitmapFont& small, const BitmapFont& big) {
  Drawer d(archive, sets, small, big);
  // Points into layouts and stays null if editwind.bin is not among them; EditScreen then leaves
  // that layout out.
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
    // The character after the prefix decides. Digit codes have the same parity as the digits
    // themselves: evntwin1 gives 49, which is odd, so widgets 30721 and 30722 are left out.
    if (l.entryName.rfind("evntwin", 0) == 0)
      hidden = l.entryName[7] % 2 ? std::vector<int>{30721, 30722} : std::vector<int>{30721, 30725, 30726};
    // Ids such as 500 occur in several layouts, so the previous layout's texts must go before new
    // ones are filled in.
    d.texts_.clear();
    auto filled = SampleTexts().find(l.entryName);
    if (filled != SampleTexts().end())
      for (const auto& [id, utf8] : filled->second) d.texts_[id] = text::FromUtf8(utf8);
    // The origin 8, 8 is half of the 16 pixels added to each dimension, which leaves an even
    // margin.
    d.Layout(pic, r, 8, 8, sample, hidden);
    if (l.entryName == "editnew.bin")  // the sliders the program adds
      for (int i = 0; i < 12; ++i) {
        // Two blocks of rows 24 pixels apart: seven from 26 to 170 and five from 222 to 318, as
        // many as the labels 300 to 306 and 800 to 804 in SampleTexts.
        const int y = i < 7 ? 26 + 24 * i : 222 + 24 * (i - 7);
        d.Sprite(pic, "escroll.icn", 20, 8 + 154, 8 + y);
        // The offset scatters the positions without random numbers: 0, 37, 74 and so on, with i =
        // 6 wrapping round to 22.
        d.Sprite(pic, "escroll.icn", 2, 8 + 157 + (i * 37) % 200, 8 + y + 3);
      }
    WritePng(dir + "/layout-" + l.entryName + ".png", pic, 1);
  }
  const Image screen = EditScreen(d, archive, editwind, small);
  WritePng(dir + "/editscreen.png", screen, 1);
  // Close-ups of the corners, where the rulers, arrows and panels meet.
  WritePng(dir + "/editscreen-topleft.png", screen.Crop(0, 0, 200, 120), 3);
  WritePng(dir + "/editscreen-tools.png", screen.Crop(440, 140, 200, 200), 3);
  WritePng(dir + "/editscreen-bottomright.png", screen.Crop(400, 330, 240, 150), 3);
}

}  // namespace datagen
