/*
 * Converts between code page 1251 and UTF-8 one character at a time by way of its Unicode value;
 * on the way back, what cannot be converted becomes a question mark.
 */
#include "base/text.h"

namespace text {

std::string ToUtf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    char32_t c = UnicodeFromCp1251(static_cast<unsigned char>(ch));
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // U+20AC, for example, becomes the bytes E2 82 AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto u = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    int extra;
    if (u < 0x80) { c = u; extra = 0; }
    else if ((u & 0xE0) == 0xC0) { c = u & 0x1F; extra = 1; }
    else if ((u & 0xF0) == 0xE0) { c = u & 0x0F; extra = 2; }
    else if ((u & 0xF8) == 0xF0) { c = u & 0x07; extra = 3; }
    else { out += '?'; ++i; continue; }
    ++i;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++i) {
      // The byte that breaks a sequence is not consumed but decoded afresh, so D0 41 gives "?A"; a
      // sequence cut off by the end of the text gives one "?".
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    int b = ok ? Cp1251FromUnicode(c) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace text
