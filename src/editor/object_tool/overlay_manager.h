// The object tool ("overlayManager", module OVERLAY): while the user works with objects it shows
// the palette in the tool panel (page title, preview box, page arrows), opens the full-screen
// picker of a page's objects, follows the pointer over the map with the chosen object's outline and
// sprites, and places it with a left click through PlaceObject (placement.h).
#pragma once

#include <cstdint>
#include <vector>

#include "editor/tool_manager.h"
#include "model/catalogue/object_record.h"

class ButtonWidget;
class EditManager;
class Font;
class Icon;
class PictureWidget;

namespace overlay {

// Widget ids of the tool panel.
enum : int16_t {
  ID_PALETTE_BOX = 38,
  ID_NEXT_PAGE = 40,
  ID_PREVIOUS_PAGE = 41,
};

// Where a footprint is drawn: the anchor cell's top-left pixel, the cells shown (columns below
// `columns`, rows below `rows`), and the cell size in pixels (32 or 16).
struct FootprintSpot {
  int px, py;
  int columns, rows;
  int zoom;  // 0: 32-pixel cells, 1: 16-pixel cells
};

// The outline sprites of a footprint, upper-layer cells in one colour and the rest in another.
void DrawOutline(Icon* overlay, const ObjectRecord& entry, const FootprintSpot& at);
// Shades the footprint's cells (inside the map view): the preview of a place that is refused.
void ShadeFootprint(const ObjectRecord& entry, const FootprintSpot& at);
// The sprites of a footprint from the group's sprite set, the animated ones with their frame, and
// the marker a palette mine brings.
void DrawObject(const ObjectRecord& entry, const FootprintSpot& at, int frame);

class OverlayManager : public ToolManager {
 public:
  using ToolManager::ToolManager;
  ~OverlayManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  // The page's title in its band; `textOnly` for the text alone (a change of language).
  void DrawPageTitle(bool textOnly = false);
  void DrawPreview();
  // The full-screen picker of the page's objects: the index chosen in the rebuilt entry list, or
  // -1 when it was left with Escape.
  int PickObject(int page);

  const std::vector<ObjectRecord>& Entries() const { return entries_; }
  bool PreviewShown() const { return previewShown_; }
  int SelectedWidth() const { return selectedWidth_; }
  int SelectedHeight() const { return selectedHeight_; }

 private:
  void BuildEntries(int page);
  const ObjectRecord* Selected() const;
  int16_t OnHover(const Event& event);
  void OnPressed(const Event& event);
  void OnReleased(const Event& event);
  void ClearPreview();
  void DrawMapPreview();
  void PlaceAtCursor();

  Icon* overlay_ = nullptr;
  Font* smallFont_ = nullptr;
  PictureWidget* paletteBox_ = nullptr;
  ButtonWidget* nextArrow_ = nullptr;
  ButtonWidget* previousArrow_ = nullptr;
  std::vector<ObjectRecord> entries_;
  int namedSelection_ = -2;  // the choice named while the pointer rests on the palette's box
  int selectedWidth_ = 0, selectedHeight_ = 0;
  bool previewShown_ = false;
  // The view cell the pointer was last seen on, before clamping: a move within it draws nothing.
  int lastColumn_ = -1, lastRow_ = -1;
};

}  // namespace overlay
