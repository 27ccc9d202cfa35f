// Program texts are Russian in code page 1251. Sources are UTF-8; the literal operator below turns a
// UTF-8 literal into its code page 1251 bytes at compile time, so the code reads as Russian and the
// program holds the exact bytes:
//
//     ShowMessage("Вы хотите выйти из игры?"_cp, 2);
//
// A character that code page 1251 cannot hold is a compile error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Code page 1251 byte for a Unicode code point, or -1 when the code page has no such character.
constexpr int Cp1251FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x410 && c <= 0x44F) return static_cast<int>(c - 0x410 + 0xC0);  // А..я
  // The upper half below 0xC0, as the code page defines it.
  constexpr char32_t upper[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
      0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
      0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
      0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
      0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
  };
  for (int i = 0; i < 64; ++i)
    if (upper[i] == c) return 0x80 + i;
  return -1;
}

// Unicode code point of a code page 1251 byte (0x98, the one unassigned byte, maps to U+FFFD).
constexpr char32_t UnicodeFromCp1251(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x410 + (b - 0xC0);
  constexpr char32_t upper[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
      0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
      0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
      0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
      0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
  };
  return upper[b - 0x80];
}

// A UTF-8 literal converted to code page 1251 while compiling.
template <std::size_t N>
struct Cp1251Literal {
  char bytes[N]{};
  std::size_t size = 0;  // without the terminating zero

  consteval Cp1251Literal(const char (&utf8)[N]) {
    std::size_t i = 0;
    while (i + 1 < N) {
      auto u = static_cast<unsigned char>(utf8[i]);
      char32_t c;
      int extra;
      if (u < 0x80) { c = u; extra = 0; }
      else if ((u & 0xE0) == 0xC0) { c = u & 0x1F; extra = 1; }
      else if ((u & 0xF0) == 0xE0) { c = u & 0x0F; extra = 2; }
      else if ((u & 0xF8) == 0xF0) { c = u & 0x07; extra = 3; }
      else throw "invalid UTF-8 in a program text";
      ++i;
      for (int k = 0; k < extra; ++k, ++i) {
        if (i + 1 >= N) throw "truncated UTF-8 in a program text";
        c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
      }
      int b = Cp1251FromUnicode(c);
      if (b < 0) throw "character outside code page 1251 in a program text";
      bytes[size++] = static_cast<char>(b);
    }
    bytes[size] = 0;
  }
};

template <Cp1251Literal L>
struct Cp1251Storage {
  static constexpr Cp1251Literal<sizeof(L.bytes)> value = L;
};

// Code page 1251 text to UTF-8, for the seams that need UTF-8 (SDL, terminal output, PNG text).
inline std::string ToUtf8(std::string_view cp1251) {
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
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// UTF-8 to code page 1251; characters the code page lacks become '?'.
inline std::string FromUtf8(std::string_view utf8) {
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
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    int b = ok ? Cp1251FromUnicode(c) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

// Whether the bytes are well-formed UTF-8 (plain ASCII is).
inline bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto u = static_cast<unsigned char>(bytes[i++]);
    int extra = u < 0x80 ? 0 : (u & 0xE0) == 0xC0 && u >= 0xC2 ? 1 : (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 && u <= 0xF4 ? 3 : -1;
    if (extra < 0) return false;
    for (; extra > 0; --extra, ++i)
      if (i >= bytes.size() || (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// A file name or path as the program shows it in its own code page: the system's names are UTF-8,
// converted with '?' for what the code page lacks; bytes that are no UTF-8 are taken as code page
// 1251 already (a name the program itself made).
inline std::string ShownFileName(std::string_view name) { return IsUtf8(name) ? FromUtf8(name) : std::string(name); }

}  // namespace text

// "Текст"_cp is a zero-terminated const char* holding the code page 1251 bytes of the literal.
template <text::Cp1251Literal L>
constexpr const char* operator""_cp() {
  return text::Cp1251Storage<L>::value.bytes;
}
