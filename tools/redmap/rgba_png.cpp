/*
 * Turns RGBA pixels into PNG data in memory through libpng, and tells whether existing PNG data
 * shows the same pixels. Both directions hand libpng a small state struct that owns its handles
 * and serves the callbacks, which append to or read from a string. libpng reports errors by
 * longjmp, so the calls that may jump sit in helpers whose state belongs to the caller. The
 * comparison first reads row by row, and falls back to libpng's simplified reader when the data
 * has another format or that pass fails.
 */
#include "rgba_png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Lives in the caller of Encode, so its destructor still runs after an error has jumped back into
// Encode. libpng keeps its address, so it must not move.
struct PngEncode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string* out = nullptr;
  std::string message;

  ~PngEncode() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

// libpng requires that an error handler never return. The text is copied before the jump, since
// the caller reads it afterwards.
void OnError(png_structp png, png_const_charp message) {
  auto* e = static_cast<PngEncode*>(png_get_error_ptr(png));
  e->message = message ? message : "PNG error";
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* e = static_cast<PngEncode*>(png_get_io_ptr(png));
  e->out->append(reinterpret_cast<const char*>(data), length);
}
void OnFlush(png_structp) {}

// Everything that touches libpng, with no C++ object to destroy across the longjmp of an error.
bool Encode(PngEncode& e, const RgbaPicture& picture) {
  // Has to come before the other libpng calls here: an error in any of them lands on this line
  // with a nonzero value and becomes false.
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
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    error = "empty picture";
    return false;
  }
  // From here on a failure can leave part of a PNG in the output; the size check above leaves it
  // untouched.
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

namespace {

// The row buffer is a member rather than a local of CompareRows, so a longjmp cannot skip its
// destructor.
struct PngCompare {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::string* in = nullptr;
  size_t at = 0;
  std::vector<uint8_t> row;

  ~PngCompare() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void OnReadError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnRead(png_structp png, png_bytep data, png_size_t length) {
  auto* c = static_cast<PngCompare*>(png_get_io_ptr(png));
  // Written as a subtraction so the sum cannot overflow; at never passes the size. With 100 bytes
  // and at = 96, a request for 8 exceeds the 4 left and raises an error.
  if (length > c->in->size() - c->at) png_error(png, "short");
  std::memcpy(data, c->in->data() + c->at, length);
  c->at += length;
}

// 1: the rows are the picture's; 0: they differ; -1: not a plain 8-bit RGBA PNG of its size,
// for the general reader to tell.
int CompareRows(PngCompare& c, const RgbaPicture& picture) {
  if (setjmp(png_jmpbuf(c.png))) return -1;
  png_set_read_fn(c.png, &c, OnRead);
  // Every pixel is compared, so the checksums have nothing to add.
  png_set_crc_action(c.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(c.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(c.png, c.info);
  // Past this test a decoded row is exactly width * 4 bytes, which the buffer and the memcmp below
  // rely on.
  if (png_get_color_type(c.png, c.info) != PNG_COLOR_TYPE_RGB_ALPHA || png_get_bit_depth(c.png, c.info) != 8 ||
      png_get_interlace_type(c.png, c.info) != PNG_INTERLACE_NONE ||
      png_get_image_width(c.png, c.info) != static_cast<png_uint_32>(picture.width) ||
      png_get_image_height(c.png, c.info) != static_cast<png_uint_32>(picture.height))
    return -1;
  const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
  c.row.resize(rowBytes);
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(c.png, c.row.data(), nullptr);
    // The first differing row settles the answer, so the rest is not decoded.
    if (std::memcmp(c.row.data(), picture.pixels.data() + y * rowBytes, rowBytes) != 0) return 0;
  }
  return 1;
}

}  // namespace

bool PngShows(const std::string& png, const RgbaPicture& picture) {
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) return false;
  // The sheets this program writes are plain 8-bit RGBA: their rows are compared as they come.
  {
    // The block releases this reader before the general one starts again from the first byte.
    PngCompare c;
    c.in = &png;
    c.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &c, OnReadError, OnWarning);
    if (c.png) c.info = png_create_info_struct(c.png);
    if (!c.png || !c.info) return false;
    const int same = CompareRows(c, picture);
    if (same >= 0) return same == 1;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  // Set before PNG_IMAGE_SIZE is used, because that size depends on the format; it also makes
  // libpng convert other kinds of PNG to RGBA.
  image.format = PNG_FORMAT_RGBA;
  const bool sameSize = static_cast<int>(image.width) == picture.width &&
                        static_cast<int>(image.height) == picture.height &&
                        PNG_IMAGE_SIZE(image) == picture.pixels.size();
  if (!sameSize) {
    // A read begun but not finished must be freed by hand; png_image_finish_read frees the image
    // itself, even when it fails.
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  return pixels == picture.pixels;
}
