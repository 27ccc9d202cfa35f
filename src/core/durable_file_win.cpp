// The durable writer and the reader's open on Windows: the same names, guarantees and refusals as
// on POSIX systems, through the Windows calls. What may be replaced, and where a link leads, is
// core/write_target.h's decision on both. The new file is written beside the target, flushed with
// FlushFileBuffers and moved over the target with MoveFileExW (REPLACE_EXISTING | WRITE_THROUGH),
// so the old file stays whole until the new one is complete. Every file is opened in binary mode.
// Paths are the program's own (fs::path, UTF-16 on this system).
#include "core/durable_file.h"

#include "core/write_target.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string SystemText(DWORD code) {
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<char*>(&text), 0, nullptr);
  if (n == 0)
    n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = n ? std::string(text, n) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out;
}

std::string Reason(const char* what, const fs::path& path, const std::string& why) {
  return std::string(what) + " " + path.string() + ": " + why;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : h(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  bool Valid() const { return h != INVALID_HANDLE_VALUE; }
  bool Close() {
    bool ok = true;
    if (Valid()) ok = CloseHandle(h) != 0;
    h = INVALID_HANDLE_VALUE;
    return ok;
  }
};

// What stands at `path`, asked of the object itself: a device's name (NUL, COM1) or a pipe opens as
// something other than a disk file. No access is asked, so nothing waits for a writer. Empty, with
// the system's error, when it cannot be looked at.
std::optional<WriteTargetKind> KindOf(const fs::path& path, DWORD& error) {
  error = 0;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return WriteTargetKind::kNothing;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return WriteTargetKind::kFolder;
  }
  Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) {
    if (error == 0) error = GetLastError();
    return std::nullopt;
  }
  switch (GetFileType(h.h)) {
    case FILE_TYPE_DISK: break;
    case FILE_TYPE_PIPE: return WriteTargetKind::kFifo;
    case FILE_TYPE_CHAR: return WriteTargetKind::kDevice;
    default: return WriteTargetKind::kOther;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h.h, &info)) return WriteTargetKind::kOther;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? WriteTargetKind::kFolder : WriteTargetKind::kRegularFile;
}

