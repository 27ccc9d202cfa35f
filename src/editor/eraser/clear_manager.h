// The eraser ("clearManager"): a panel with an options button in the tool area, and strokes on the
// map view that remove the objects of the chosen categories, one cell at a time (Shift) or from a
// dragged rectangle. The categories are the eraser options of the whole run (dialogs.h), edited in
// the options window that the button opens.
#pragma once

#include <cstdint>

#include "base/manager.h"
#include "editor/terrain/stroke.h"

class ButtonWidget;
class EditManager;
class SpriteWidget;

namespace eraser {

constexpr int16_t ID_OPTIONS = 112;

// The help text of the options button (code page 1251).
const char* OptionsHelp();

class ClearManager : public Manager {
 public:
  static constexpr uint16_t kEventMask = 0x32F;

  explicit ClearManager(EditManager& editor) : editor_(editor) {}
  ~ClearManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  stroke::MapCell LastCell() const { return last_; }
  uint16_t eventMask = kEventMask;

 private:
  void Stroke(uint16_t modifiers);
  void ShowView();
  void DestroyWidgets();

  EditManager& editor_;
  stroke::MapCell last_;
  SpriteWidget* panel_ = nullptr;
  ButtonWidget* options_ = nullptr;
};

}  // namespace eraser
