// Pictures of physical palette indices written as palette PNG files, for `redmap render`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "render_picture.h"

// Writes an 8-bit palette PNG. `palette` holds 256 entries of red, green, blue in physical order with
// components 0..63, as the display gets them. False, with `error` set, when the file cannot be
// written; the file is written under a temporary name and renamed, so a failure leaves no half
// picture and keeps whatever stood at the path before.
[[nodiscard]] bool WritePalettePng(const std::string& path, const IndexPicture& picture,
                     const std::array<uint8_t, 768>& palette, std::string& error);
