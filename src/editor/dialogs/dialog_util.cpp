/*
 * Wraps the widget events the dialogs use to show marks and to read and write fields. A handler
 * ends its run through EndDialog, which leaves the result in the screen manager, where
 * DialogResult picks it up afterwards. The map and its view are reached through the edit manager,
 * which may be absent.
 */
#include "editor/dialogs/dialog_util.h"

#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "editor/edit/edit_manager.h"

namespace dialogs {

void ShowControl(Window& window, int16_t id) { window.Send(WidgetEvent(WE_SET_FLAGS, id, WF_VISIBLE)); }

void HideControl(Window& window, int16_t id) { window.Send(WidgetEvent(WE_CLEAR_FLAGS, id, WF_VISIBLE)); }

void SetFieldText(Window& window, int16_t id, const std::string& text) {
  // Fields and labels copy the text they are given.
  window.Send(WidgetTextEvent(WE_SET_TEXT, id, text.c_str()));
}

void SetFieldNumber(Window& window, int16_t id, long number) {
  SetFieldText(window, id, std::to_string(number));
}

std::string FieldText(Window& window, int16_t id) {
  Event got = window.Send(WidgetEvent(WE_GET_TEXT, id));
  // Both halves zero mean no text came back. The text is copied at once, so callers never hold the
  // widget's own buffer.
  const char* text = got.value || got.extra ? EventPointer(got) : nullptr;
  return text ? std::string(text) : std::string();
}

int16_t EndDialog(Event& event, int32_t id) {
  if (ScreenManager* screen = TheScreenManager()) screen->result = id;
  // The handler's event is replaced in place by the close request, so its return value must be
  // passed on.
  event = WidgetEvent(WE_CLOSE, static_cast<int16_t>(id));
  return EVENT_REWRITTEN;
}

int32_t DialogResult() { return ScreenResult(); }

MapModel* EditedMap() {
  EditManager* editor = TheEditManager();
  return editor ? &editor->map : nullptr;
}

void RefreshMapView(bool radarToo) {
  EditManager* editor = TheEditManager();
  if (!editor || !editor->active) return;
  editor->RedrawView();
  editor->PresentView();
  if (radarToo) editor->DrawRadar();
}

}  // namespace dialogs
