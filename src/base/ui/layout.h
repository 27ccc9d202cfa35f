// Window layouts: the binary entries ("editnew.bin", "evntwin3.bin"...) from which windows are built.
// Reading is split from building: ParseLayout turns the entry's bytes into plain records and checks
// every field against the entry's end, so a damaged entry can never be read past; the window code
// then makes the widgets from the records (and loads their sprite sets, fonts and bitmaps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// Type words of the widget records.
enum LayoutType : uint16_t {
  LT_END = 0,
  LT_PICTURE = 1,
  LT_BUTTON = 2,
  LT_LABEL = 8,
  LT_SPRITE = 16,
  LT_HOT_AREA = 32,
  LT_SHADE = 64,
  LT_EDIT_LINE = 256,   // one line, starts empty
  LT_EDIT_BOX = 513,    // text box
  LT_EDIT_KEEP = 514,   // one line, keeps its text
};

// One widget record; which fields mean something depends on `type`.
struct LayoutWidget {
  uint16_t type = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t id = 0;
  int16_t style = 0;
  uint8_t colour = 0;
  uint8_t alignment = 0;
  std::string resourceName;  // bitmap (picture), sprite set (button, sprite), font (label, edit)
  // Button.
  int16_t normalSprite = 0, pressedSprite = 0, closesWindow = 0, hotKey = -1;
  // Label text, or the initial text of an edit field.
  std::string text;
  // Sprite.
  int16_t sprite = 0;
  uint8_t mirror = 0;
  // Edit field.
  uint16_t maxLength = 0;
  std::string backgroundName;  // sprite set of the field's background
  int16_t backgroundSprite = 0;
  int16_t areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
  int16_t maxLines = 1;
  int16_t keepText = 0;
  int kind = 0;  // 1, 2, 3
};

struct Layout {
  int16_t width = 0, height = 0;
  uint16_t flags = 0;  // as stored; the window adds 0x4000
  std::vector<LayoutWidget> widgets;  // in the order of the entry
};

// Reads a layout entry. False with a message in code page 1251 naming `entryName` and the offset at
// fault when a record runs past the entry, a name has no terminating zero within its 13 bytes, or
// the end word is missing. Unknown type words are skipped (nothing more is read for them).
[[nodiscard]] bool ParseLayout(const uint8_t* data, size_t size, const char* entryName, Layout& out,
                 std::string& error);

}  // namespace ui
