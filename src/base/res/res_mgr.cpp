/*
 * Opens the archive, checks its directory and hands out shared, counted resources built from its
 * entries. A name is hashed to a 16-bit id; Load looks for that id in the cache list and otherwise
 * constructs the resource, whose constructor can fetch its bytes through ReadEntry and report bad
 * content through EntryDamaged. Reading depends on shared state: the file position, the current
 * entry and the names remembered for messages. A missing or damaged entry ends the program through
 * FatalExit, so callers get no error value for it.
 */
#include "base/res/res_mgr.h"

#include <cstring>
#include <memory>

#include "base/fatal.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/palette.h"
#include "base/res/sample.h"
#include "base/res/tileset.h"
#include "core/durable_file.h"
#include "core/language.h"
#include "core/text.h"

namespace {
constexpr const char* kModule = "Base\\RESMGR";
ResMgr* gInstance = nullptr;
}  // namespace

// The manager made last is the one Resources returns; the destructor clears the pointer only if it
// still means this one.
ResMgr::ResMgr() { gInstance = this; }

ResMgr::~ResMgr() {
  ReleaseAll();
  CloseFile();
  if (gInstance == this) gInstance = nullptr;
}

ResMgr& Resources() {
  if (!gInstance) FatalExit("ResMgr: the resource manager is used before it exists");
  return *gInstance;
}

bool HaveResources() { return gInstance != nullptr; }

int16_t ResMgr::Open(int16_t orderValue) {
  if (OpenArchive(archivePath.c_str()) != 0) return 3;
  MarkOpen(KIND_RESOURCE, orderValue, "resourceManager");
  cache = nullptr;
  return 0;
}

void ResMgr::Close() {
  if (!active) return;
  ReleaseAll();
  cache = nullptr;
  CloseFile();
  active = 0;
}

// Also forgets what was read from the file. With the directory flag down, PointToFile ends the
// program and GetFileSize answers 0.
void ResMgr::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  fileSize_ = 0;
  directory_.clear();
  memory_.clear();
  haveDirectory_ = false;
  count = 0;
}

int16_t ResMgr::OpenArchive(const char* path) {
  // Only a regular file is opened: a FIFO in the archive's place would block the start for ever.
  std::FILE* f = OpenRegularFileStream(path, nullptr);
  if (!f) {
    FatalExit(lang::Format(300, "Не могу открыть файл: %s"_cp, path).c_str());
  }
  // Adopt overwrites file_ without closing it, so the old archive has to be closed first.
  CloseFile();
  return Adopt(f, path);
}

// Takes over the stream, which CloseFile later closes. The directory is a 2-byte count followed by
// 10 bytes per entry: id (2), offset (4) and size (4), low byte first.
int16_t ResMgr::Adopt(std::FILE* f, const char* path) {
  file_ = f;
  std::fseek(file_, 0, SEEK_END);
  fileSize_ = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);

  // The archive is outside input: a directory that does not fit the file, or that points past its
  // end, ends the program here instead of sending readers outside the file later.
  auto damaged = [&](const char* problem) {
    char message[400];
    std::snprintf(message, sizeof message, "ResMgr: the archive %s is damaged: %s", path, problem);
    FatalExit(message);
  };
  uint8_t head[2] = {0, 0};
  if (std::fread(head, 1, 2, file_) != 2) damaged("it has no directory");
  int16_t n = static_cast<int16_t>(head[0] | head[1] << 8);
  if (n < 0 || n > kMaxEntries) {
    char problem[80];
    std::snprintf(problem, sizeof problem, "its entry count %d is outside 0 to %d", n, kMaxEntries);
    damaged(problem);
  }
  // A count of 0 passes: the read of 0 bytes matches the empty buffer.
  std::vector<uint8_t> raw(static_cast<size_t>(n) * 10);
  if (std::fread(raw.data(), 1, raw.size(), file_) != raw.size()) damaged("its directory is cut short");
  directory_.resize(n);
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = raw.data() + i * 10;
    DirectoryEntry& e = directory_[i];
    e.id = static_cast<uint16_t>(p[0] | p[1] << 8);
    // The top byte is made unsigned before the shift, because 0x80 or more moved up by 24 does not
    // fit a signed int.
    e.offset = p[2] | p[3] << 8 | p[4] << 16 | static_cast<uint32_t>(p[5]) << 24;
    e.size = p[6] | p[7] << 8 | p[8] << 16 | static_cast<uint32_t>(p[9]) << 24;
    if (e.size > kMaxEntryBytes) {
      char problem[160];
      std::snprintf(problem, sizeof problem, "entry %d (id %u) claims %u bytes, more than an entry may hold (%u)", i,
                    static_cast<unsigned>(e.id), static_cast<unsigned>(e.size), static_cast<unsigned>(kMaxEntryBytes));
      damaged(problem);
    }
    // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass.
    if (static_cast<uint64_t>(e.offset) + e.size > static_cast<uint64_t>(fileSize_)) {
      char problem[120];
      std::snprintf(problem, sizeof problem, "entry %d (id %u) lies past the end of the file", i,
                    static_cast<unsigned>(e.id));
      damaged(problem);
    }
  }
  count = n;
  haveDirectory_ = true;
  return 0;
}

