// The raw cell window: the ten bytes of a map cell and its placement serials, for map makers who
// start the editor with a cell information level of 1 or more. Changes go into the cell at once;
// Cancel puts the kept bytes back.
#include <memory>
#include <vector>

#include "base/message_box.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/cell_info/events_manager.h"
#include "editor/dialogs/dialog_util.h"

namespace events {
namespace {

constexpr int16_t kFirstByteField = 700, kLowerSerialField = 710, kUpperSerialField = 711;
constexpr int16_t kFirstFlagMark = 64, kActionMark = 72;

// The cell's bytes by their number in the map file's cell record.
uint8_t* CellByte(Cell& c, int k) {
  uint8_t* const fields[kCellBytes] = {&c.ground,       &c.lowerGroup, &c.lowerSprite,   &c.upperGroup,
                                       &c.upperSprite,  &c.markerSprite, &c.flags,      &c.secondaryType,
                                       &c.primaryType,  &c.recordIndex};
  return fields[k];
}

constexpr long kLastSpriteGroup = 13;

// Whether a town, castle or hero cell names a record the map holds, of its size (index 0 names
// none, which a map file may hold); any other cell names no record.
bool NamesItsRecord(const MapModel& map, const Cell& c) {
  const bool hero = c.primaryType == Entrance(TYPE_HERO);
  const bool town = c.primaryType == Entrance(TYPE_TOWN) || c.primaryType == Entrance(TYPE_RANDOM_TOWN) ||
                    c.primaryType == Entrance(TYPE_RANDOM_CASTLE);
  if ((!hero && !town) || c.recordIndex == 0) return true;
  const std::vector<uint8_t>* record = map.RecordOf(c);
  return record && record->size() == static_cast<size_t>(hero ? kHeroRecordSize : kTownRecordSize);
}

// A change of type or record index is taken unless it makes a cell that named its record (or none)
// name one the map lacks: the map would be saved, and then not read back.
bool KeepsItsRecord(const MapModel& map, const Cell& before, const Cell& after) {
  return NamesItsRecord(map, after) || !NamesItsRecord(map, before);
}

}  // namespace

void EditCell(int x, int y) {
  if (sys::Get().cellInfoLevel < 1) {
    ShowMessage("Информация доступна только для клеток с героями, монстрами или ворот городов и замков."_cp,
                MSG_INFO);
    return;
  }
  MapModel* map = dialogs::EditedMap();
  if (!map || !InsideMap(x, y)) return;
  Cell& cell = map->CellAt(x, y);
  const Cell kept = cell;

  std::unique_ptr<Window> window = CreateWindowFromLayout(16, 16, "cellwin.bin");
  Window& w = *window;
  auto showByte = [&](int k) {
    dialogs::SetFieldNumber(w, static_cast<int16_t>(kFirstByteField + k), *CellByte(cell, k));
  };
  for (int k = 0; k < kCellBytes; ++k) showByte(k);
  dialogs::SetFieldNumber(w, kLowerSerialField, map->SerialsAt(x, y).lowerSerial);
  dialogs::SetFieldNumber(w, kUpperSerialField, map->SerialsAt(x, y).upperSerial);
  // The marks start out showing the cell's bits, so a tick always means a set bit.
  for (int k = 0; k < 8; ++k) dialogs::ShowIf(w, static_cast<int16_t>(kFirstFlagMark + k), (cell.flags >> k) & 1);
  dialogs::ShowIf(w, kActionMark, cell.primaryType & kActionBit);

  auto handler = [&](Event& e) -> int16_t {
    if (dialogs::IsEscape(e)) return dialogs::EndDialog(e, -1);
    if (dialogs::IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return dialogs::EndDialog(e, e.param);
    if (!dialogs::IsPress(e)) return 0;
    const int16_t id = e.param;
    if (id == kActionMark) {
      Cell changed = cell;
      changed.primaryType ^= kActionBit;
      if (KeepsItsRecord(*map, cell, changed)) cell = changed;
      dialogs::ShowIf(w, id, cell.primaryType & kActionBit);
    } else if (id >= kFirstFlagMark && id < kFirstFlagMark + 8) {
      const uint8_t bit = static_cast<uint8_t>(1u << (id - kFirstFlagMark));
      cell.flags ^= bit;
      dialogs::ShowIf(w, id, cell.flags & bit);
    } else if (id >= kFirstByteField && id < kFirstByteField + kCellBytes) {
      const int k = id - kFirstByteField;
      long n = dialogs::FieldNumber(w, id);
      if (n >= 0) {
        // The cell stays one a saved map reads back with: a ground tile of the terrain table, one
        // of the sprite groups, and no reference to a record the map lacks or of another size.
        if (k == 0 && n >= kTerrainTiles) n = kTerrainTiles - 1;
        if ((k == 1 || k == 3) && n > kLastSpriteGroup) n = kLastSpriteGroup;
        Cell changed = cell;
        *CellByte(changed, k) = static_cast<uint8_t>(n & 0xFF);
        if (KeepsItsRecord(*map, cell, changed)) cell = changed;
      }
      // The field shows what the cell now holds, not what was typed.
      showByte(k);
    } else {
      return 0;
    }
    w.Redraw(true);
    return 1;
  };
  RunDialog(window.get(), handler, false);
  const int32_t result = dialogs::DialogResult();
  window.reset();

  if (result == ID_CANCEL) cell = kept;
  else map->changed = true;
  dialogs::RefreshMapView();
}

}  // namespace events
