// The eraser ("clearManager"): a panel with an options button in the tool area, and strokes on the
// map view that remove the objects of the chosen categories, one cell at a time (Shift) or from a
// dragged rectangle. The categories are the eraser options of the whole run (dialogs.h), edited in
// the options window that the button opens.
#pragma once

#include <cstdint>

#include "editor/tool_manager.h"
#include "editor/terrain/stroke.h"

class ButtonWidget;
class EditManager;
class SpriteWidget;

namespace eraser {

constexpr int16_t ID_OPTIONS = 112;

// The help text of the options button (code page 1251).
const char* OptionsHelp();

class ClearManager : public ToolManager {
 public:
  using ToolManager::ToolManager;
  ~ClearManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  stroke::MapCell LastCell() const { return last_; }

 private:
  void Stroke(uint16_t modifiers);
  void ShowView();
  void DestroyWidgets();

  stroke::MapCell last_;
  SpriteWidget* panel_ = nullptr;
  ButtonWidget* options_ = nullptr;
};

}  // namespace eraser
