/*
 * Reads, replaces and tidies up save files through POSIX calls, reporting failures as a result
 * value plus a readable message. A write is meant to go through the steps in order: the link chain
 * is resolved to its real end, that target is checked for write permission, and the bytes then go
 * to a hidden temporary file that is renamed over it. Renaming onto an unresolved link would
 * replace the link itself. The temporary name pattern is shared knowledge: the writer builds it
 * and the cleanup recognises it, so the two must change together.
 */
#include "map/save_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "map/save_system.h"
#include "platform/engine/log.h"

namespace Zembla::save_files {
namespace {

namespace fs = std::filesystem;

// Without the lock, a temporary file older than this belongs to no save still being written: a
// save takes milliseconds from mkstemp to rename.
constexpr auto kStaleTempAge = std::chrono::minutes(1);
// More links than this in a row is a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

// Only the first letter changes, so "Permission denied" reads naturally after a colon. The cast
// matters because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The default argument reads errno at the moment of the call, so call this straight after the
// failing function, or pass a saved value if anything ran in between.
std::string ErrnoText(const char* what, const fs::path& path, int error = errno) {
    return std::string(what) + " " + path.string() + ": " + Lower(std::strerror(error));
}

// What a file that is no regular file is, in words.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string NotAFile(const fs::path& path, mode_t mode) {
    return path.string() + " is " + KindOf(mode) + ", not a map save";
}

}  // namespace

// `out` is meaningful only when the result is None: early refusals leave it as it was, and a
// failed read leaves it partly filled.
ReadProblem ReadAll(const fs::path& path, std::uintmax_t maxBytes, std::vector<uint8_t>& out,
                    std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = ErrnoText("cannot open", path);
        return errno == ENOENT ? ReadProblem::Missing : ReadProblem::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotAFile(path, st.st_mode);
        return ReadProblem::NotAFile;
    }
    // O_NONBLOCK: should the file have turned into a pipe since the check, opening it must not
    // wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the message may itself change errno and the result below
        // depends on it.
        const int why = errno;
        error = ErrnoText("cannot read", path, why);
        return why == EACCES || why == EPERM ? ReadProblem::PermissionDenied : ReadProblem::Failed;
    }
    // Closes the descriptor on every return below, so no path needs its own close.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Checks again on the open descriptor: the path may have come to name something else since the
    // first check, but the descriptor can't change what it refers to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = NotAFile(path, st.st_mode);
        return ReadProblem::NotAFile;
    }
    // Tested before the resize, so an oversized file never costs its size in memory. A file of
    // exactly `maxBytes` is accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = path.string() + " is " + std::to_string(st.st_size) +
                " bytes, far more than a map save can be";
        return ReadProblem::TooLarge;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // A read may return fewer bytes than asked for, so it goes on from `done`. Bytes appended
    // after the size was taken are not read.
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoText("cannot read", path);
            return ReadProblem::Failed;
        }
        if (n == 0) break;  // shrank while being read
        done += static_cast<size_t>(n);
    }
    // Drops the unread tail: a file of 100 bytes that ends after 60 gives 60 bytes, not 40 zeros
    // at the end.
    out.resize(done);
    return ReadProblem::None;
}

bool ResolveTarget(const fs::path& path, fs::path& target, std::string& error) {
    fs::path current = path;
    // One look more than the hop limit: a chain of 40 links is followed 40 times and its end is
    // found on the 41st look, while a longer one is reported as a loop.
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                target = current;  // a new save, or a link to one not written yet
                return true;
            }
            error = ErrnoText("cannot look at", current);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        std::error_code ec;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec) {
            error = "cannot follow the link " + current.string() + ": " + ec.message();
            return false;
        }
        // A relative link counts from the folder that holds it, not the working directory:
        // /saves/a.map pointing to ../b.map becomes /saves/../b.map. The dots stay for the kernel
        // to resolve, since a folder on the way may itself be a link.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    error = path.string() + " is a loop of symbolic links";
    return false;
}

bool CheckWritable(const fs::path& target, std::string& error) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return true;  // missing: it will be created
    if (!S_ISREG(st.st_mode)) {
        error = NotAFile(target, st.st_mode);
        return false;
    }
    // The mode bits are tested separately because access succeeds for root even on a file of mode
    // 0444. With no write bit set for anyone, the save is refused for every user.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
        error = target.string() + " is read-only (permission denied)";
        return false;
    }
    return true;
}

bool WriteAtomically(const fs::path& target, const std::vector<uint8_t>& bytes,
                     std::string& error) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, mkstemp fails and reports
    // it.
    fs::create_directories(folder, ec);
    // For a.map this gives something like .a.map.Ab12Cd, as mkstemp overwrites the six X in place.
    // It must be in the target's folder, since rename can't cross file systems.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = ErrnoText("cannot create a temporary file for", target);
        return false;
    }
    // The message is built before close and unlink, which could change errno. As this closes `fd`,
    // it must not be used once the descriptor has been closed.
    auto fail = [&](const char* what) {
        error = ErrnoText(what, temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // Keep the permissions an existing save had (mkstemp makes the file owner-only), and its
    // owner when root edits a player's save, so the player's game can still replace it.
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;
    // The mask keeps the permission bits and strips the file type from st_mode. A new save gets
    // 0644 whatever the umask, which fchmod ignores.
    if (::fchmod(fd, existed ? (st.st_mode & 07777) : 0644) != 0)
        return fail("cannot set the permissions of");
    if (existed && ::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        return fail("cannot set the owner of");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    // Must come before the rename, or a power cut could leave the save's name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        error = ErrnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    // Replaces the target in one step: another program opening it sees the whole old save or the
    // whole new one.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot replace", target);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; flush that too so it survives a power cut.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is ignored here, because the new save is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool IsTempName(std::string_view name, std::string_view extension) {
    constexpr size_t kRandom = 6;
    const std::string tail = std::string(extension) + ".";
    // Room for the dot, at least one character of name, the extension with its dot and six random
    // characters: for .map that is 13, exactly the length of .a.map.Ab12Cd.
    if (name.size() < 1 + tail.size() + kRandom + 1 || name.front() != '.') return false;
    const std::string_view head = name.substr(0, name.size() - kRandom);
    if (!head.ends_with(tail)) return false;
    for (char c : name.substr(name.size() - kRandom))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

void RemoveTempFiles(const fs::path& folder, bool lockHeld, std::string_view extension) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    // A folder that can't be opened or read further ends the loop quietly. Entries use their own
    // error code, so one bad file doesn't stop the scan.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code e;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!IsTempName(entry.path().filename().string(), extension) || !entry.is_regular_file(e) ||
            entry.is_symlink(e))
            continue;
        if (!lockHeld) {
            const auto written = entry.last_write_time(e);
            // A file whose time can't be read is kept, as is one dated in the future, whose age
            // comes out negative.
            if (e || now - written < kStaleTempAge) continue;
        }
        if (fs::remove(entry.path(), e)) ++removed;
    }
    if (removed > 0)
        engine::LogInfo(
            "Removed " + std::to_string(removed) + " temporary " +
            (extension == SaveSystem::extension ? std::string("map") : std::string(extension)) +
            " file(s) left by interrupted saves in " + folder.string());
}

}  // namespace Zembla::save_files
