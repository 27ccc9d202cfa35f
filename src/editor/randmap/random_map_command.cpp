// The editing screen's random map command: the generator with the screen's status line, view,
// radar, dialogs and save behind its hooks.
#include <type_traits>
#include <utility>

#include "base/message_box.h"
#include "editor/dialogs/random_map_params.h"
#include "editor/edit/edit_manager.h"
#include "editor/edit/map_commands.h"
#include "core/random.h"
#include "editor/map_io.h"
#include "editor/settings.h"
#include "model/randmap/generator.h"

namespace {

// The map details dialog answers whether it was confirmed; a version that answers nothing counts
// as confirmed.
template <typename Editor>
int AskMapDetails(Editor& editor) {
  using Answer = decltype(EditMapDetails(std::declval<Editor&>()));
  if constexpr (std::is_void_v<Answer>) {
    EditMapDetails(editor);
    return 1;
  } else {
    return EditMapDetails(editor) != 0;
  }
}

}  // namespace

void GenerateRandomMap(EditManager& editor) {
  randmap::DriverHooks hooks;
  hooks.editSettings = [] { return dialogs::EditRandomSettings(); };
  hooks.showStatus = [&](const char* text) { editor.ShowStatus(text); };
  hooks.endStatus = [&] { editor.ClearStatus(); };
  hooks.refresh = [&] {
    editor.RedrawView();
    editor.PresentView();
    editor.DrawRadar();
  };
  hooks.editDetails = [&] { return AskMapDetails(editor); };
  hooks.save = [](MapModel& map) { return SaveMap(map, map.fileName); };
  hooks.message = [](const char* text) { ShowMessage(text, MSG_INFO); };
  hooks.complain = [&](const char* text) { editor.StatusBeep(text); };
  hooks.newMapInfo = [](MapModel& map) { ResetMapInfo(map, true); };
  randmap::RunRandomMapCommand(editor.map, dialogs::RandomParams(), ProcessRandom(), editor.view.pendingSave,
                              hooks, GetSettings().playableRandomMaps != 0);
}
