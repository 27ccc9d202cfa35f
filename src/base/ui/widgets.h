// The widget types: pictures, sprite buttons, texts, single sprites, invisible hot areas, darkened
// areas and text entry fields. A widget that shows a sprite set, bitmap or font loads it by name
// when it is made (a missing one ends the program with the resource manager's message) and gives
// it back when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/ui/widget.h"

class Bitmap;
class Font;
class Icon;
namespace ui {
struct LayoutWidget;
}

// Styles.
enum : int16_t {
  PICTURE_FILL = 0x400,
  PICTURE_BITMAP = 0x800,
  BUTTON_AUTO_RELEASE = 0x1000,
  BUTTON_TRACK = 0x2000,
  LABEL_COPY_TEXT = 0x200,
  LABEL_OWN_TEXT = 0x4000,
  SPRITE_PLAIN = 0x10,
  SPRITE_IN_COLOUR = 0x80,
};

class PictureWidget : public Widget {
 public:
  // bitmapName is used with style PICTURE_BITMAP only.
  PictureWidget(int16_t x, int16_t y, int16_t width, int16_t height, int16_t id, int16_t style,
                uint8_t colour, const char* bitmapName);
  ~PictureWidget() override;
  void Draw() override;
  int16_t HandleEvent(Event& event) override;

  uint8_t colour;
  Bitmap* bitmap = nullptr;
};

class ButtonWidget : public Widget {
 public:
  ButtonWidget(int16_t x, int16_t y, int16_t width, int16_t height, const char* iconName,
               int16_t normalSprite, int16_t pressedSprite, int16_t closesWindow, int16_t hotKey,
               int16_t id, int16_t style);
  ~ButtonWidget() override;
  void Draw() override;
  int16_t HandleEvent(Event& event) override;

  Icon* icon = nullptr;
  int16_t normalSprite, pressedSprite;
  int16_t closesWindow;  // 1: pressing it closes the dialog
  int16_t hotKey;        // scan code, -1 for none
  uint32_t releaseDeadline = 0;
  uint16_t pressModifiers = 0;

 private:
  int16_t Press(Event& event);
  int16_t Release(Event& event);
  int16_t Track(Event& event);
  void ShowState(bool pressed);
};

class LabelWidget : public Widget {
 public:
  // Made by code: centred, copies the texts it is given.
  LabelWidget(int16_t x, int16_t y, int16_t width, int16_t height, const char* text,
              const char* fontName, uint8_t colour, int16_t id);
  LabelWidget(int16_t x, int16_t y, int16_t width, int16_t height, const char* text,
              const char* fontName, uint8_t colour, uint8_t alignment, int16_t id, int16_t style);
  ~LabelWidget() override;
  void Draw() override;
  int16_t HandleEvent(Event& event) override;

  const char* Text() const { return text_ ? text_ : ""; }
  Font* font = nullptr;
  uint8_t colour;
  uint8_t alignment;

 protected:
  // Copies into the label's own text (kept for the widget's life).
  void CopyText(const char* text);
  const char* text_ = nullptr;
  std::string own_;
};

class SpriteWidget : public Widget {
 public:
  SpriteWidget(int16_t x, int16_t y, int16_t width, int16_t height, const char* iconName,
               int16_t sprite, uint8_t mirror, int16_t id, int16_t style, uint8_t colour);
  ~SpriteWidget() override;
  void Draw() override;
  int16_t HandleEvent(Event& event) override;

  Icon* icon = nullptr;
  int16_t sprite;
  uint8_t mirror;
  uint8_t colour;
};

// Shows nothing; drawing it presents its screen area. Reports hovering only.
class HotAreaWidget : public Widget {
 public:
  HotAreaWidget(int16_t x, int16_t y, int16_t width, int16_t height, int16_t id, int16_t style);
  void Draw() override;
  int16_t HandleEvent(Event& event) override { return CommonHandling(event); }
};

class ShadeWidget : public Widget {
 public:
  ShadeWidget(int16_t x, int16_t y, int16_t width, int16_t height, int16_t id, int16_t style);
  void Draw() override;
  int16_t HandleEvent(Event& event) override { return CommonHandling(event); }
};

// A text entry field: kind 1 one line starting empty, kind 2 a text box, kind 3 one line keeping
// and scrolling its text. A left click edits in place until Enter or Escape; the field then reports
// WE_PRESSED (also after Escape, which gives back the old text).
class EditWidget : public LabelWidget {
 public:
  struct Setup {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int maxLength = 0;
    const char* text = "";
    const char* fontName = nullptr;
    uint8_t colour = 0;
    uint8_t alignment = 0;
    const char* backgroundName = nullptr;
    int16_t backgroundSprite = 0;
    int16_t areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    int16_t maxLines = 1;
    int16_t keepText = 0;
    int kind = 1;
    int16_t id = 0;
  };
  explicit EditWidget(const Setup& setup);
  ~EditWidget() override;
  void Draw() override;
  int16_t HandleEvent(Event& event) override;


  Icon* background = nullptr;
  int16_t backgroundSprite;
  int cursor = 0;
  int maxLength;
  int16_t areaX, areaY, areaWidth, areaHeight;
  int16_t maxLines;
  int16_t keepText;
  int kind;
  int scroll = 0;

 private:
  int16_t Edit(Event& event);
  void ShowEditing(const std::string& working);
  void FollowCursor(const std::string& working);
  bool Fits(const std::string& s, size_t from, size_t to) const;
  bool OnCancelButton(const Event& click) const;
  // The text with its cursor while editing, drawn by any redraw of the window until the edit ends.
  std::string editing_;
  const std::string* shown_ = nullptr;
};

// The widget a layout record describes.
std::unique_ptr<Widget> MakeWidget(const ui::LayoutWidget& record);
