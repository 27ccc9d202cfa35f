// The settings reader takes a file anyone can edit: whatever it holds, reading it and writing it
// back must stay in bounds, and what is written must read back to the same settings.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  Settings first;
  if (!ReadSettingsText(file, first)) return 0;
  std::string written = WriteSettingsText(first, file);
  Settings second;
  if (!ReadSettingsText(written, second)) __builtin_trap();
  // The CD drive is carried through as it stood, so it reads back the same too.
  if (std::memcmp(first.modemInitString, second.modemInitString, sizeof first.modemInitString) != 0 ||
      std::memcmp(first.cdDrive, second.cdDrive, sizeof first.cdDrive) != 0 ||
      first.musicVolume != second.musicVolume || first.editor.clientWidth != second.editor.clientWidth)
    __builtin_trap();
  if (WriteSettingsText(second, written) != written) __builtin_trap();
  return 0;
}
