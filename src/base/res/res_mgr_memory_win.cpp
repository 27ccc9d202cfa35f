// An archive held in memory: Windows has no stream over memory, so the bytes go to a temporary file
// of the user's temporary folder that is deleted when it is closed.
#include "base/fatal.h"
#include "base/res/res_mgr.h"

// After the program's headers: Windows' macros (RES_ICON) would clash with its names.
#include <windows.h>

#include <cstdio>

int16_t ResMgr::OpenArchiveBytes(const uint8_t* data, size_t size) {
  CloseFile();
  wchar_t folder[MAX_PATH + 1];
  wchar_t file[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH || !GetTempFileNameW(folder, L"agg", 0, file)) OutOfMemory();
  // T: kept in memory where it can be; D: deleted when closed.
  std::FILE* f = _wfopen(file, L"w+bTD");
  if (!f) OutOfMemory();
  if (size && std::fwrite(data, 1, size, f) != size) OutOfMemory();
  std::rewind(f);
  return Adopt(f, "(memory)");
}
