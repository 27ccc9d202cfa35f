/*
 * Implements the simple widget types and builds widgets from parsed layout records. A widget
 * fetches its bitmap, sprite set or font by name in its constructor and gives it back in its
 * destructor. HandleEvent tries the type's own events first, then falls back to the shared
 * handling in Widget. Where input becomes a command, the caller's event is rewritten in place and
 * EVENT_REWRITTEN tells the caller to look at it again. Changes to a label or sprite made by a
 * widget event show only at the next Draw.
 */
#include "base/ui/widgets.h"

#include <cstring>

#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/draw.h"
#include "base/ui/layout.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "core/language.h"

namespace {

// Only a null name skips the lookup; an empty one is still asked for.
Icon* LoadIcon(const char* name) { return name ? Resources().GetIcon(name) : nullptr; }
Font* LoadFont(const char* name) { return name ? Resources().GetFont(name) : nullptr; }
void Give(Resource* r) {
  // A widget may be destroyed when the resource manager is already gone, and then there is nothing
  // to give back to.
  if (r && HaveResources()) Resources().Release(r);
}

bool IsButtonUp(const Event& e) { return e.type == EV_LEFT_UP || e.type == EV_RIGHT_UP; }

// Changes only type, code and param. The other fields keep the values of the input event, so
// callers that need different modifiers set them afterwards.
void Rewrite(Event& e, int16_t kind, int16_t id) {
  e.type = EV_WIDGET;
  e.code = kind;
  e.param = id;
}

}  // namespace

// --- PictureWidget ---

PictureWidget::PictureWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, int16_t id_,
                             int16_t style_, uint8_t colour_, const char* bitmapName)
    : Widget(x_, y_, w_, h_, id_, style_), colour(colour_) {
  // A fill picture leaves bitmap null even when a name is given, so nothing is loaded that Draw
  // would not use.
  if (style == PICTURE_BITMAP && bitmapName) bitmap = Resources().GetBitmap(bitmapName);
}

PictureWidget::~PictureWidget() { Give(bitmap); }

void PictureWidget::Draw() {
  if (style == PICTURE_FILL) ui::FillScreenRect(ScreenX(), ScreenY(), width, height, colour);
  else if (style == PICTURE_BITMAP && bitmap) ui::DrawBitmapPart(*bitmap, ScreenX(), ScreenY(), width, height);
}

int16_t PictureWidget::HandleEvent(Event& event) {
  // An inactive widget ignores input but still answers widget events, since the one that sets
  // WF_ACTIVE again must reach it. The other types here start with the same test.
  if (!(flags & WF_ACTIVE)) return event.type == EV_WIDGET ? CommonHandling(event) : EVENT_IGNORED;
  if (int16_t r = PressRelease(event, false)) return r;
  return CommonHandling(event);
}

// --- ButtonWidget ---

ButtonWidget::ButtonWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, const char* iconName,
                           int16_t normal, int16_t pressed, int16_t closes, int16_t key,
                           int16_t id_, int16_t style_)
    : Widget(x_, y_, w_, h_, id_, style_),
      normalSprite(normal),
      pressedSprite(pressed),
      closesWindow(closes),
      hotKey(key) {
  icon = LoadIcon(iconName);
}

ButtonWidget::~ButtonWidget() { Give(icon); }

void ButtonWidget::Draw() {
  // Without a sprite set the button is invisible, yet it still takes clicks and its hot key.
  if (!icon) return;
  DrawIcon(icon, static_cast<int16_t>(ScreenX()), static_cast<int16_t>(ScreenY()),
           (flags & WF_PRESSED) ? pressedSprite : normalSprite, false);
}

void ButtonWidget::ShowState(bool pressed) {
  // The flag has to change before Draw, which picks the sprite by it; Present then brings the
  // result to the display.
  if (pressed) flags |= WF_PRESSED;
  else flags &= ~WF_PRESSED;
  Draw();
  Present();
}

