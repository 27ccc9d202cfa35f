// Reading a compiled layout back into its records: the build's previews draw layouts from it, and
// the tests use it to check what the compiler wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct LayoutWidget {
  int type = 0;  // 1 picture, 2 button, 8 label, 16 sprite, 32 hot area, 64 shade, 256/513/514 edit
  int x = 0, y = 0, w = 0, h = 0;
  int id = -1, style = 0;
  std::string resource;  // bitmap, sprite set or font
  std::string text;      // label or edit text (code page 1251)
  std::string background;  // edit background sprite set
  int index = 0, pressed = 0, colour = 0, align = 0, mirror = 0, closes = 0, hotkey = -1;
  int maxLength = 0, lines = 0;
  int areaX = 0, areaY = 0;  // edit fields: where the background goes (the rectangle's corner but for boxes)
};

struct LayoutRecords {
  int width = 0, height = 0, flags = 0;
  std::vector<LayoutWidget> widgets;
};

// Throws std::runtime_error on bytes that do not form a layout (unknown type, cut short).
LayoutRecords ReadLayout(const std::vector<uint8_t>& bytes);

}  // namespace datagen
