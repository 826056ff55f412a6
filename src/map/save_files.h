#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The bytes of map saves on disk: reading one safely, replacing one atomically (through a
// symbolic link, in its target's folder) and clearing the temporary files that interrupted
// writes leave. Messages name the file and say what is wrong in plain words.
namespace Zembla::save_files {

enum class ReadProblem {
    None,
    Missing,
    NotAFile,          // a folder, a pipe, a device, a socket
    PermissionDenied,  // the file is there but this user may not read it
    TooLarge,
    Failed,  // any other error while opening or reading
};

// Reads a whole save into `out`, refusing anything but a regular file before opening it (a pipe
// would stall the start of the level, a device could do anything) and files above `maxBytes`.
ReadProblem ReadAll(const std::filesystem::path& path, std::uintmax_t maxBytes,
                    std::vector<uint8_t>& out, std::string& error);

// Where writing `path` really goes: the path itself, or the end of its chain of symbolic links
// (which may not exist yet). False with `error` for a loop of links or an unreadable link.
bool ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target,
                   std::string& error);

// Whether `target` (a resolved path) may be replaced: it is missing or a regular file the user
// may write. A save with no write permission is one the player protected on purpose, and is
// refused even where the process could write it anyway (as root).
bool CheckWritable(const std::filesystem::path& target, std::string& error);

// Writes all bytes to a temporary file in the target's folder, flushes them to the disk and
// renames the file over the target, keeping the old file's permissions (and owner, when run as
// root). On failure the target is untouched and the temporary file is gone.
bool WriteAtomically(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                     std::string& error);

// Removes the temporary files of interrupted saves in `folder`. With the folder's save lock held
// no writer can be busy with one, so all go; without it (a file system without locks) only
// those older than a minute, which no running save can still own.
// Other files written through WriteAtomically (ghosts, progress files) name their extension.
void RemoveTempFiles(const std::filesystem::path& folder, bool lockHeld,
                     std::string_view extension = ".map");

// Whether a file name is one WriteAtomically gives its temporary files.
bool IsTempName(std::string_view name, std::string_view extension = ".map");

}  // namespace Zembla::save_files
