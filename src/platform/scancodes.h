// Keyboard scan codes: the program speaks PC set 1 (extended keys as 0xE0xx, so their low byte is
// the code the program sees); backends that report USB HID usages (SDL's scancodes are those)
// translate through this table.
#pragma once

namespace platform {

// The set-1 code of a USB HID keyboard usage, or 0 for keys the program has no code for.
int Set1FromHidUsage(int usage);

// The letter (code page 1251) a key gives in the Russian layout, by its USB HID usage, whatever
// layout is active: so the menus' Cyrillic mnemonics work from any keyboard. 0 for other keys.
unsigned char RussianLetterOfHidUsage(int usage);

}  // namespace platform