bool WriteAll(HANDLE h, const uint8_t* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, data, chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool Running(unsigned long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

// Removes the temporary files of `target` left by writers that are no longer running.
void RemoveStaleTemporaries(const fs::path& target) {
  const fs::path dir = target.parent_path();
  const std::string name = target.filename().string();
  const fs::path pattern = (dir.empty() ? fs::path(".") : dir) / fs::path(L"*");
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  const unsigned long self = GetCurrentProcessId();
  do {
    const fs::path entry(found.cFileName);
    const unsigned long pid = static_cast<unsigned long>(TemporaryFileWriter(entry.string(), name));
    if (pid == 0 || pid == self || Running(pid)) continue;
    DeleteFileW(((dir.empty() ? fs::path(".") : dir) / entry).c_str());
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

}  // namespace

// Windows has no file-size signal: a write over a limit fails like any other.
void IgnoreFileSizeSignal() {}

// A link (a reparse point naming another file) is followed to the file it finally names, so that
// the link stays a link and that file is written, as elsewhere. Empty when a link cannot be
// followed (it leads nowhere), with the reason in `error`.
std::optional<fs::path> FinalTarget(const fs::path& requested, const fs::path& path, std::string* error) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::wstring final(32768, L'\0');
  const DWORD n = h.Valid() ? GetFinalPathNameByHandleW(h.h, final.data(), static_cast<DWORD>(final.size()),
                                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                            : 0;
  if (n == 0 || n >= final.size()) {
    SetError(error, Reason("cannot write", requested, "the link cannot be followed: " + SystemText(GetLastError())));
    return std::nullopt;
  }
  final.resize(n);
  // "\\?\C:\..." names the same file as "C:\...", which every call takes.
  if (final.size() > 6 && final.compare(0, 4, L"\\\\?\\") == 0 && final[5] == L':') final.erase(0, 4);
  return fs::path(final);
}

// The same check again on the object itself, which the file system's status may not show (a
// device's name, a pipe): empty when `path` may be replaced, else why not.
std::string RefusalOfObject(const fs::path& requested, const fs::path& path) {
  DWORD kindError = 0;
  const std::optional<WriteTargetKind> kind = KindOf(path, kindError);
  if (!kind) return Reason("cannot write", requested, SystemText(kindError));
  const std::string refusal = WriteTargetRefusal(*kind);
  return refusal.empty() ? refusal : "cannot write " + requested.string() + ": " + refusal;
}

// The calls of a POSIX durable write have no part here: FlushFileBuffers and MoveFileExW do theirs.
const DurableCalls kSystemCalls{nullptr, &std::rename};

// Every write here flushes; `redmap play` keeps its settings in a registry key of its own.
void SetScratchFolder(const fs::path&) {}

bool WriteFileDurably(const fs::path& requested, std::span<const uint8_t> bytes, std::string* error, mode_t,
                      const DurableCalls&) {
  // What may be replaced, and where a link leads, is decided before anything is written.
  const std::optional<fs::path> resolved = ResolveWriteTarget(requested, error);
  if (!resolved) return false;
  const std::optional<fs::path> target = FinalTarget(requested, *resolved, error);
  if (!target) return false;
  const fs::path& path = *target;
  if (std::string refusal = RefusalOfObject(requested, path); !refusal.empty()) {
    SetError(error, std::move(refusal));
    return false;
  }
  // A name no other writer of this process or any other uses: the pid and six random letters.
  thread_local std::mt19937 letters{std::random_device{}() ^ GetCurrentProcessId()};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  fs::path temp;
  Handle out(INVALID_HANDLE_VALUE);
  DWORD err = 0;
  for (int attempt = 0; attempt < 100 && !out.Valid(); ++attempt) {
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kLetters[letters() % (sizeof kLetters - 1)];
    temp = path.parent_path() / fs::path("." + path.filename().string() + std::string(kTemporaryMark) +
                                         std::to_string(GetCurrentProcessId()) + "-" + suffix);
    out.h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!out.Valid() && (err = GetLastError()) != ERROR_FILE_EXISTS) break;
  }
  if (!out.Valid()) {
    SetError(error, Reason("cannot write", requested, SystemText(err)));
    return false;
  }
  bool ok = WriteAll(out.h, bytes.data(), bytes.size()) && FlushFileBuffers(out.h);
  if (!ok) err = GetLastError();
  if (!out.Close() && ok) {
    ok = false;
    err = GetLastError();
  }
  if (ok && !MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    err = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    SetError(error, Reason("cannot write", requested, SystemText(err)));
    return false;
  }
  RemoveStaleTemporaries(path);
  return true;
}

bool MoveFileIntoPlace(const fs::path& staged, const fs::path& requested, std::string* error) {
  const std::optional<fs::path> resolved = ResolveWriteTarget(requested, error);
  if (!resolved) return false;
  const std::optional<fs::path> target = FinalTarget(requested, *resolved, error);
  if (!target) return false;
  if (std::string refusal = RefusalOfObject(requested, *target); !refusal.empty()) {
    SetError(error, std::move(refusal));
    return false;
  }
  if (MoveFileExW(staged.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD err = GetLastError();
  if (err != ERROR_NOT_SAME_DEVICE) {
    SetError(error, Reason("cannot write", requested, SystemText(err)));
    return false;
  }
  // A link that leads to another volume: the file it names is written durably there.
  std::vector<uint8_t> bytes;
  if (!ReadFinishedFile(staged, requested, bytes, error)) return false;
  if (!WriteFileDurably(requested, bytes, error)) return false;
  DeleteFileW(staged.c_str());
  return true;
}

int OpenRegularFileForReading(const fs::path& path, std::string* error) {
  // The type is asked of the handle that is then read, so nothing can swap the file between the
  // check and the read; no pipe or device is opened for reading at all.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    DWORD kindError = 0;
    const std::optional<WriteTargetKind> kind = KindOf(path, kindError);
    SetError(error, kind == WriteTargetKind::kFolder ? "cannot open " + path.string() + ": it is a folder"
                    : kind && kind != WriteTargetKind::kNothing && kind != WriteTargetKind::kRegularFile
                        ? "cannot open " + path.string() + ": it is not a regular file"
                        : Reason("cannot open", path, SystemText(err)));
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
  if (!disk || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetError(error, "cannot open " + path.string() + ": " +
                        (disk ? "it is a folder" : "it is not a regular file"));
    CloseHandle(h);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    SetError(error, Reason("cannot open", path, std::strerror(errno)));
    CloseHandle(h);
  }
  return fd;
}

std::FILE* OpenRegularFileStream(const fs::path& path, std::string* error) {
  int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return nullptr;
  std::FILE* f = ::_fdopen(fd, "rb");
  if (!f) {
    SetError(error, Reason("cannot open", path, std::strerror(errno)));
    ::_close(fd);
  }
  return f;
}