// Does not check that the entry exists. It keeps the name and id for the failure messages of
// PointToFile and GetFileSize; a long name is cut in that copy, but the hash covers it whole.
uint16_t ResMgr::GetFileId(const char* entryName) {
  if (!entryName) entryName = "";
  std::strncpy(LastFileName, entryName, sizeof LastFileName - 1);
  LastFileName[sizeof LastFileName - 1] = 0;
  LastFileId = HashName(entryName);
  return static_cast<uint16_t>(LastFileId);
}

// Hashes directly instead of calling GetFileId, so a mere question leaves the remembered name
// alone.
bool ResMgr::HasEntry(const char* entryName) { return Find(HashName(entryName ? entryName : "")) != nullptr; }

std::string ResMgr::ShownEntry(const char* entryName) {
  if (!entryName || !lang::English()) return entryName ? entryName : "";
  const std::string variant = lang::VariantName(entryName);
  return HasEntry(variant.c_str()) ? variant : std::string(entryName);
}

// With duplicate ids the first entry wins. The pointer leads into directory_ and is good until the
// archive is closed or replaced.
const DirectoryEntry* ResMgr::Find(uint16_t id) const {
  for (const DirectoryEntry& e : directory_)
    if (e.id == id) return &e;
  return nullptr;
}

long ResMgr::PointToFile(uint16_t id) {
  if (!haveDirectory_) FatalExit("File Error: .AGG File not valid");
  const DirectoryEntry* e = Find(id);
  if (!e) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "ResMgr::PointToFile failure!  ThisFileId:%d  LastFileId:%d  LastFileName:%s",
                  static_cast<int16_t>(id), static_cast<int>(LastFileId & 0xFFFF), LastFileName);
    FatalExit(message);
  }
  // ReadEntry takes the size from this copy, and EntryDamaged the id, so both speak of the entry
  // pointed to last.
  current_ = *e;
  std::fseek(file_, static_cast<long>(e->offset), SEEK_SET);
  return static_cast<long>(e->offset);
}

// Leaves the file position and the current entry as they are, unlike PointToFile.
uint32_t ResMgr::GetFileSize(uint16_t id) {
  if (!haveDirectory_) return 0;
  const DirectoryEntry* e = Find(id);
  if (!e) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "ResMgr::PointToFile(GetFileSize) failure!  ThisFileId:%d  LastFileId:%d  "
                  "LastFileName:%s",
                  static_cast<int16_t>(id), static_cast<int>(LastFileId & 0xFFFF), LastFileName);
    FatalExit(message);
  }
  return e->size;
}

void ResMgr::CheckOpen(int line) const {
  Assert(file_ != nullptr, kModule, line);
  // Assert ends the program when it fails; a stand-in that returns must not reach the file.
  if (!file_) FatalExit("File Error: .AGG File not valid");
}

