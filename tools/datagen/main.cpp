// datagen: builds the editor's data archive DATA/valdor.agg from data/ and our own drawn art.
//
//   datagen --source DIR --icons ICONS.json -o ARCHIVE [--sheets DIR] [--fonts DIR] [--catalogue EN.mo]
//
// With the compiled English catalogue the pictures that show text get English variants beside
// them (the Russian ones stay as they are).
//
// The same sources give the same bytes. Anything the editor asks for that did not get made stops
// the build with a message naming the entry.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "archive_view.h"
#include "core/durable_file.h"
#include "base/res/archive_writer.h"
#include "core/language.h"
#include "fonts.h"
#include "icon_render.h"
#include "layout_compiler.h"
#include "layout_reader.h"
#include "palette.h"
#include "previews.h"
#include "required_entries.h"
#include "sheets.h"
#include "ui_art.h"

#if !defined(DATAGEN_WITHOUT_MAP_ART) && __has_include("map_art/map_art.h")
#include "map_art/map_art.h"
// Set only when the map art header is present and DATAGEN_WITHOUT_MAP_ART is not defined. The
// calls into map_art are compiled under this macro; code that builds either way tests the mapArt
// flag in Run instead.
#define DATAGEN_MAP_ART 1
#endif

namespace {

using namespace datagen;

// Filled by ParseArgs. An empty string means the option was not given; only fonts starts with a
// usable value.
struct Options {
  std::string source, icons, out, sheets, catalogue;
  std::string fonts = "/usr/share/fonts/opentype/terminus";
};

void Usage() {
  std::fprintf(stderr,
               "usage: datagen --source DIR --icons ICONS.json -o ARCHIVE [--sheets DIR] "
               "[--fonts DIR] [--catalogue EN.mo]\n");
}

// Returns false on the first bad option, or when the set as a whole is not enough to work with.
// The caller then prints the usage text. A repeated option keeps its last value.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read the value
    // as an option. With nothing left it returns false and leaves the target untouched.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--source") ok = value(o.source);
    else if (a == "--icons") ok = value(o.icons);
    else if (a == "-o") ok = value(o.out);
    else if (a == "--sheets") ok = value(o.sheets);
    else if (a == "--fonts") ok = value(o.fonts);
    else if (a == "--catalogue") ok = value(o.catalogue);
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "datagen: unknown or incomplete option '%s'\n", a.c_str());
      return false;
    }
  }
  // One output is enough: --source, --icons and --sheets without -o builds the archive in memory
  // and writes only the sheets. With neither -o nor --sheets there would be nothing to produce.
  if (o.source.empty() || o.icons.empty() || (o.out.empty() && o.sheets.empty())) return false;
  return true;
}

// A font takes two entries: the glyph pictures, and a font record that refers to them by the name
// glyphSet. Both must be added under matching names.
void AddFont(archive::Writer& w, const BitmapFont& font, const std::string& name,
             const std::string& glyphSet) {
  w.Add(glyphSet, archive::EncodeIcn(font.Glyphs(), 0, archive::IcnMode::Colour));
  w.Add(name, archive::EncodeFont(static_cast<int16_t>(font.LineHeight()), 0, glyphSet));
}

std::vector<uint8_t> ReadCatalogue(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  // A short read ends the loop both at end of file and on an error, so the stream's error flag
  // tells them apart. It has to be read before fclose, and the throw waits until the file is
  // closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw std::runtime_error("cannot read " + path);
  return bytes;
}

