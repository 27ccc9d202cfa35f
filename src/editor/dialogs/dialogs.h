// The cell and map dialogs: the town and castle editor, the monster and hero editors, the eraser
// options and the map details. Each builds its window from a layout at (16, 16), puts the texts
// into its labels with SetDialogLabels and runs modally over the editing screen.
//
// The cell editors work on the program's edit manager's map; the coordinates are map cells.
#pragma once

#include <cstdint>
#include <string>

#include "model/map_model.h"

class Window;

namespace dialogs {

// Window ids of the label table.
enum DialogWindow : int {
  WINDOW_TOWN = 101,
  WINDOW_MONSTER = 102,
  WINDOW_HERO = 103,
  WINDOW_CLEAR_OPTIONS = 104,
  WINDOW_MAP_DETAILS = 105,
  WINDOW_RANDOM_SETTINGS = 106,
};

// Sets the text of every control the label table lists for this window.
void SetDialogLabels(Window& window, int windowId);

// --- town and castle editor ---
// The town gate at (x, y). A gate without a town record (maps of the old editor) is refused with a
// message. Cancel discards every change; OK and Escape write the record back.
void EditTown(int x, int y);
// Brings the controls of the town dialog in line with a 70-byte town record.
void ShowTown(Window& window, const uint8_t* record);

// --- monster and hero editors ---
// The monster count (cell byte 9, 0 = random) of the monster at (x, y).
void EditMonster(int x, int y);
// The hero record of the hero object at (x, y); a cell without a record is refused with a message.
void EditHero(int x, int y);
void ShowHero(Window& window, const uint8_t* record);

// --- eraser options ---
// The eraser's options word: bits 0..10 the categories it removes (bit b = ObjectCategory's bit
// b), bit 20 "all", bit 21 "apply to the whole map". One word for the whole run, 0x3FFF at first.
constexpr uint32_t kClearAll = 1u << 20;
constexpr uint32_t kClearWholeMap = 1u << 21;
constexpr uint32_t kDefaultClearOptions = 0x3FFF;
uint32_t& ClearOptions();
// The categories the eraser removes: the low 16 bits of the options.
inline uint16_t ClearCategories() { return static_cast<uint16_t>(ClearOptions() & 0xFFFF); }
// The dialog. 1 when it ended with OK (having erased the whole map's lower layer when asked), else 0.
int EditClearOptions();
// What a click on mark 64 + b does to the options.
uint32_t ToggleClearOption(uint32_t options, int bit);

// --- map details ---
// Difficulty, size class, name, description and the file prefix of the map. 0 after Cancel (the
// map's information and file name are put back), else 1.
int EditMapDetails();
// The first four characters of the file name from a typed prefix: letters, digits, Cyrillic
// letters and '-' are taken, anything else (and a missing character) becomes '-'.
void ApplyFilePrefix(char* fileName, size_t size, const char* typed);

// --- shared texts and helpers ---
constexpr int kMonsterKinds = 28;
constexpr int kArtifactCount = 38;
// Names in code page 1251; a number outside the table gives "?".
const char* MonsterName(int kind);
const char* ArtifactName(int artifact);
const char* HeroFullName(int identity);
const char* HeroShortName(int identity);
// The text with its first letter made upper case (code page 1251).
std::string CapitalFirst(const char* text);
// A field's text as a decimal integer: optional sign and digits; anything else reads as 0.
// Very long numbers saturate instead of overflowing.
long ReadNumber(const char* text);

}  // namespace dialogs
