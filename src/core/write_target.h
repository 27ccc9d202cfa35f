#pragma once
// What a whole-file write may replace, decided the same way on every platform: a regular file or
// nothing. A symbolic link stays a link; the write goes to the file it finally names. A folder, a
// device, a FIFO or a socket is refused before anything is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kind of thing that stands at a name, as far as a write is concerned.
enum class WriteTargetKind { kNothing, kRegularFile, kFolder, kDevice, kFifo, kSocket, kOther };

WriteTargetKind KindOfWriteTarget(std::filesystem::file_type type);

// Why a write refuses a target of this kind ("it is a device"), or empty when it may be written.
std::string WriteTargetRefusal(WriteTargetKind kind);

// The file a write of `path` must replace: `path` itself, or the final target of the chain of
// symbolic links that starts there (a relative link is read from the link's own folder). Empty,
// with "cannot write PATH: REASON" in `error`, when that is a folder, a device, a FIFO, a socket,
// a loop of links or cannot be looked at.
std::optional<std::filesystem::path> ResolveWriteTarget(const std::filesystem::path& path, std::string* error);

// The mark in the names of a write's temporary files, ".<name>.tmp-<pid>-XXXXXX".
inline constexpr std::string_view kTemporaryMark = ".tmp-";

// The pid in ".<name>.tmp-<pid>-XXXXXX" when `entry` is such a name for `target`, else 0.
long TemporaryFileWriter(std::string_view entry, std::string_view target);

// The bytes of a finished file that a move must write out again elsewhere (a link that leads to
// another folder or volume). False with "cannot write REQUESTED: REASON" in `error`.
bool ReadFinishedFile(const std::filesystem::path& staged, const std::filesystem::path& requested,
                      std::vector<uint8_t>& bytes, std::string* error);
