// What the cell and map dialogs share: showing and hiding marks, reading and writing fields,
// ending a modal run, and reaching the map under edit.
#pragma once

#include <cstdint>
#include <string>

#include "base/event.h"
#include "base/input/input_manager.h"
#include "base/ui/widget.h"

class Window;
struct MapModel;

namespace dialogs {

void ShowControl(Window& window, int16_t id);
void HideControl(Window& window, int16_t id);
inline void ShowIf(Window& window, int16_t id, bool shown) {
  shown ? ShowControl(window, id) : HideControl(window, id);
}
void SetFieldText(Window& window, int16_t id, const std::string& text);
void SetFieldNumber(Window& window, int16_t id, long number);
// The field's current text ("" when no widget has the id).
std::string FieldText(Window& window, int16_t id);
inline long FieldNumber(Window& window, int16_t id);

// Ends the modal run with `id` as its result (-1: no button, as after Escape). The handler
// returns what this returns.
int16_t EndDialog(Event& event, int32_t id);
// The id the last modal run ended with.
int32_t DialogResult();

inline bool IsPress(const Event& e) { return e.type == EV_WIDGET && e.code == WE_PRESSED; }
inline bool IsRelease(const Event& e) { return e.type == EV_WIDGET && e.code == WE_RELEASED; }
inline bool IsEscape(const Event& e) { return e.type == EV_KEY_DOWN && e.code == SC_ESCAPE; }

// The map under edit (the edit manager's), or none while the editing screen does not exist.
MapModel* EditedMap();
// Redraws and presents the map view after a dialog, when the editing screen is there.
void RefreshMapView(bool radarToo = false);

}  // namespace dialogs

#include "editor/dialogs/dialogs.h"

inline long dialogs::FieldNumber(Window& window, int16_t id) {
  return ReadNumber(FieldText(window, id).c_str());
}