int16_t ButtonWidget::Press(Event& event) {
  ShowState(true);
  // With closesWindow 1 the press itself becomes the close event, and RunDialog takes the button's
  // id as the result without waiting for the release.
  Rewrite(event, closesWindow == 1 ? WE_CLOSE : WE_PRESSED, id);
  // In milliseconds. Set at every press, but HandleEvent looks at it only for buttons with
  // BUTTON_AUTO_RELEASE.
  releaseDeadline = GetTicks() + 60;
  if (style & BUTTON_AUTO_RELEASE) NoteDue(releaseDeadline);
  // Kept for Release, so that WE_RELEASED carries these two bits as they were at the press,
  // whatever is held when the button comes up.
  pressModifiers = event.modifiers & (MOD_MARK_100 | MOD_RIGHT_BUTTON);
  return EVENT_REWRITTEN;
}

int16_t ButtonWidget::Release(Event& event) {
  // A key or mouse button that comes up without a press before it is not this button's business.
  if (!(flags & WF_PRESSED)) return EVENT_IGNORED;
  ShowState(false);
  Rewrite(event, WE_RELEASED, id);
  event.modifiers = pressModifiers;
  pressModifiers = 0;
  return EVENT_REWRITTEN;
}

// Follows the pointer while the left button is held: the button looks pressed only while the
// pointer is over it, and lifting the button elsewhere gives no command.
int16_t ButtonWidget::Track(Event& event) {
  // Press rewrites the event it is given, so it gets a copy. A tracked click therefore ends as
  // WE_RELEASED, even with closesWindow 1.
  Event press = event;
  Press(press);  // drawn pressed; the press itself is not reported
  bool over = true;
  Event e = event;
  // Stands for the end of the click if the loop below never runs: over is still true, so the click
  // counts as a release on the button.
  e.type = EV_LEFT_UP;
  InputManager* input = sys::Get().input.get();
  Manager* mouse = sys::Get().mouse.get();
  while (input) {  // without an input manager no button-up can come: the press just ends
    PumpMessages();
    e = input->GetEvent();
    // This loop takes the place of the dialog's own while the button is held, so it has to pass
    // events to the mouse manager itself.
    if (mouse && mouse->active) mouse->Main(e);
    if (e.type == EV_MOUSE_MOVE || IsButtonUp(e)) {
      // The position of the button-up counts as well, so a last jump off the button before lifting
      // still cancels. The button is redrawn only when the pointer crosses its edge, not at every
      // move.
      bool now = Inside(e);
      if (now != over) {
        over = now;
        ShowState(over);
      }
    }
    if (IsButtonUp(e)) break;
  }
  flags |= WF_PRESSED;  // Release works on a pressed button
  if (over) {
    event = e;
    return Release(event);
  }
  ShowState(false);
  pressModifiers = 0;
  event = Event{};  // the click is used up: nothing under the button sees it either
  return EVENT_IGNORED;
}

int16_t ButtonWidget::HandleEvent(Event& event) {
  // Checked before anything else and for whatever event arrives, so the button comes up at the
  // first event after its 60 ms. That event is used up, as it is rewritten into WE_RELEASED.
  if ((style & BUTTON_AUTO_RELEASE) && (flags & WF_PRESSED)) {
    // The signed difference stays right when the tick counter wraps: deadline 10 and now
    // 4294967290 give -16, not yet due.
    if (static_cast<int32_t>(GetTicks() - releaseDeadline) >= 0) return Release(event);
    NoteDue(releaseDeadline);
  }
  if (!(flags & WF_ACTIVE)) return event.type == EV_WIDGET ? CommonHandling(event) : EVENT_IGNORED;
  if (event.type == EV_KEY_DOWN || event.type == EV_KEY_UP) {
    // Keys end here in any case: a negative hot key means none, and a key for another widget is
    // left for it.
    if (hotKey < 0 || event.code != hotKey) return EVENT_IGNORED;
    return event.type == EV_KEY_DOWN ? Press(event) : Release(event);
  }
  // Comes before the test for WF_DISABLED, so a disabled button can still be asked for help.
  if (event.type == EV_RIGHT_DOWN && Inside(event)) {
    Rewrite(event, WE_HELP, id);
    event.modifiers = MOD_RIGHT_BUTTON;
    return EVENT_REWRITTEN;
  }
  if (event.type == EV_LEFT_DOWN && Inside(event) && !(flags & WF_DISABLED))
    return (style & BUTTON_TRACK) ? Track(event) : Press(event);
  // No test of the position: a press that was not tracked is released wherever the pointer is by
  // then, so the button does not stay down.
  if (event.type == EV_LEFT_UP && (flags & WF_PRESSED)) return Release(event);
  return CommonHandling(event);
}

