// What the four tool managers of the editing screen share (the terrain tool, the object tool, the
// eraser and the cell tool): the edit manager they work for, and the events they are offered.
// The edit manager adds the one of the chosen tool above itself and removes it again.
#pragma once

#include <cstdint>

#include "base/manager.h"

class EditManager;

class ToolManager : public Manager {
 public:
  // Key, pointer and widget events.
  static constexpr uint16_t kEventMask = 0x32F;

  explicit ToolManager(EditManager& editor) : editor_(editor) {}

  uint16_t eventMask = kEventMask;

 protected:
  EditManager& editor_;
};
