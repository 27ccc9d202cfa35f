#include "render_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/durable_file.h"

namespace {

struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> bytes;
  std::string message;

  ~PngWrite() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void OnPngData(png_structp png, png_bytep data, png_size_t size) {
  auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
  w->bytes.insert(w->bytes.end(), data, data + size);
}
void OnPngFlush(png_structp) {}

void OnPngError(png_structp png, png_const_charp message) {
  auto* w = static_cast<PngWrite*>(png_get_error_ptr(png));
  w->message = message ? message : "PNG error";
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Everything that touches libpng lives here, with no C++ object that needs destroying across the
// longjmp of an error.
bool Encode(PngWrite& w, const IndexPicture& picture, const png_color* colours) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_write_fn(w.png, &w, OnPngData, OnPngFlush);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(w.png, w.info, colours, 256);
  png_write_info(w.png, w.info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(w.png, picture.pixels.data() + static_cast<size_t>(y) * picture.width);
  png_write_end(w.png, w.info);
  return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, const IndexPicture& picture,
                     const std::array<uint8_t, 768>& palette, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    error = "empty picture";
    return false;
  }
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    // Six-bit components spread over the full eight bits, so 63 becomes 255.
    auto wide = [](uint8_t v) { return static_cast<png_byte>(((v & 63) << 2) | ((v & 63) >> 4)); };
    colours[i] = {wide(palette[i * 3]), wide(palette[i * 3 + 1]), wide(palette[i * 3 + 2])};
  }
  // Encoded in memory, then written beside the target and renamed over it, so a failed write
  // leaves an older picture alone.
  PngWrite w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, OnPngError, OnPngWarning);
  if (w.png) w.info = png_create_info_struct(w.png);
  if (!w.png || !w.info) {
    error = "out of memory";
    return false;
  }
  if (!Encode(w, picture, colours)) {
    error = w.message;
    return false;
  }
  std::string why;
  bool ok = WriteFileDurably(path, std::span<const uint8_t>(w.bytes.data(), w.bytes.size()), &why);
  if (!ok) {
    // The caller names the file; the reason is what is left after "cannot write PATH: ".
    const std::string prefix = "cannot write " + path + ": ";
    error = why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : why;
  }
  return ok;
}
