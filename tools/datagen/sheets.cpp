/*
 * Turns decoded archive entries into PNG contact sheets for looking over by eye. WriteSheets
 * fetches each entry, decodes it by kind, arranges sprites and tiles with GridSheet and saves the
 * result through WritePng; a palette chart and a font sample follow at the end. Images hold
 * physical palette indices right up to WritePng, which alone converts them to RGB and shows kClear
 * pixels as a checker. Entries the archive lacks are skipped, while a failed write throws and ends
 * the run.
 */
#include "sheets.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "core/durable_file.h"
#include "core/text.h"

namespace datagen {
namespace {

const uint8_t kSheetBack = pal::kGrey[17];
const uint8_t kCheckA = pal::kGrey[19], kCheckB = pal::kGrey[21];
const uint8_t kLabel = pal::kGold[5];
const uint8_t kTitle = pal::kWhite[0];

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  // The length is compared first because the subtraction is unsigned and would wrap round for a
  // name shorter than the tail.
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

void WritePng(const std::string& path, const Image& img, int scale) {
  // The loops below divide by scale, so zero must not get through.
  scale = std::max(scale, 1);
  // Encoded in memory and written durably, as every file the programs write.
  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error("libpng cannot start for " + path);
  // libpng reports errors by jumping back to this point, so it has to be set before the write
  // calls that follow.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path);
  }
  const int w = img.W() * scale, h = img.H() * scale;
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto& colours = pal::PhysicalColours();
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t c = img.Get(x / scale, y / scale);
      // The checker is worked out in output pixels, so its squares stay 4 wide at any scale: x =
      // 5, y = 0 gives an odd sum and kCheckA, x = 5, y = 5 an even one and kCheckB.
      if (c == kClear) c = (((x / 4) + (y / 4)) & 1) ? kCheckA : kCheckB;
      row[3 * x] = colours[c].r, row[3 * x + 1] = colours[c].g, row[3 * x + 2] = colours[c].b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::string error;
  if (!WriteFileDurably(path, std::span<const uint8_t>(file.data(), file.size()), &error))
    throw std::runtime_error(error);
}

Image GridSheet(const std::string& title, const std::vector<Image>& pictures, const BitmapFont& font,
                const std::vector<std::string>& labels, int columns) {
  // Cells are packed into rows as wide as the screen (or `columns` cells), each row as tall as
  // its tallest picture, so a set of small and large sprites stays compact.
  struct Cell {
    int x, y, w, h;
  };
  const int lh = font.LineHeight();
  int sheetW = 640;
  std::vector<Cell> cells;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string label = i < labels.size() ? labels[i] : std::to_string(i);
    cells.push_back({0, 0, std::max(pictures[i].W(), font.TextWidth(label)) + 6, pictures[i].H() + lh + 5});
    // The 4 spare pixels match the margins of 2 on both sides. A cell 700 wide makes the sheet
    // 704, and placed at x = 2 it ends at 702, just within the limit tested below.
    sheetW = std::max(sheetW, cells.back().w + 4);
  }
  int x = 2, y = lh + 8, rowH = 0, inRow = 0;
  for (Cell& c : cells) {
    // A columns value of 0 sets no limit on the count. y has to advance by the old row's height
    // before rowH is reset.
    if (x + c.w > sheetW - 2 || (columns > 0 && inRow == columns)) x = 2, y += rowH, rowH = 0, inRow = 0;
    c.x = x, c.y = y;
    x += c.w, rowH = std::max(rowH, c.h), ++inRow;
  }
  // A long title can widen the sheet here, after the cells are placed, without changing how the
  // rows break.
  Image sheet(std::max(sheetW, font.TextWidth(title) + 8), y + rowH + 4, kSheetBack);
  font.Draw(sheet, 4, 3, title, kTitle);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Cell& c = cells[i];
    const std::string label = i < labels.size() ? labels[i] : std::to_string(i);
    font.Draw(sheet, c.x + 2, c.y, label, kLabel);
    const Image& p = pictures[i];
    // Clearing the picture's area first lets its transparent parts come out as checker instead of
    // the sheet's grey.
    sheet.FillRect(c.x + 2, c.y + lh + 1, p.W(), p.H(), kClear);
    sheet.Blit(p, c.x + 2, c.y + lh + 1);
  }
  return sheet;
}