uint16_t ResMgr::ReadWord() {
  CheckOpen(__LINE__);
  uint8_t b[2] = {0, 0};
  // A read cut short gives 0, just as a stored zero does; code that must tell them apart needs the
  // count from ReadBytes.
  if (std::fread(b, 1, 2, file_) != 2) return 0;
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ResMgr::ReadLong() {
  CheckOpen(__LINE__);
  uint8_t b[4] = {0, 0, 0, 0};
  if (std::fread(b, 1, 4, file_) != 4) return 0;
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t ResMgr::ReadBytes(void* destination, uint32_t n) {
  CheckOpen(__LINE__);
  // Returns before fread because the buffer of an empty entry may be a null pointer.
  if (n == 0) return 0;
  return static_cast<uint32_t>(std::fread(destination, 1, n, file_));
}

// Takes a fixed field of 13 bytes. If 5 could be read, bytes 5 to 12 are zeroed; the last byte is
// zero in either case, so a name has at most 12 characters.
void ResMgr::ReadName(char destination[13]) {
  uint32_t got = ReadBytes(destination, 13);
  std::memset(destination + got, 0, 13 - got);
  destination[12] = 0;
}

// There is one saved position, so a second save replaces the first. Restoring moves the file but
// not current_.
void ResMgr::SavePosition() {
  CheckOpen(__LINE__);
  savedPosition_ = std::ftell(file_);
}

void ResMgr::RestorePosition() {
  CheckOpen(__LINE__);
  std::fseek(file_, savedPosition_, SEEK_SET);
}

void ResMgr::EntryDamaged(const char* problem) const {
  char message[300];
  // The name is empty for a resource loaded by id; the message then falls back on the id of the
  // current entry.
  if (currentName_[0])
    std::snprintf(message, sizeof message, "ResMgr: the entry \"%s\" is damaged: %s", currentName_,
                  problem);
  else
    std::snprintf(message, sizeof message, "ResMgr: the entry with id %d is damaged: %s",
                  static_cast<int16_t>(current_.id), problem);
  FatalExit(message);
}

std::vector<uint8_t> ResMgr::ReadEntry(uint16_t id) {
  PointToFile(id);
  // Adopt has already held the size to kMaxEntryBytes and to the file's length, so a damaged
  // directory cannot ask for a huge buffer here.
  std::vector<uint8_t> bytes(current_.size);
  uint32_t got = ReadBytes(bytes.data(), current_.size);
  if (got != current_.size) EntryDamaged("it could not be read whole");
  return bytes;
}

// T must have a kType and a constructor taking the manager, the id and the name. A cached resource
// gains a reference here, to be matched by a Release.
template <class T>
T* ResMgr::Load(uint16_t id, const char* entryName) {
  for (Resource* r = cache; r; r = r->next) {
    if (r->id != static_cast<int16_t>(id)) continue;
    // One id means one entry; asking for it as another type would hand out the wrong object.
    if (r->type != T::kType) {
      char message[200];
      std::snprintf(message, sizeof message,
                    "ResMgr: \"%s\" (id %d) is asked for as resource type %d but is cached as type %d",
                    entryName ? entryName : "", static_cast<int16_t>(id), T::kType, r->type);
      FatalExit(message);
    }
    ++r->refCount;
    return static_cast<T*>(r);
  }
  // Must be set before the constructor runs, since that is where EntryDamaged may need the name.
  std::strncpy(currentName_, entryName ? entryName : "", sizeof currentName_ - 1);
  currentName_[sizeof currentName_ - 1] = 0;
  T* made = new T(*this, static_cast<int16_t>(id), entryName);
  // The list head is read after construction on purpose: a Font loads its glyph set meanwhile,
  // which puts itself at the head. Taking `next` earlier would drop that set from the list.
  made->next = cache;
  cache = made;
  return made;
}

Palette* ResMgr::GetPalette(const char* entryName) { return Load<Palette>(GetFileId(entryName), entryName); }
Bitmap* ResMgr::GetBitmap(const char* entryName) { return Load<Bitmap>(GetFileId(entryName), entryName); }
Icon* ResMgr::GetIcon(const char* entryName) {
  Icon* icon = Load<Icon>(GetFileId(entryName), entryName);
  // A set whose pictures show text has their English beside it, drawn in its place in English.
  if (entryName && !icon->variantLooked) {
    // Set before the search, so a set is searched for once whether or not a variant exists.
    icon->variantLooked = true;
    const std::string variant = lang::VariantName(entryName);
    if (variant != entryName && HasEntry(variant.c_str())) {
      const uint16_t id = GetFileId(variant.c_str());
      std::strncpy(currentName_, variant.c_str(), sizeof currentName_ - 1);
      // The variant belongs to its set and is not in the cache: it goes when the set is deleted
      // and is not released by itself.
      icon->english = std::make_unique<Icon>(*this, static_cast<int16_t>(id), variant.c_str());
    }
  }
  return icon;
}
// Without a name no variant is looked for; a later request by name for the same cached set still
// does it.
Icon* ResMgr::GetIcon(uint16_t id) { return Load<Icon>(id, nullptr); }
Tileset* ResMgr::GetTileset(const char* entryName) { return Load<Tileset>(GetFileId(entryName), entryName); }
Font* ResMgr::GetFont(const char* entryName) { return Load<Font>(GetFileId(entryName), entryName); }
Sample* ResMgr::GetSample(const char* entryName) { return Load<Sample>(GetFileId(entryName), entryName); }

void ResMgr::Release(Resource* resource) {
  // Bitmaps made in memory belong to their maker and are never released.
  if (releasingAll || !resource || resource->refCount < 0) return;
  if (--resource->refCount >= 1) return;
  // `link` points at the pointer that leads to the resource, so the head of the list needs no case
  // of its own.
  for (Resource** link = &cache; *link; link = &(*link)->next) {
    if (*link == resource) {
      *link = resource->next;
      break;
    }
  }
  // Deleted after unlinking, because a destructor may come back here: a Font releases its glyph
  // set, and that call walks the same list.
  delete resource;
}

// Deletes whatever the reference counts say. While the flag is set Release returns at once, so a
// Font's destructor leaves its glyph set to this loop. The head moves on before the delete, as
// `next` is gone afterwards.
void ResMgr::ReleaseAll() {
  releasingAll = 1;
  while (cache) {
    Resource* r = cache;
    cache = r->next;
    delete r;
  }
  releasingAll = 0;
}
