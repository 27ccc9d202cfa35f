// What the commands that draw maps need of the data archive: a check that every entry the map's
// pictures use is there (the resource manager would end the program on a missing one), and the
// editor's palette in physical order.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

class ResMgr;

// True when `path` is a data archive holding "kb.pal" and every tile and sprite set of the map
// view; otherwise false with a plain `problem`.
bool CheckMapArchive(const std::filesystem::path& path, std::string& problem);

// "kb.pal" remapped to physical order, components 0..63, as the display gets it.
std::array<uint8_t, 768> ScreenPalette(ResMgr& resources);

// A six-bit palette component spread over the full eight bits, so 63 becomes 255.
constexpr uint8_t WideComponent(uint8_t v) { return static_cast<uint8_t>(((v & 63) << 2) | ((v & 63) >> 4)); }
