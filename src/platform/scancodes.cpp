#include "platform/scancodes.h"

namespace platform {

int Set1FromHidUsage(int usage) {
  // Letters, usages 4 ('a') to 29 ('z').
  static const unsigned char kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (usage >= 4 && usage <= 29) return kLetters[usage - 4];
  if (usage >= 30 && usage <= 39) return usage - 30 + 2;   // 1..9, 0
  if (usage >= 58 && usage <= 67) return usage - 58 + 59;  // F1..F10
  if (usage >= 89 && usage <= 99) {                        // numeric pad 1..9, 0, full stop
    static const unsigned char kPad[11] = {79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83};
    return kPad[usage - 89];
  }
  switch (usage) {
    case 40: return 28;       // Enter
    case 41: return 1;        // Escape
    case 42: return 14;       // Backspace
    case 43: return 15;       // Tab
    case 44: return 57;       // Space
    case 45: return 12;       // minus
    case 46: return 13;       // equals
    case 47: return 26;       // [
    case 48: return 27;       // ]
    case 49: return 43;       // backslash
    case 50: return 43;       // the extra key beside Enter on some keyboards
    case 51: return 39;       // ;
    case 52: return 40;       // '
    case 53: return 41;       // `
    case 54: return 51;       // ,
    case 55: return 52;       // .
    case 56: return 53;       // /
    case 57: return 58;       // Caps Lock
    case 68: return 87;       // F11
    case 69: return 88;       // F12
    case 70: return 0xE037;   // Print Screen
    case 71: return 70;       // Scroll Lock
    case 73: return 0xE052;   // Insert
    case 74: return 0xE047;   // Home
    case 75: return 0xE049;   // Page Up
    case 76: return 0xE053;   // Delete
    case 77: return 0xE04F;   // End
    case 78: return 0xE051;   // Page Down
    case 79: return 0xE04D;   // right
    case 80: return 0xE04B;   // left
    case 81: return 0xE050;   // down
    case 82: return 0xE048;   // up
    case 83: return 69;       // Num Lock
    case 84: return 0xE035;   // pad /
    case 85: return 55;       // pad *
    case 86: return 74;       // pad -
    case 87: return 78;       // pad +
    case 88: return 0xE01C;   // pad Enter
    case 100: return 86;      // the extra key beside left Shift
    case 224: return 29;      // left Ctrl
    case 225: return 42;      // left Shift
    case 226: return 56;      // left Alt
    case 227: return 0xE05B;  // left system key
    case 228: return 0xE01D;  // right Ctrl
    case 229: return 54;      // right Shift
    case 230: return 0xE038;  // right Alt
    case 231: return 0xE05C;  // right system key
    default: return 0;
  }
}

unsigned char RussianLetterOfHidUsage(int usage) {
  // Usages 4 ('a') to 29 ('z'), then the punctuation keys that carry letters.
  static const unsigned char kLetters[26] = {0xF4, 0xE8, 0xF1, 0xE2, 0xF3, 0xE0, 0xEF, 0xF0, 0xF8,
                                             0xEE, 0xEB, 0xE4, 0xFC, 0xF2, 0xF9, 0xE7, 0xE9, 0xEA,
                                             0xFB, 0xE5, 0xE3, 0xEC, 0xF6, 0xF7, 0xED, 0xFF};
  if (usage >= 4 && usage <= 29) return kLetters[usage - 4];
  switch (usage) {
    case 47: return 0xF5;  // [
    case 48: return 0xFA;  // ]
    case 51: return 0xE6;  // ;
    case 52: return 0xFD;  // '
    case 53: return 0xB8;  // `
    case 54: return 0xE1;  // ,
    case 55: return 0xFE;  // .
    default: return 0;
  }
}

}  // namespace platform
