// The four tools of the editing screen and where their managers come from. Each tool is a manager
// the edit manager lists right after itself while the tool is selected.
#pragma once

#include <functional>
#include <memory>

#include "base/manager.h"

class EditManager;

namespace edit {

enum Tool : int { TOOL_NONE = -1, TOOL_TERRAIN = 0, TOOL_OBJECTS = 1, TOOL_CELL_INFO = 2, TOOL_ERASER = 3 };
constexpr int kToolCount = 4;

// Makes the manager of a tool ("terrainManager", "overlayManager", "eventsManager",
// "clearManager"), or none when it cannot be made. This is the one place new tools plug in.
std::unique_ptr<Manager> CreateToolManager(int tool, EditManager& editor);

// Replaces the factory (tests); an empty function brings CreateToolManager back.
using ToolFactory = std::function<std::unique_ptr<Manager>(int tool, EditManager& editor)>;
void SetToolFactory(ToolFactory factory);
std::unique_ptr<Manager> MakeTool(int tool, EditManager& editor);

}  // namespace edit
