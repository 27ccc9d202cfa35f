// The interface art of the editor: the sprite sets of its buttons, scroll bars, tool panels and
// overlays, the frame of the editing screen, the dialog backgrounds and the pointer.
//
// Sprite numbers that the program asks for by number are fixed (see the tables in ui_art.cpp);
// the numbers of the command and dialog buttons are the ones the layouts in data/layouts/ use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive_view.h"
#include "fonts.h"
#include "icon_render.h"
#include "sprite_set.h"

namespace datagen {

struct UiContext {
  const IconSet& icons;
  const BitmapFont& small;
  const BitmapFont& big;
  // The ground tiles "ground32.til" when the map art is built, so the terrain swatches show the
  // very textures the map uses; without them the swatches are drawn from the palette ramps.
  std::optional<std::vector<Image>> ground;
  // Drawing the English variants (lang::VariantName) of the pictures that show text, with the
  // texts of the catalogue loaded (lang::LoadCatalogue).
  bool english = false;
};

// The text a picture shows: the Russian as it is, or in English its entry of the catalogue, which
// must have it.
std::string Say(const UiContext& ctx, const char* russian);
// Each English text is made to fit its place by hand in the catalogue; one wider than `width`
// stops the build, naming `where`.
void Fits(const BitmapFont& font, const std::string& text, int width, const char* where);

struct NamedBitmap {
  std::string name;
  Image image;
  uint16_t tag = 0;
};

// "buttons.icn", "escroll.icn", "scroll.icn", "terrains.icn", "overlay.icn".
std::vector<SpriteSet> InterfaceSprites(const UiContext& ctx);
// The English variants of the sets whose pictures show text (ctx.english): "buttonen.icn" with the
// text sprites of "buttons.icn" at their numbers, "terraien.icn" with the terrain swatches.
std::vector<SpriteSet> EnglishInterfaceSprites(const UiContext& ctx);
// "bordedit.bmp" (ui_screen.cpp; with ctx.english its variant "bordeden.bmp", the 160 x 16 title
// band above the radar alone) and the dialog backgrounds (ui_dialogs.cpp).
NamedBitmap EditScreenFrame(const UiContext& ctx);
std::vector<NamedBitmap> DialogBackgrounds(const UiContext& ctx);
// The 32 x 32 pointer "ADVMBW01.BMP": byte 1 for the light body, 2 for the dark rim, hot spot at
// column 2, row 3.
NamedBitmap Pointer();

// Sprite numbers of "buttons.icn" that the layouts use.
namespace buttons {
inline constexpr int kUndo = 0, kZoom = 2, kDetails = 4, kNewMap = 6, kLoad = 8, kSave = 10,
                     kQuit = 12, kRandom = 14, kBlankCommand = 16;  // each: normal, pressed
inline constexpr int kRulerSmall = 18, kRulerCorner = 19, kToolPanel = 20, kRadarDot = 21,
                     kViewMarker32 = 22, kViewMarker16 = 23, kRulerTop = 24, kRulerLeft = 25;
inline constexpr int kToolTerrain = 26, kToolObjects = 28, kToolInfo = 30, kToolEraser = 32;
inline constexpr int kEraserOptions = 34, kEraserPanel = 36, kInfoPanel = 37;
inline constexpr int kOk = 38, kCancel = 40, kYes = 42, kNo = 44;  // each: normal, pressed
inline constexpr int kCount = 46;
}  // namespace buttons

}  // namespace datagen
