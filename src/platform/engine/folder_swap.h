#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Replaces a set of files in a folder as one step: a kill or a power cut at any moment leaves
// either all of the old files or all of the new ones, never a mix.
//
// The new files are written into a staging folder inside the folder (".swap-staging") and flushed
// to the disk, together with a manifest of the files that go in and the old ones that go. The
// commit is one rename of the staging folder to ".swap-ready"; from then on the swap is done,
// whatever happens: the remaining moves are made at once (then the folder is renamed
// ".swap-done" and removed), and again by FinishFolderSwap before
// anything opens a file of the folder (the engine calls it before it opens its store), which
// completes a committed swap and drops one that was never committed.
//
// Paths are relative to the folder, with "/" between parts, and must stay inside it.
class FolderSwap {
public:
    // Starts a swap in `folder`, clearing whatever an earlier swap left uncommitted.
    explicit FolderSwap(std::filesystem::path folder);
    ~FolderSwap();
    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

    // A new file. False (and `error()`) when it cannot be written.
    bool Put(const std::string& path, std::span<const std::uint8_t> bytes);
    // Where a new file can be built in place (by code that writes its own files, like the
    // store); Adopt then flushes it and takes it into the swap.
    std::filesystem::path StagingPathOf(const std::string& path);
    bool Adopt(const std::string& path);
    // An old file that goes (missing ones are skipped).
    void Remove(const std::string& path);

    // Commits and completes the swap. False when it could not be committed: then nothing of the
    // folder has changed and the staging folder is gone.
    bool Commit();
    const std::string& error() const { return error_; }

    // Whether a path is one the swap takes: relative, inside the folder, no "." or ".." parts.
    static bool IsSafePath(const std::string& path);

private:
    bool Fail(std::string message);

    std::filesystem::path folder_;
    std::filesystem::path staging_;
    std::vector<std::string> puts_;
    std::vector<std::string> removes_;
    std::string error_;
    bool failed_ = false;
    bool committed_ = false;
};

// Completes a committed swap a killed process left in `folder`, and drops an uncommitted one.
// Returns false (with `report`) when a committed swap could not be completed; `report` also says
// what was done when something was. Cheap when there is nothing to do.
bool FinishFolderSwap(const std::filesystem::path& folder, std::string& report);

}  // namespace engine
