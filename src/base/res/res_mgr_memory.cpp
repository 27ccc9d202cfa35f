// An archive held in memory, read through a stream over the bytes.
#include <cstdio>

#include "base/fatal.h"
#include "base/res/res_mgr.h"

int16_t ResMgr::OpenArchiveBytes(const uint8_t* data, size_t size) {
  CloseFile();
  // fmemopen refuses an empty buffer; an empty archive still fails below for want of a directory.
  memory_.assign(data, data + size);
  memory_.push_back(0);
  std::FILE* f = fmemopen(memory_.data(), size ? size : 1, "rb");
  if (!f) OutOfMemory();
  return Adopt(f, "(memory)");
}
