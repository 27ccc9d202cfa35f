// The map details: difficulty, size class, name, description and the four-character prefix of
// the map's file name.
#include <cstring>
#include <memory>

#include "base/fatal.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"
#include "editor/edit/map_commands.h"

namespace dialogs {
namespace {

// Marks 500 to 503 stand for difficulties 0 to 3, and 600 to 602 for size classes 0 to 2.
constexpr int16_t kDifficultyMark = 500, kSizeMark = 600;
constexpr int16_t kNameField = 800, kDescriptionField = 801, kPrefixField = 802;
constexpr int kPrefixLength = 4;

// In code page 1251 the bytes from 0xC0 up are Cyrillic letters, with yo apart at 0xA8 and 0xB8.
// The parameter must be unsigned for these comparisons to work.
bool PrefixCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0xC0 ||
         c == 0xA8 || c == 0xB8 || c == '-';
}

// Called again after each change, so the fields show what the map actually stored rather than what
// was typed.
void ShowDetails(Window& window, const MapModel& map) {
  for (int d = 0; d < 4; ++d) ShowIf(window, static_cast<int16_t>(kDifficultyMark + d), map.info.difficulty == d);
  for (int s = 0; s < 3; ++s) ShowIf(window, static_cast<int16_t>(kSizeMark + s), map.info.sizeClass == s);
  SetFieldText(window, kNameField, MapName(map.info));
  SetFieldText(window, kDescriptionField, MapDescription(map.info));
  SetFieldText(window, kPrefixField, std::string(map.fileName, strnlen(map.fileName, kPrefixLength)));
}

}  // namespace

// Replaces exactly the first four characters and keeps the rest: "ab" applied to "oldname.map"
// gives "ab--ame.map". A buffer too small for the prefix and its terminator is left untouched.
void ApplyFilePrefix(char* fileName, size_t size, const char* typed) {
  if (!fileName || size < kPrefixLength + 1) return;
  const size_t length = typed ? std::strlen(typed) : 0;
  // Measured before the loop, which overwrites the terminator of a name shorter than four
  // characters.
  const size_t old = strnlen(fileName, size);
  for (size_t p = 0; p < kPrefixLength; ++p) {
    const auto c = p < length ? static_cast<unsigned char>(typed[p]) : 0;
    fileName[p] = p < length && PrefixCharacter(c) ? static_cast<char>(c) : '-';
  }
  // A file name shorter than the prefix ends right after it.
  if (old < kPrefixLength) fileName[kPrefixLength] = 0;
}

// Unlike the monster editor, this one changes the map directly while the dialog runs, so the
// information and file name are saved first. Only a Cancel result puts them back; a missing map
// also returns 0.
int EditMapDetails() {
  MapModel* map = EditedMap();
  if (!map) return 0;
  const MapInfo keptInfo = map->info;
  char keptName[sizeof map->fileName];
  std::memcpy(keptName, map->fileName, sizeof keptName);

  std::unique_ptr<Window> window = CreateWindowFromLayout(16, 16, "dtlwind.bin");
  if (!window) OutOfMemory();
  SetDialogLabels(*window, WINDOW_MAP_DETAILS);
  ShowDetails(*window, *map);
  Window& w = *window;

  auto handler = [&](Event& e) -> int16_t {
    if (IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return EndDialog(e, e.param);
    if (!IsPress(e)) return 0;
    const int16_t id = e.param;
    if (id >= kDifficultyMark && id < kDifficultyMark + 4) {
      map->info.difficulty = static_cast<uint8_t>(id - kDifficultyMark);
    } else if (id >= kSizeMark && id < kSizeMark + 3) {
      map->info.sizeClass = static_cast<uint8_t>(id - kSizeMark);
    } else if (id == kNameField) {
      SetMapName(map->info, FieldText(w, id));
    } else if (id == kDescriptionField) {
      SetMapDescription(map->info, FieldText(w, id));
    } else if (id == kPrefixField) {
      ApplyFilePrefix(map->fileName, sizeof map->fileName, FieldText(w, id).c_str());
    } else {
      return 0;
    }
    ShowDetails(w, *map);
    w.Redraw(true);
    return 1;
  };
  RunDialog(window.get(), handler, false);
  const bool cancelled = DialogResult() == ID_CANCEL;
  window.reset();
  RefreshMapView();

  if (cancelled) {
    map->info = keptInfo;
    std::memcpy(map->fileName, keptName, sizeof keptName);
    return 0;
  }
  return 1;
}

}  // namespace dialogs

// The editing screen's map details command.
int EditMapDetails(EditManager&) { return dialogs::EditMapDetails(); }
