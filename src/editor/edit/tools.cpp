#include "editor/edit/tools.h"

namespace edit {
namespace {
ToolFactory& Factory() {
  static ToolFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<Manager> CreateToolManager(int tool, EditManager&) {
  switch (tool) {
    // The terrain, object, cell information and eraser tools are not built yet: selecting one
    // leaves no tool selected.
    case TOOL_TERRAIN:
    case TOOL_OBJECTS:
    case TOOL_CELL_INFO:
    case TOOL_ERASER:
    default:
      return nullptr;
  }
}

void SetToolFactory(ToolFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<Manager> MakeTool(int tool, EditManager& editor) {
  return Factory() ? Factory()(tool, editor) : CreateToolManager(tool, editor);
}

}  // namespace edit
