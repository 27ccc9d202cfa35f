/*
 * Turns a tool number into the manager object that runs the tool, owned by the caller; MakeTool
 * asks the replaceable factory when one is set and CreateToolManager otherwise.
 */
#include "editor/edit/tools.h"

#include "editor/eraser/clear_manager.h"
#include "editor/cell_info/events_manager.h"
#include "editor/object_tool/overlay_manager.h"
#include "editor/terrain/terrain_manager.h"

namespace edit {
namespace {
// Being local, the static is built on the first call, so it exists whenever SetToolFactory runs.
ToolFactory& Factory() {
  static ToolFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<Manager> CreateToolManager(int tool, EditManager& editor) {
  switch (tool) {
    case TOOL_TERRAIN:
      return std::make_unique<terrain::TerrainManager>(editor);
    case TOOL_OBJECTS:
      return std::make_unique<overlay::OverlayManager>(editor);
    case TOOL_CELL_INFO:
      return std::make_unique<events::EventsManager>(editor);
    case TOOL_ERASER:
      return std::make_unique<eraser::ClearManager>(editor);
    default:
      return nullptr;
  }
}

void SetToolFactory(ToolFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Manager> MakeTool(int tool, EditManager& editor) {
  // An empty std::function tests false; calling it would throw.
  return Factory() ? Factory()(tool, editor) : CreateToolManager(tool, editor);
}

}  // namespace edit