namespace {

Image PaletteSheet(const BitmapFont& font) {
  const int cell = 34;
  Image sheet(16 * cell + 4, 16 * cell + 4 + font.LineHeight() + 6, kSheetBack);
  font.Draw(sheet, 4, 3, "kb.pal, physical order (10..245 are the picture's colours)", kTitle);
  const int top = font.LineHeight() + 8;
  for (int p = 0; p < 256; ++p) {
    const int x = 2 + (p % 16) * cell, y = top + (p / 16) * cell;
    sheet.FillRect(x, y, cell - 2, cell - 2, p < 10 || p > 245 ? pal::kBlack : static_cast<uint8_t>(p));
    const Rgb c = pal::ColourOf(static_cast<uint8_t>(p));
    // The weights add up to 10, so the sum runs from 0 to 2550: a grey of 128 gives 1280 and gets
    // black digits, a grey of 100 gives 1000 and gets white ones.
    const bool light = c.r * 3 + c.g * 6 + c.b > 1100;
    font.Draw(sheet, x + 2, y + 1, std::to_string(p), light ? pal::kBlack : pal::kWhite[0]);
  }
  return sheet;
}

Image FontSheet(const BitmapFont& small, const BitmapFont& big) {
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"Latin", "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"},
      {"Digits", "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {"Russian", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"russian", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
      {"Text", "Вы действительно хотите выйти? Съешь же ещё этих мягких французских булок."}};
  // The 10 covers the gaps of 2 and 8 added in the loop. As y starts at 22, the last step ends 2
  // pixels above the bottom edge.
  Image sheet(760, 24 + static_cast<int>(lines.size()) * (small.LineHeight() + big.LineHeight() + 10),
              pal::kBlack);
  small.Draw(sheet, 4, 3, "smalfont.fnt (gold) and bigfont.fnt (white), 162 glyphs each", kLabel);
  int y = 22;
  for (const auto& [what, utf8] : lines) {
    const std::string cp = text::FromUtf8(utf8);
    small.Draw(sheet, 4, y, cp, pal::kGold[6]);
    y += small.LineHeight() + 2;
    big.Draw(sheet, 4, y, cp, pal::kWhite[0]);
    y += big.LineHeight() + 8;
  }
  return sheet;
}

}  // namespace

void WriteSheets(const std::string& dir, const ArchiveView& archive,
                 const std::vector<SheetSet>& sets, const std::vector<std::string>& others,
                 const BitmapFont& small, const BitmapFont& big) {
  for (const SheetSet& set : sets) {
    auto bytes = archive.Find(set.name);
    if (!bytes) continue;
    std::vector<Image> pictures;
    for (DecodedSprite& s : DecodeIcn(*bytes, set.colourMode, pal::kWhite[0]))
      pictures.push_back(std::move(s.image));
    // One picture over 40 pixels in either direction keeps the whole sheet at scale 1; a set
    // without pictures counts as small.
    const bool big16 = std::all_of(pictures.begin(), pictures.end(),
                                   [](const Image& p) { return p.W() <= 40 && p.H() <= 40; });
    WritePng(dir + "/" + set.name + ".png", GridSheet(set.name, pictures, small), big16 ? 2 : 1);
  }
  for (const std::string& name : others) {
    auto bytes = archive.Find(name);
    if (!bytes) continue;
    if (EndsWith(name, ".til")) {
      WritePng(dir + "/" + name + ".png", GridSheet(name, DecodeTil(*bytes), small, {}, 20), 2);
    } else {
      // Whatever does not end in .til is decoded as a bitmap, so others should list just these two
      // kinds.
      Image img = DecodeBmp(*bytes);
      // Pointer bitmaps hold 1 for the light part and any other byte for the dark one.
      if (name.rfind("ADVM", 0) == 0)
        img.Map([](int, int, uint8_t c) { return c == 0 ? kClear : c == 1 ? pal::kWhite[0] : pal::kBlack; });
      WritePng(dir + "/" + name + ".png", img, img.W() <= 64 ? 4 : 1);
    }
  }
  WritePng(dir + "/palette.png", PaletteSheet(small), 1);
  WritePng(dir + "/fonts.png", FontSheet(small, big), 2);
}

}  // namespace datagen
