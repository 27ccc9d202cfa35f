// The base of every object the resource manager hands out: sprite sets, tile sets, bitmaps,
// palettes, fonts and samples.
#pragma once

#include <cstdint>

enum ResourceType : int16_t {
  RES_BITMAP = 0,
  RES_ICON = 1,
  RES_PALETTE = 2,
  RES_TILESET = 3,
  RES_FONT = 5,
  RES_SAMPLE = 6,
};

class Resource {
 public:
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  virtual ~Resource() = default;

  int16_t type;
  // Holders of a cached resource; -1 for bitmaps made in memory, which are owned, never cached.
  int16_t refCount;
  // File id of the archive entry; -1 for the working palette, 0 for bitmaps made in memory.
  int16_t id;
  Resource* next = nullptr;  // the resource manager's cache list

 protected:
  Resource(int16_t typeCode, int16_t refs, int16_t fileId) : type(typeCode), refCount(refs), id(fileId) {}
};