// Builds the whole archive in memory, checks it, and only then writes. Returns 0 on success and 1
// when entries are missing; other failures arrive in main as exceptions.
int Run(const Options& o) {
  // Layouts first: a mistake in one is reported before the slow part of the build.
  const std::vector<CompiledLayout> layouts = CompileLayoutFolder(o.source + "/layouts");
  const IconSet icons = IconSet::Load(o.icons);
  const BitmapFont small = BitmapFont::Rasterise(o.fonts + "/terminus-normal.otb", 12, 12);
  const BitmapFont big = BitmapFont::Rasterise(o.fonts + "/terminus-normal.otb", 16, 16);

  archive::Writer w;
  bool mapArt = false;
#ifdef DATAGEN_MAP_ART
  // Kept until the end of Run, because the object sheets are drawn from it after the archive is
  // written.
  const map_art::MapArt art = map_art::BuildMapArt(&icons);
  map_art::AddMapArt(w, art);
  mapArt = true;
#endif
  UiContext ctx{icons, small, big, std::nullopt};
  // The interface art can use the map's ground tiles, which exist only if the map art has been
  // added by now. Otherwise ctx.ground stays empty.
  if (w.Has("ground32.til")) {
    // A partial archive, built only to read the tile set back through the normal decoder; the
    // writer goes on collecting entries and is built again below.
    const archive::Bytes sofar = w.Build();
    ctx.ground = DecodeTil(*ArchiveView(sofar).Find("ground32.til"));
  }

  // Both palettes carry the same colours: screenshots store "combat.pal" beside the screen's pixels.
  const auto pal = pal::StoredPalette();
  w.Add("kb.pal", archive::EncodePalette(pal));
  w.Add("combat.pal", archive::EncodePalette(pal));
  AddFont(w, small, "smalfont.fnt", "smalfont.icn");
  AddFont(w, big, "bigfont.fnt", "bigfont.icn");

  const NamedBitmap pointer = Pointer();
  w.Add(pointer.name, archive::EncodeBitmap(pointer.image.Indexed(), pointer.tag));
  std::vector<SheetSet> sheetSets;
  for (const SpriteSet& set : InterfaceSprites(ctx)) {
    w.Add(set.name, set.Encode());
    sheetSets.push_back({set.name, set.colourMode});
  }
  std::vector<std::string> others = {"bordedit.bmp", pointer.name};
  const NamedBitmap frame = EditScreenFrame(ctx);
  w.Add(frame.name, archive::EncodeBitmap(frame.image.Indexed(), frame.tag));
  for (const NamedBitmap& b : DialogBackgrounds(ctx)) {
    w.Add(b.name, archive::EncodeBitmap(b.image.Indexed(), b.tag));
    others.push_back(b.name);
  }

  // The default pictures are already drawn and added at this point, so loading the catalogue
  // cannot change them.
  if (!o.catalogue.empty()) {
    const std::vector<uint8_t> mo = ReadCatalogue(o.catalogue);
    if (!lang::LoadCatalogue(mo.data(), mo.size()))
      throw std::runtime_error(o.catalogue + " is not a compiled catalogue");
    // Shares the icons, fonts and ground with the first context.
    UiContext english{icons, small, big, ctx.ground, true};
    for (const SpriteSet& set : EnglishInterfaceSprites(english)) {
      w.Add(set.name, set.Encode());
      sheetSets.push_back({set.name, set.colourMode});
    }
    const NamedBitmap englishFrame = EditScreenFrame(english);
    w.Add(englishFrame.name, archive::EncodeBitmap(englishFrame.image.Indexed(), englishFrame.tag));
    others.push_back(englishFrame.name);
  }

  for (const CompiledLayout& l : layouts) w.Add(l.entryName, l.bytes);

  // The checks below read these finished bytes, and the same bytes are written out, so what was
  // checked is what gets saved.
  const archive::Bytes bytes = w.Build();
  const ArchiveView view(bytes);
  std::vector<std::string> missing;
  for (const std::string& name : RequiredInterfaceEntries())
    if (!view.Has(name)) missing.push_back(name);
  // A build without map art is not faulted for lacking map entries.
  if (mapArt)
    for (const std::string& name : RequiredMapEntries())
      if (!view.Has(name)) missing.push_back(name);
  for (const CompiledLayout& l : layouts)
    for (const std::string& res : l.resources)
      if (!view.Has(res)) missing.push_back(res + " (named by " + l.entryName + ")");
  // A picture widget copies its whole rectangle out of its bitmap, so the bitmap must be as large.
  for (const CompiledLayout& l : layouts)
    for (const LayoutWidget& pw : ReadLayout(l.bytes).widgets) {
      // Only picture widgets (type 1) with style exactly 0x800 are held to the size rule.
      if (pw.type != 1 || pw.style != 0x800) continue;
      auto bmp = view.Find(pw.resource);
      // An absent bitmap was already reported through the layout's resources, so it is not listed
      // twice.
      if (!bmp) continue;
      const Image img = DecodeBmp(*bmp);
      // Either side being short is enough: a 286 x 174 widget over a 286 x 160 bitmap is reported,
      // since 160 < 174. A larger bitmap passes.
      if (img.W() < pw.w || img.H() < pw.h)
        missing.push_back(pw.resource + " of " + std::to_string(pw.w) + " x " + std::to_string(pw.h) +
                          " (named by " + l.entryName + "; it is only " + std::to_string(img.W()) +
                          " x " + std::to_string(img.H()) + ")");
    }
  // All problems are collected first, so one run names every one. Returning here leaves an
  // existing archive and the sheets folder untouched.
  if (!missing.empty()) {
    for (const std::string& m : missing) std::fprintf(stderr, "datagen: missing entry %s\n", m.c_str());
    return 1;
  }

  if (!o.out.empty()) {
    // Written beside the target and renamed, so an interrupted build never leaves half an archive.
    std::string error;
    if (!WriteFileDurably(o.out, std::span<const uint8_t>(bytes.data(), bytes.size()), &error))
      throw std::runtime_error(error);
  }
  if (!o.sheets.empty()) {
    std::filesystem::create_directories(o.sheets);
    if (mapArt)
      for (const std::string& name : RequiredMapEntries()) {
        // Sprite sets from the map art go on the list with a default colour mode; the remaining
        // entries are handled as single pictures.
        if (name.ends_with(".icn")) sheetSets.push_back({name, {}});
        else others.push_back(name);
      }
    WriteSheets(o.sheets, view, sheetSets, others, small, big);
    WritePreviews(o.sheets, view, layouts, sheetSets, small, big);
#ifdef DATAGEN_MAP_ART
    map_art::WriteObjectSheets(o.sheets, art, small);
#endif
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  Options o;
  // Exit status 2 means a bad command line, 1 a failed build.
  if (!ParseArgs(argc, argv, o)) {
    Usage();
    return 2;
  }
  try {
    return Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "datagen: %s\n", e.what());
    return 1;
  }
}
