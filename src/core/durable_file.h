#pragma once
// Whole-file writes that never leave a torn file, and opens for reading that never block.
//
// A durable write goes to a temporary file beside the target, named
// ".<name>.tmp-<pid>-XXXXXX", is flushed to the disk and then renamed over the target, so the old
// file stays whole until the new one is complete. A writer killed half-way leaves only its
// temporary file; the next successful write of the same target removes the temporary files of
// writers that no longer run.
//
// Only a regular file is ever replaced (see core/write_target.h, the part every platform shares): a
// folder, a device, a FIFO or a socket at the target is refused before anything is written, and a
// symbolic link stays in place while the file it finally names is written, its temporary file
// beside that file.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The calls a durable write makes to put its file on the disk, in this order: the temporary
// file's fsync, the rename over the target, the folder's fsync (which makes the rename last). A
// test passes its own to watch them; everyone else uses the system's.
struct DurableCalls {
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
// fsync and rename themselves.
extern const DurableCalls kSystemCalls;

// Replaces `path` with `bytes`. A new file gets `newFileMode` less the umask; a file that exists
// keeps its permissions. On failure the old file is untouched, the temporary file is removed and
// `error` (when given) says what went wrong in plain words. Below the scratch folder the same
// write is made without the two fsyncs.
[[nodiscard]] bool WriteFileDurably(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                    std::string* error, mode_t newFileMode = 0666,
                                    const DurableCalls& calls = kSystemCalls);
[[nodiscard]] inline bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes,
                                           std::string* error, mode_t newFileMode = 0666,
                                           const DurableCalls& calls = kSystemCalls) {
  return WriteFileDurably(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                          error, newFileMode, calls);
}

// The folder of the process's own scratch files (a run of `redmap play` keeps the editor's
// settings and recovery copies there, and removes it at the end): files below it are nobody's to
// keep, so their writes do not wait for the disk. Empty (the default): none.
void SetScratchFolder(const std::filesystem::path& folder);

// Puts the finished, flushed file `staged` in the place of `path` under the same rule: a rename
// when both are in one folder, else (a link that leads to another folder) a durable write of its
// bytes there and the removal of `staged`. On failure `staged` is left to its owner.
bool MoveFileIntoPlace(const std::filesystem::path& staged, const std::filesystem::path& path,
                       std::string* error);

// Opens `path` for reading if it is a regular file. A FIFO, a directory or a device is refused
// without waiting for a writer. Returns the descriptor (blocking again, close-on-exec) or -1 with
// the reason in `error`.
int OpenRegularFileForReading(const std::filesystem::path& path, std::string* error);

// The same as a stdio stream, or null.
std::FILE* OpenRegularFileStream(const std::filesystem::path& path, std::string* error);

// True for a name of the temporary files a durable write makes (".X.tmp-123-abcdef").
bool IsUnfinishedWriteName(std::string_view fileName);

// A write over a file-size limit then fails with EFBIG instead of killing the process. Durable
// writes call it themselves; programs call it at start for every other write.
void IgnoreFileSizeSignal();
