// The resource manager (module RESMGR): owns the open data archive, gives raw access to its entries
// and a reference-counted cache of typed resources loaded from them.
//
// Raw reading of an entry:
//     ResMgr& r = Resources();
//     r.PointToFile(r.GetFileId("layout.win"));
//     uint16_t n = r.ReadWord(); ...
// A cached load in the middle of a raw read moves the one archive position, so it stands between
// SavePosition and RestorePosition.
//
// Every typed load is paired with one Release, which a ResourceRef (below) makes itself:
//     Icon* icon = Resources().GetIcon("buttons.icn");  ...  Resources().Release(icon);
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/manager.h"
#include "base/res/hash_name.h"
#include "base/res/resource.h"

class Bitmap;
class Font;
class Icon;
class Palette;
class Sample;
class Tileset;

struct DirectoryEntry {
  uint16_t id;
  uint32_t offset;
  uint32_t size;
};

class ResMgr : public Manager {
 public:
  static constexpr int kMaxEntries = 3276;
  // The largest entry an archive may hold: far above any picture, font or sound the program reads
  // (the largest is a 640 x 480 bitmap), far below what reading one whole would cost. A directory
  // that claims more, even over a file that long (a sparse one), is damaged.
  static constexpr uint32_t kMaxEntryBytes = 64u << 20;

  // The newest ResMgr becomes the one Resources() returns, until it is destroyed.
  ResMgr();
  ~ResMgr() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event&) override { return 0; }

  // The file Open opens; start-up sets it to the data folder joined with the archive name.
  std::string archivePath = "DATA/valdor.agg";

  // --- raw access ---
  int16_t OpenArchive(const char* path);
  uint16_t GetFileId(const char* name);
  bool HasEntry(const char* name);
  // The entry to show for `name` in the current interface language: its English variant
  // (lang::VariantName) when the language is English and the archive holds one, else `name`.
  std::string ShownEntry(const char* name);
  long PointToFile(uint16_t id);
  uint32_t GetFileSize(uint16_t id);
  uint16_t ReadWord();
  uint32_t ReadLong();
  uint32_t ReadBytes(void* destination, uint32_t n);
  void ReadName(char destination[13]);
  void SavePosition();
  void RestorePosition();

  // --- typed, cached access (a missing name ends the program with a message naming it) ---
  Palette* GetPalette(const char* name);
  Bitmap* GetBitmap(const char* name);
  Icon* GetIcon(const char* name);
  Icon* GetIcon(uint16_t id);
  Tileset* GetTileset(const char* name);
  Font* GetFont(const char* name);
  Sample* GetSample(const char* name);
  void Release(Resource* resource);
  void ReleaseAll();

  // For the entry readers: the directory record of the entry PointToFile last found, so a reader
  // can keep within its entry; the name it was asked for ("" for a load by id) for their messages.
  const DirectoryEntry& CurrentEntry() const { return current_; }
  const std::vector<DirectoryEntry>& Directory() const { return directory_; }
  const char* CurrentName() const { return currentName_; }
  // Ends the program with "ResMgr: <entry description>: <problem>" for a damaged entry.
  [[noreturn]] void EntryDamaged(const char* problem) const;
  // PointToFile, then the whole entry.
  std::vector<uint8_t> ReadEntry(uint16_t id);
  // Opens an archive held in memory instead of a file (tests and fuzzing); same checks as OpenArchive.
  int16_t OpenArchiveBytes(const uint8_t* data, size_t size);

  Resource* cache = nullptr;
  int16_t count = 0;
  int32_t releasingAll = 0;
  char LastFileName[60] = "";
  uint32_t LastFileId = 0;

 private:
  template <class T>
  T* Load(uint16_t id, const char* name);
  const DirectoryEntry* Find(uint16_t id) const;
  void CloseFile();
  int16_t Adopt(std::FILE* f, const char* path);
  void CheckOpen(int line) const;

  std::FILE* file_ = nullptr;
  long fileSize_ = 0;
  std::vector<DirectoryEntry> directory_;
  std::vector<uint8_t> memory_;  // the archive bytes when opened from memory
  bool haveDirectory_ = false;
  long savedPosition_ = 0;
  DirectoryEntry current_{0, 0, 0};
  char currentName_[60] = "";
};

// The program's one resource manager.
ResMgr& Resources();
bool HaveResources();

// A typed load that releases itself: the handle gives its reference back to the resource manager
// when it goes (or on reset). A manager that is gone already took every resource with it, so the
// handle then gives nothing back.
//
//     ResourceRef<Font> font(Resources().GetFont("bigfont.fnt"));
//     int lines = font->CountLines(text, 240);
template <class T>
class ResourceRef {
 public:
  ResourceRef() = default;
  explicit ResourceRef(T* resource) : resource_(resource) {}
  ResourceRef(ResourceRef&& other) noexcept : resource_(other.resource_) { other.resource_ = nullptr; }
  ResourceRef& operator=(ResourceRef&& other) noexcept {
    if (this != &other) {
      reset();
      resource_ = other.resource_;
      other.resource_ = nullptr;
    }
    return *this;
  }
  ResourceRef(const ResourceRef&) = delete;
  ResourceRef& operator=(const ResourceRef&) = delete;
  ~ResourceRef() { reset(); }

  T* get() const { return resource_; }
  T* operator->() const { return resource_; }
  explicit operator bool() const { return resource_ != nullptr; }
  void reset() {
    if (resource_ && HaveResources()) Resources().Release(resource_);
    resource_ = nullptr;
  }

 private:
  T* resource_ = nullptr;
};
