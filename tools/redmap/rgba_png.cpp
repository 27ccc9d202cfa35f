/*
 * Compresses an RGBA pixel buffer into a PNG string through libpng. One state object on the entry
 * function's stack is both the error and the write context, so callbacks can append bytes or keep
 * a message. An error jumps back into Encode, which returns false, and the state's destructor
 * frees libpng's structs.
 */
#include "rgba_png.h"

#include <png.h>

#include <csetjmp>

namespace {

struct PngEncode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string* out = nullptr;
  std::string message;

  ~PngEncode() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void OnError(png_structp png, png_const_charp message) {
  auto* e = static_cast<PngEncode*>(png_get_error_ptr(png));
  e->message = message ? message : "PNG error";
  // libpng requires that its error handler never returns; the message is stored first, in the
  // caller's object, which outlives the jump.
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* e = static_cast<PngEncode*>(png_get_io_ptr(png));
  e->out->append(reinterpret_cast<const char*>(data), length);
}
// Must exist although empty: given null, libpng would flush the context as a FILE*.
void OnFlush(png_structp) {}

// Everything that touches libpng, with no C++ object to destroy across the longjmp of an error.
bool Encode(PngEncode& e, const RgbaPicture& picture) {
  if (setjmp(png_jmpbuf(e.png))) return false;
  png_set_write_fn(e.png, &e, OnWrite, OnFlush);
  png_set_IHDR(e.png, e.info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(e.png, e.info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(e.png, picture.pixels.data() + static_cast<size_t>(y) * picture.width * 4);
  png_write_end(e.png, e.info);
  return true;
}

}  // namespace

bool EncodeRgbaPng(const RgbaPicture& picture, std::string& png, std::string& error) {
  // Keeps row pointers inside the buffer: 2 by 3 pixels need exactly 24 bytes.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    error = "empty picture";
    return false;
  }
  // OnWrite only appends, so old contents must go first.
  png.clear();
  PngEncode e;
  e.out = &png;
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, OnError, OnWarning);
  if (e.png) e.info = png_create_info_struct(e.png);
  if (!e.png || !e.info) {
    error = "out of memory";
    return false;
  }
  if (!Encode(e, picture)) {
    error = e.message;
    return false;
  }
  return true;
}
