/*
 * Swaps files by building the new set in a staging folder, then renaming that folder to mark the
 * swap as committed. Put, Adopt and Remove only collect work, and Commit writes it down as a
 * manifest, flushes it and does the rename. Complete then carries out the manifest: removals,
 * moves, and last the retiring of the ready folder. FinishFolderSwap runs the same Complete on a
 * swap left from earlier, so its steps have to accept work that is already done. The first failure
 * sticks to the object and makes later Put, Adopt and Commit calls refuse.
 */
#include "platform/engine/folder_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// These three names are the swap's state on disk: staging is uncommitted, ready is committed, done
// only needs deleting. Rename one and a swap left under the old name would no longer be found.
constexpr const char* kStaging = ".swap-staging";
constexpr const char* kReady = ".swap-ready";
constexpr const char* kDone = ".swap-done";
constexpr const char* kFiles = "files";
constexpr const char* kManifest = "MANIFEST";
// ReadManifest compares the first line with this text exactly, so changing it makes a swap that is
// already committed unreadable.
constexpr const char* kManifestHeader = "sideslip folder swap 1";

// Reads errno, so it has to run right after the call that failed, before another call can change
// it.
std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// One write may take fewer bytes than it was given: if 4096 of 10000 go out, the next round sends
// 5904 from offset 4096. An interrupted call is repeated, a return of 0 counts as failure so the
// loop can't spin, and empty input succeeds without a write.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a file or a folder to the disk.
bool Sync(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Returns true only once the bytes are flushed and the file is closed. A failure to make the
// parent folder isn't checked here, as the open below then fails and gives the reason.
bool WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", path);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = ErrnoText("cannot write", path);
    // The file is closed after a failed write too, but a close error is reported only if the write
    // went well, so the first reason isn't overwritten.
    if (::close(fd) != 0 && written) {
        error = ErrnoText("cannot close", path);
        return false;
    }
    return written;
}

// Flushes every folder from `top` down, so the renames and new names inside reach the disk.
void SyncTree(const fs::path& top) {
    std::error_code ec;
    // Only folders are flushed here; the contents of the files were flushed when they were put or
    // adopted.
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) Sync(it->path(), true);
    Sync(top, true);
}

struct Manifest {
    std::vector<std::string> puts;
    std::vector<std::string> removes;
};

// Paths are checked again here because they come from the disk and are about to be joined to the
// folder. On false, `out` may already hold some entries and must not be used.
bool ReadManifest(const fs::path& file, Manifest& out) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kManifestHeader) return false;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        // Splits at the first space only, so a path may have spaces: "put my car.txt" gives "put"
        // and "my car.txt".
        const auto space = line.find(' ');
        if (space == std::string::npos) return false;
        const std::string word = line.substr(0, space), path = line.substr(space + 1);
        if (!FolderSwap::IsSafePath(path)) return false;
        if (word == "put") {
            out.puts.push_back(path);
        } else if (word == "remove") {
            out.removes.push_back(path);
        } else {
            return false;
        }
    }
    // A manifest cut short was never committed; the last line proves it is whole.
    return ended;
}

// The moves of a committed swap; each can be made again after a kill.
bool Complete(const fs::path& folder, const fs::path& ready, std::string& report) {
    Manifest m;
    if (!ReadManifest(ready / kManifest, m)) {
        report = "the swap in " + ready.string() + " has an unreadable list of files";
        return false;
    }
    std::error_code ec;
    // Collects the folders whose entries change, so that each is flushed once however many files
    // it holds.
    std::set<fs::path> touched{folder};
    // The old files go first: a store's log left beside a new store would be read into it.
    for (const std::string& path : m.removes) {
        const fs::path target = folder / path;
        // A file that is already gone gives false without an error, which lets a repeated run pass
        // over its earlier removals.
        if (fs::remove(target, ec)) touched.insert(target.parent_path());
        if (ec) {
            report = "cannot remove " + target.string() + ": " + ec.message();
            return false;
        }
    }
    int moved = 0;
    for (const std::string& path : m.puts) {
        const fs::path from = ready / kFiles / path, to = folder / path;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;  // moved before a kill
        fs::create_directories(to.parent_path(), ec);
        // The rename replaces an old file of that name in one step, so the target is never seen
        // half written.
        if (::rename(from.c_str(), to.c_str()) != 0) {
            report = ErrnoText("cannot move in", to);
            return false;
        }
        touched.insert(to.parent_path());
        ++moved;
    }
    // The moves are flushed before the ready folder is retired; otherwise a power cut could lose a
    // move after the manifest that would repeat it had gone.
    for (const fs::path& dir : touched) Sync(dir, true);
    // Done: out of the way in one rename, since emptying the folder takes many steps and one cut
    // short must not look like a swap with a damaged list.
    const fs::path done = folder / kDone;
    // A leftover done folder with something in it would make the rename below fail.
    fs::remove_all(done, ec);
    if (::rename(ready.c_str(), done.c_str()) != 0) {
        report = ErrnoText("cannot clear", ready);
        return false;
    }
    // Flushed before the deletion starts, so a power cut can't bring back the ready name with part
    // of its contents missing.
    Sync(folder, true);
    fs::remove_all(done, ec);
    report = "replaced " + std::to_string(m.puts.size()) + " file(s) and removed " +
             std::to_string(m.removes.size()) + " in " + folder.string() +
             (moved < static_cast<int>(m.puts.size()) ? " (finishing an interrupted swap)" : "");
    return true;
}

}  // namespace