// --- LabelWidget ---

LabelWidget::LabelWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, const char* text,
                         const char* fontName, uint8_t colour_, int16_t id_)
    : LabelWidget(x_, y_, w_, h_, text, fontName, colour_, ALIGN_CENTRE, id_, LABEL_COPY_TEXT) {}

LabelWidget::LabelWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, const char* text,
                         const char* fontName, uint8_t colour_, uint8_t alignment_, int16_t id_,
                         int16_t style_)
    : Widget(x_, y_, w_, h_, id_, style_), colour(colour_), alignment(alignment_) {
  // The first text is copied whatever the style; the style matters only for texts sent later with
  // WE_SET_TEXT.
  CopyText(text);
  font = LoadFont(fontName);
}

LabelWidget::~LabelWidget() { Give(font); }

void LabelWidget::CopyText(const char* text) {
  own_ = text ? text : "";
  // Set again after each assignment, because own_ may have moved its characters to a new block. A
  // null text becomes an empty one.
  text_ = own_.c_str();
}

void LabelWidget::Draw() {
  if (!font) return;
  // Tr is applied at each draw, and the stored text stays untranslated.
  font->DrawTextWrapped(lang::Tr(Text()), ScreenX(), ScreenY(), width, height, colour, alignment);
}

int16_t LabelWidget::HandleEvent(Event& event) {
  if (!(flags & WF_ACTIVE)) return event.type == EV_WIDGET ? CommonHandling(event) : EVENT_IGNORED;
  // A widget event for another id falls through to the shared handling below.
  if (event.type == EV_WIDGET && event.param == id) {
    if (event.code == WE_SET_TEXT) {
      const char* text = EventPointer(event);
      if (style == LABEL_COPY_TEXT || style == LABEL_OWN_TEXT) CopyText(text);
      else text_ = text;  // the sender keeps the text alive as long as the label shows it
      return EVENT_TAKEN;
    }
    if (event.code == WE_SET_COLOUR) {
      colour = static_cast<uint8_t>(event.value & 0xFF);
      return EVENT_TAKEN;
    }
  }
  if (int16_t r = PressRelease(event, true)) return r;
  return CommonHandling(event);
}

// --- SpriteWidget ---

SpriteWidget::SpriteWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, const char* iconName,
                           int16_t sprite_, uint8_t mirror_, int16_t id_, int16_t style_,
                           uint8_t colour_)
    : Widget(x_, y_, w_, h_, id_, style_), sprite(sprite_), mirror(mirror_), colour(colour_) {
  icon = LoadIcon(iconName);
}

SpriteWidget::~SpriteWidget() { Give(icon); }

void SpriteWidget::Draw() {
  if (!icon) return;
  auto sx = static_cast<int16_t>(ScreenX()), sy = static_cast<int16_t>(ScreenY());
  // Any other style draws nothing, though the widget still handles events.
  if (style == SPRITE_PLAIN) DrawIcon(icon, sx, sy, sprite, mirror != 0);
  else if (style == SPRITE_IN_COLOUR) DrawIconInColour(icon, sx, sy, sprite, colour, mirror != 0);
}

