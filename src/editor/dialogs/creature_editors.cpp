// The monster editor (how many monsters stand on a monster cell) and the hero editor (the hero
// object's record). Both work on a copy that goes back unless the dialog ends with Cancel.
#include <memory>

#include "base/message_box.h"
#include "base/ui/screen_manager.h"
#include "base/ui/window.h"
#include "core/text.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/record_dialog.h"

namespace dialogs {
namespace {

constexpr int16_t kMonsterCount = 522;
constexpr long kMaxMonsterCount = 127;

// Controls of "heroedit.bin".
constexpr int16_t kIdentity = 533, kHeroName = 539;
// Each id starts a run of four: 534 to 537 hold the numbers and 540 to 543 the names. Experience
// follows at 538, so the first run has no room to grow.
constexpr int16_t kArtifact = 534, kArtifactName = 540;
constexpr int16_t kExperience = 538;
// Owner bytes 0 to 3 map to marks 576 to 579.
constexpr int16_t kFirstOwnerMark = 574, kLastOwnerMark = 579, kFirstPlayerMark = 576;

// Hero record bytes.
constexpr int kOwner = 0, kArtifacts = 17, kExperienceBytes = 21;
constexpr TroopBytes kTroops{1, 6};

// The bytes are stored lowest first: 10 27 00 00 (hex) reads as 10000. Widening each byte before
// the shift keeps the top one from reaching the sign bit of an int.
uint32_t Experience(const uint8_t* r) {
  const uint8_t* p = r + kExperienceBytes;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
// The inverse of Experience: 999999 is stored as 3F 42 0F 00 (hex).
void SetExperience(uint8_t* r, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[kExperienceBytes + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

long Clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// The count is edited in pending, and the cell is written only after the dialog has closed. Escape
// ends with -1, which is not ID_CANCEL, so it stores the count just as OK does.
void EditMonster(int x, int y) {
  MapModel* map = EditedMap();
  if (!map || !InsideMap(x, y)) return;
  uint8_t pending = map->CellAt(x, y).recordIndex;

  std::unique_ptr<Window> window = CreateWindowFromLayout(16, 16, "monedit.bin");
  SetDialogLabels(*window, WINDOW_MONSTER);
  SetFieldNumber(*window, kMonsterCount, pending);
  Window& w = *window;

  auto handler = [&](Event& e) -> int16_t {
    if (IsEscape(e)) return EndDialog(e, -1);
    if (IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return EndDialog(e, e.param);
    if (!IsPress(e) || e.param != kMonsterCount) return 0;
    const long typed = FieldNumber(w, kMonsterCount);
    // The range is tested before clamping, or the message would never appear. Typing 200 stores
    // 127 and complains; text without digits reads as 0 and passes silently.
    const bool complain = typed < 0 || typed > kMaxMonsterCount;
    pending = static_cast<uint8_t>(Clamp(typed, 0, kMaxMonsterCount));
    SetFieldNumber(w, kMonsterCount, pending);
    // Redrawn before the message, so the corrected number is already in the field while the
    // message is up.
    w.Redraw(true);
    if (complain)
      ShowMessage("Должно быть между 0 и 127.  (0 позволяет компьютеру определить число случайно.)"_cp,
                  MSG_INFO);
    return 1;
  };
  RunDialog(window.get(), handler, false);
  const int32_t result = DialogResult();
  window.reset();

  if (result != ID_CANCEL) {
    map->CellAt(x, y).recordIndex = pending;
    map->changed = true;
  }
  RefreshMapView();
}

// Sets the controls afresh from the record, whatever they showed before; this is why the owner
// marks are all hidden before one is shown.
void ShowHero(Window& window, const uint8_t* record) {
  ShowTroops(window, record, kTroops);
  for (int16_t m = kFirstOwnerMark; m <= kLastOwnerMark; ++m) HideControl(window, m);
  ShowControl(window, static_cast<int16_t>(kFirstPlayerMark + record[kOwner]));
  SetFieldNumber(window, kIdentity, record[kHeroIdentityByte]);
  SetFieldText(window, kHeroName, HeroFullName(record[kHeroIdentityByte]));
  for (int a = 0; a < 4; ++a) {
    // The byte is read as signed: 0xFF is -1 and shows as 0 with "(none)", while 4 shows as 5.
    const int artifact = static_cast<int8_t>(record[kArtifacts + a]);
    SetFieldNumber(window, static_cast<int16_t>(kArtifact + a), artifact + 1);
    SetFieldText(window, static_cast<int16_t>(kArtifactName + a), artifact < 0 ? "(none)" : ArtifactName(artifact));
  }
  SetFieldNumber(window, kExperience, static_cast<long>(Experience(record)));
}

void EditHero(int x, int y) {
  // Copies one changed control into the working record and returns false for an id it does not
  // handle.
  auto take = [](Window& w, uint8_t* work, int16_t id) {
    if (TakeTroopField(w, work, kTroops, id)) return true;
    if (id == kIdentity) {
      work[kHeroIdentityByte] = static_cast<uint8_t>(Clamp(FieldNumber(w, id), 0, kHeroIdentities - 1));
    } else if (id >= kArtifact && id < kArtifact + 4) {
      const long n = Clamp(FieldNumber(w, id), 0, kArtifactCount - 1);
      // Undoes the display offset: typing 5 stores 4, and 0 stores -1, the byte 0xFF.
      work[kArtifacts + id - kArtifact] = static_cast<uint8_t>(static_cast<int8_t>(n - 1));
    } else if (id == kExperience) {
      // Clamping comes before the cast, as a negative number would otherwise turn into a huge
      // unsigned one.
      SetExperience(work, static_cast<uint32_t>(Clamp(FieldNumber(w, id), 0, 999999)));
    } else if (id >= kFirstPlayerMark && id <= kLastOwnerMark) {
      work[kOwner] = static_cast<uint8_t>(id - kFirstPlayerMark);
    } else {
      return false;
    }
    return true;
  };
  EditCellRecord(x, y,
                 {"heroedit.bin", WINDOW_HERO, static_cast<size_t>(kHeroRecordSize),
                  "Невозможно редактировать героя созданного старым редактором"_cp, ShowHero, take});
}

}  // namespace dialogs
