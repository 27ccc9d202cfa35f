// Whole output files of the commands that write more than one file (export): written under a
// temporary name beside the target, flushed and renamed over it, so a failure keeps what stood
// there before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

bool WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);
bool WriteOutputFile(const std::filesystem::path& path, const std::string& text, std::string& error);

// The whole content of a regular file; false when there is none (missing, a folder, unreadable).
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);
