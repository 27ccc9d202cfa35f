// The cell tool ("eventsManager"): while it is selected the pointer over the map carries a one-cell
// frame, and a left click on a map cell opens the editor that fits what stands there: the town
// and castle editor on a town gate, the monster editor on a monster, the hero editor on the hero
// object, and the raw cell window on anything else (from cell information level 1, the /D switch).
#pragma once

#include <cstdint>

#include "editor/tool_manager.h"

class EditManager;
class Icon;
class SpriteWidget;

namespace events {

// Which editor a click on a cell with this primaryType opens.
enum class CellEditor { kTown, kMonster, kHero, kRawCell };
CellEditor EditorFor(uint8_t primaryType);

// The raw cell window for map cell (x, y). Below cell information level 1 only a message
// explains which cells carry information.
void EditCell(int x, int y);

class EventsManager : public ToolManager {
 public:
  using ToolManager::ToolManager;
  ~EventsManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  // Opens the editor for map cell (x, y).
  void OpenEditorAt(int x, int y);

 private:
  int16_t OnHover(const Event& event);
  void DrawFrame();

  SpriteWidget* panel_ = nullptr;
  Icon* overlay_ = nullptr;
  bool frameShown_ = false;
};

}  // namespace events
