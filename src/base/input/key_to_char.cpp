// Character translation for text entry: the scan-code table, Shift, and the Russian layout.
#include "base/input/input_manager.h"

#include <cstring>

#include "core/text.h"

void BuildKeyTable(uint16_t table[128]) {
  // By default a key holds its scan code in the high byte and zero in the low one; the rows below
  // overwrite the keys that type something. F1, code 59, keeps 15104.
  for (int s = 0; s < 128; ++s) table[s] = static_cast<uint16_t>(s * 256);
  table[0] = 0;
  auto row = [&](int first, const char* chars) {
    for (int i = 0; chars[i]; ++i) table[first + i] = static_cast<unsigned char>(chars[i]);
  };
  table[1] = 27;
  row(2, "1234567890-=");
  table[14] = 127;
  table[15] = 9;
  row(16, "QWERTYUIOP[]");
  table[28] = 10;
  row(30, "ASDFGHJKL;'");
  table[43] = '\\';
  row(44, "ZXCVBNM,./");
  table[55] = '*';
  table[57] = ' ';
  table[74] = '-';
  table[78] = '+';
}

unsigned char RussianLayout(unsigned char ch) {
  static const char kLatin[] = "abcdefghijklmnopqrstuvwxyz[];',./ABCDEFGHIJKLMNOPQRSTUVWXYZ{}:\"<>?";
  static const char* const kCyrillic =
      "фисвуапршолдьтщзйкыегмцчняхъжэбюё"
      "ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯХЪЖЭБЮЁ"_cp;
  static_assert(sizeof(kLatin) - 1 == 66);
  if (ch == 0) return 0;
  // The two strings pair characters by position. strchr would match a zero with the terminator at
  // index 66, past the last pair, so zero has to return earlier.
  if (const char* p = std::strchr(kLatin, ch)) return static_cast<unsigned char>(kCyrillic[p - kLatin]);
  return ch;
}

void InputManager::KeyToChar(Event& event) const {
  const int code = event.code;
  uint16_t ch = code >= 0 && code < 128 ? keyTable_[code] : 0;
  const bool functionKey = (code >= SC_F1 && code <= SC_F10) || code == SC_F11 || code == SC_F12;
  if (!functionKey) ch &= 0xFF;
  const bool shift = (event.modifiers & MOD_SHIFT) != 0;
  if (!shift && ch >= 'A' && ch <= 'Z') ch = static_cast<uint16_t>(ch - 'A' + 'a');
  // Shift is applied before the layout, which has its own entries for shifted marks: Shift with
  // ';' becomes ':' and then 'Ж'.
  if (shift && ch < 128) {
    static const char kPlain[] = "',-./0123456789;=[\\]";
    static const char kShifted[] = "\"<_>?)!@#$%^&*(:+{|}";
    if (ch != 0)
      if (const char* p = std::strchr(kPlain, ch)) ch = static_cast<unsigned char>(kShifted[p - kPlain]);
  }
  // Function key values start at 15104, so the bound keeps them from being cut to one byte.
  if (!(event.modifiers & MOD_CTRL) && ch < 128) ch = RussianLayout(static_cast<unsigned char>(ch));
  event.code = static_cast<int16_t>(ch);
}