int16_t SpriteWidget::HandleEvent(Event& event) {
  if (!(flags & WF_ACTIVE)) return event.type == EV_WIDGET ? CommonHandling(event) : EVENT_IGNORED;
  if (event.type == EV_WIDGET && event.param == id) {
    switch (event.code) {
      case WE_SET_FRAME:
        sprite = static_cast<int16_t>(event.value);
        return EVENT_TAKEN;
      case WE_SET_COLOUR:
        colour = static_cast<uint8_t>(event.value & 0xFF);
        return EVENT_TAKEN;
      case WE_SET_ICON:
        // A sprite made without a set does not gain one here, and a null name keeps the present
        // set; the event counts as taken all the same.
        if (icon && EventPointer(event)) {
          Give(icon);
          icon = Resources().GetIcon(EventPointer(event));
        }
        return EVENT_TAKEN;
      default:
        break;
    }
  }
  if (int16_t r = PressRelease(event, true)) return r;
  return CommonHandling(event);
}

// --- HotAreaWidget, ShadeWidget ---

HotAreaWidget::HotAreaWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, int16_t id_, int16_t style_)
    : Widget(x_, y_, w_, h_, id_, style_) {}

// Puts nothing into the frame buffer; it only shows what is already there within its rectangle.
void HotAreaWidget::Draw() { Present(); }

ShadeWidget::ShadeWidget(int16_t x_, int16_t y_, int16_t w_, int16_t h_, int16_t id_, int16_t style_)
    : Widget(x_, y_, w_, h_, id_, style_) {}

// Works on the pixels already in the frame buffer, so whatever it is to shade has to be drawn
// before it.
void ShadeWidget::Draw() { ui::ShadeScreenRect(ScreenX(), ScreenY(), width, height); }

// --- from a layout record ---

std::unique_ptr<Widget> MakeWidget(const ui::LayoutWidget& r) {
  // Points into the record, which must therefore stay alive until the widget is built.
  const char* name = r.resourceName.c_str();
  switch (r.type) {
    case ui::LT_PICTURE:
      return std::make_unique<PictureWidget>(r.x, r.y, r.width, r.height, r.id, r.style, r.colour,
                                             r.style == PICTURE_BITMAP ? name : nullptr);
    case ui::LT_BUTTON:
      return std::make_unique<ButtonWidget>(r.x, r.y, r.width, r.height, name, r.normalSprite,
                                            r.pressedSprite, r.closesWindow, r.hotKey, r.id, r.style);
    case ui::LT_LABEL:
      // The constructor copies the text, so the label does not depend on the record afterwards.
      return std::make_unique<LabelWidget>(r.x, r.y, r.width, r.height, r.text.c_str(), name,
                                           r.colour, r.alignment, r.id, r.style);
    case ui::LT_SPRITE:
      return std::make_unique<SpriteWidget>(r.x, r.y, r.width, r.height, name, r.sprite, r.mirror,
                                            r.id, r.style, r.colour);
    case ui::LT_HOT_AREA:
      return std::make_unique<HotAreaWidget>(r.x, r.y, r.width, r.height, r.id, r.style);
    case ui::LT_SHADE:
      return std::make_unique<ShadeWidget>(r.x, r.y, r.width, r.height, r.id, r.style);
    // Takes the three edit types. ParseLayout drops records of unknown types, so no others come
    // from an entry; a type newly added to ReadRecord needs its own case here, or it would be
    // built as an edit field.
    default: {
      EditWidget::Setup s;
      s.x = r.x;
      s.y = r.y;
      s.width = r.width;
      s.height = r.height;
      s.maxLength = r.maxLength;
      s.text = r.text.c_str();
      s.fontName = name;
      s.colour = r.colour;
      s.alignment = r.alignment;
      s.backgroundName = r.backgroundName.c_str();
      s.backgroundSprite = r.backgroundSprite;
      // ReadEdit has already filled the area for one-line fields from the widget's rectangle, so
      // all three types are copied alike and only kind tells them apart.
      s.areaX = r.areaX;
      s.areaY = r.areaY;
      s.areaWidth = r.areaWidth;
      s.areaHeight = r.areaHeight;
      s.maxLines = r.maxLines;
      s.keepText = r.keepText;
      s.kind = r.kind;
      s.id = r.id;
      return std::make_unique<EditWidget>(s);
    }
  }
}
