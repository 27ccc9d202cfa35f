// The palette PNG writer of redmap, read back by libpng: tall pictures are deflated in several
// pieces that must make one valid stream, small ones in one.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/redmap/render_png.h"

namespace {

namespace fs = std::filesystem;

// Each size goes through one loop: build indices, write the file, read it back whole, let libpng
// decode it to RGB and compare that with the palette entry of each index. The decoder is
// independent of the writer, so a wrong join between deflated pieces shows up as a failed read or
// a wrong pixel.
TEST(PalettePng, LibpngReadsBackEveryPixelAndColour) {
  // Components stay in 0..63, the six-bit range; entry 1, for instance, is (21, 28, 35).
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 7) % 64);
  const fs::path path = fs::temp_directory_path() / ("redmap-png-" + std::to_string(getpid()) + ".png");
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {640, 480}, {7, 1500}, {300, 2100}, {2304, 300}};
  for (const Size& size : sizes) {
    IndexPicture picture;
    picture.width = size.w;
    picture.height = size.h;
    picture.pixels.resize(static_cast<size_t>(size.w) * size.h);
    // Long repeats and noise, so the pieces hold both matches and literals.
    for (size_t i = 0; i < picture.pixels.size(); ++i)
      picture.pixels[i] = static_cast<uint8_t>((i / 97) % 3 ? (i / 32) % 40 : (i * 2654435761u) >> 24);
    std::string error;
    ASSERT_TRUE(WritePalettePng(path.string(), picture, palette, error)) << error;

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
    EXPECT_EQ(static_cast<int>(image.width), size.w);
    EXPECT_EQ(static_cast<int>(image.height), size.h);
    // This must be asked before the next line replaces the format. Setting PNG_FORMAT_RGB makes
    // libpng expand the indices, and PNG_IMAGE_SIZE depends on it too, so it precedes the
    // allocation.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP) << "a palette picture";
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, so pixel i starts at rgb[i * 3].
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    for (size_t i = 0; i < picture.pixels.size(); ++i)
      for (int c = 0; c < 3; ++c) {
        const uint8_t v = palette[picture.pixels[i] * 3 + c];
        // Six bits widen to eight by repeating the top two bits below: 63 gives 255 and 32 gives
        // 130.
        ASSERT_EQ(rgb[i * 3 + c], static_cast<uint8_t>(v << 2 | v >> 4))
            << size.w << " x " << size.h << " pixel " << i << " component " << c;
      }
  }
  fs::remove(path);
}

}  // namespace
