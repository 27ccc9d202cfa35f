// The 16-bit file id of an archive entry name. The archive keeps no names, only these ids, so the
// writer and the resource manager must agree on it exactly.
#pragma once

#include <cstdint>
#include <string_view>

// Rotate left by 9, then subtract the character as a signed byte; ASCII letters count as capitals,
// so "kb.pal" and "KB.PAL" are the same entry. "abc" gives 31420.
constexpr uint16_t HashName(std::string_view name) {
  uint16_t h = 0;
  for (char ch : name) {
    int c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    h = static_cast<uint16_t>((h << 9) | (h >> 7));
    h = static_cast<uint16_t>(h - static_cast<int8_t>(c));
  }
  return h;
}

static_assert(HashName("abc") == 31420);
