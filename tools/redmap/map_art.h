// What the commands that draw maps need of the data archive: a check that every entry the map's
// pictures use is there (the resource manager would end the program on a missing one), and the
// editor's palette in physical order.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <memory>
#include <vector>

#include "command.h"
#include "model/map_model.h"

class ResMgr;

// The command line of a command that draws a map: the map file, -o/--output, --scale 32|16 and
// --data, in any order.
struct DrawCommandLine {
  std::string input, output, data;
  int scale = 32;
};
// Reads it with `in`, which holds the command's other options. Returns 0, or the exit code of the
// usage error.
int ReadDrawCommandLine(ArgReader& in, const std::vector<std::string>& args, const char* outputForm,
                        DrawCommandLine& line);

// The map file and the data archive a drawing command works from: the archive as ArchivePath
// finds it for `data`, checked. None, after "redmap COMMAND: REASON" on stderr, when either cannot
// be read.
[[nodiscard]] std::unique_ptr<MapModel> LoadMapAndArchive(const char* command, const std::string& input, const std::string& data,
                                            std::filesystem::path& archive);

// True when `path` is a data archive holding "kb.pal" and every tile and sprite set of the map
// view; otherwise false with a plain `problem`.
[[nodiscard]] bool CheckMapArchive(const std::filesystem::path& path, std::string& problem);

// "kb.pal" remapped to physical order, components 0..63, as the display gets it.
std::array<uint8_t, 768> ScreenPalette(ResMgr& resources);

// A six-bit palette component spread over the full eight bits, so 63 becomes 255.
constexpr uint8_t WideComponent(uint8_t v) { return static_cast<uint8_t>(((v & 63) << 2) | ((v & 63) >> 4)); }