// `staging_` is built from `folder_`, which must therefore stay declared before it. Failures here
// are kept in the object and show up when Put, Adopt or Commit returns false.
FolderSwap::FolderSwap(fs::path folder) : folder_(std::move(folder)), staging_(folder_ / kStaging) {
    std::string report;
    // A committed swap still pending would mix with this one: finish it first.
    if (!FinishFolderSwap(folder_, report)) Fail(report);
    std::error_code ec;
    fs::remove_all(staging_, ec);
    if (!failed_ && !fs::create_directories(staging_ / kFiles, ec))
        Fail("cannot make " + (staging_ / kFiles).string() + ": " + ec.message());
}

// Clears the staging folder of a swap that was given up or failed before its commit.
FolderSwap::~FolderSwap() {
    if (committed_) return;
    std::error_code ec;
    fs::remove_all(staging_, ec);
}

// Keeps the first message, since later ones tend to be its consequences, and returns false so that
// callers can return its result directly.
bool FolderSwap::Fail(std::string message) {
    if (!failed_) error_ = std::move(message);
    failed_ = true;
    return false;
}

// Accepts "cars/a.db" and refuses "/a", "a//b", "../a" and "a/". Control characters are refused
// because the manifest has one entry per line, and a newline in a path would split its entry.
bool FolderSwap::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.size() > 4096) return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty last part for "a/", so a trailing slash needs its own test.
    return path.back() != '/';
}

bool FolderSwap::Put(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (failed_) return false;
    if (!IsSafePath(path)) return Fail("refused the path \"" + path + "\"");
    std::string error;
    if (!WriteFile(staging_ / kFiles / path, bytes, error)) return Fail(error);
    puts_.push_back(path);
    return true;
}

// Gives an empty path for a refused name without failing the swap, so the caller must check for
// it. Only the parent folders are made, and a file that is never adopted doesn't enter the
// manifest and isn't moved in.
fs::path FolderSwap::StagingPathOf(const std::string& path) {
    if (!IsSafePath(path)) return {};
    const fs::path at = staging_ / kFiles / path;
    std::error_code ec;
    fs::create_directories(at.parent_path(), ec);
    return at;
}

// The file must be completely written by now, as this flushes what is there. A missing file fails
// the whole swap.
bool FolderSwap::Adopt(const std::string& path) {
    if (failed_) return false;
    if (!IsSafePath(path)) return Fail("refused the path \"" + path + "\"");
    const fs::path at = staging_ / kFiles / path;
    if (!Sync(at, false)) return Fail(ErrnoText("cannot flush", at));
    puts_.push_back(path);
    return true;
}

// Nothing is deleted until the commit. A refused path has no return value to show it, but makes
// Commit return false.
void FolderSwap::Remove(const std::string& path) {
    if (!IsSafePath(path)) {
        Fail("refused the path \"" + path + "\"");
        return;
    }
    removes_.push_back(path);
}

bool FolderSwap::Commit() {
    if (failed_) return false;
    std::string manifest = std::string(kManifestHeader) + "\n";
    // A file that is put replaces the old one anyway; listed as removed too, a swap finished
    // again after a kill would delete the new file it had already moved in.
    const std::set<std::string> put(puts_.begin(), puts_.end());
    for (const std::string& p : removes_)
        if (!put.contains(p)) manifest += "remove " + p + "\n";
    for (const std::string& p : puts_) manifest += "put " + p + "\n";
    manifest += "end\n";
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(manifest.data());
    if (!WriteFile(staging_ / kManifest, {bytes, manifest.size()}, error)) return Fail(error);
    // The staged names must be on disk before the rename commits them: Complete takes a missing
    // staged file for one already moved, and would skip it.
    SyncTree(staging_);
    const fs::path ready = folder_ / kReady;
    if (::rename(staging_.c_str(), ready.c_str()) != 0)
        return Fail(ErrnoText("cannot commit the swap into", ready));
    committed_ = true;
    // Makes the commit itself durable before Complete touches the old files.
    Sync(folder_, true);
    // Committed: what follows is finished at the next start should it be cut short here.
    std::string report;
    if (!Complete(folder_, ready, report)) {
        error_ = report;
        LogError("Replacing files in " + folder_.string() + " stopped half-way (" + report +
                 "); it is finished at the next start");
        // Still true, because the swap is committed; error() can therefore hold a message after a
        // success.
        return true;
    }
    LogInfo("Swap: " + report);
    return true;
}

// A folder with none of the three names in it gives true and an empty report.
bool FinishFolderSwap(const fs::path& folder, std::string& report) {
    report.clear();
    std::error_code ec;
    fs::remove_all(folder / kDone, ec);
    const fs::path staging = folder / kStaging;
    if (fs::exists(fs::symlink_status(staging, ec))) {
        fs::remove_all(staging, ec);
        report = "dropped an unfinished swap in " + folder.string();
        LogInfo("Swap: " + report);
    }
    const fs::path ready = folder / kReady;
    if (!fs::exists(fs::symlink_status(ready, ec))) return true;
    // On failure the ready folder stays where it is, so the next call tries again.
    if (!Complete(folder, ready, report)) {
        LogError("Swap: " + report);
        return false;
    }
    LogInfo("Swap: " + report);
    return true;
}

}  // namespace engine
