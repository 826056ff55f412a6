/*
 * Gives the process an exclusive flock on a save folder, held for as long as at least one SaveLock
 * refers to it. Acquire takes the lock or joins one the process already has; Release, also run by
 * the destructor, gives up one share. The descriptor belongs to the shared table, while each
 * object keeps only the key to its entry.
 */
#include "map/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

namespace Zembla {
namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

// The folders this process has locked. A flock belongs to an open file description, so a second
// open of the same folder would wait for the first: nesting goes through this table instead.
std::map<std::pair<unsigned long long, unsigned long long>, Held>& Table() {
    static std::map<std::pair<unsigned long long, unsigned long long>, Held> table;
    return table;
}

constexpr auto kPoll = std::chrono::milliseconds(5);

}  // namespace

SaveLock SaveLock::Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    SaveLock lock;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        lock.problem_ = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return lock;
    }
    // Device and inode identify the folder itself, so two paths to it share one entry.
    const std::pair<unsigned long long, unsigned long long> key{st.st_dev, st.st_ino};
    auto& table = Table();
    if (auto it = table.find(key); it != table.end()) {
        ::close(fd);
        ++it->second.count;
        lock.outcome_ = Outcome::Held;
        lock.key_ = key;
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Non-blocking, so the wait can be bounded. The deadline is checked after a failed try: a
        // wait of zero still tries once, and 12 ms tries at about 0, 5, 10 and 15 ms.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK) {
            lock.problem_ =
                "cannot lock the folder " + folder.string() + ": " + std::strerror(error);
            ::close(fd);
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.outcome_ = Outcome::Busy;
            lock.problem_ = "another program is writing the map saves in " + folder.string();
            ::close(fd);
            return lock;
        }
        std::this_thread::sleep_for(kPoll);
    }
    // From here the table owns `fd`, and Release closes it.
    table[key] = Held{fd, 1};
    lock.outcome_ = Outcome::Held;
    lock.key_ = key;
    return lock;
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : outcome_(other.outcome_), problem_(std::move(other.problem_)), key_(other.key_) {
    // The share moves without changing the count, so the source must lose its key or it would be
    // released twice.
    other.key_.reset();
    other.outcome_ = Outcome::Unsupported;
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    // Without this test, self-assignment would release the lock it is meant to keep.
    if (this != &other) {
        Release();
        outcome_ = other.outcome_;
        problem_ = std::move(other.problem_);
        key_ = other.key_;
        other.key_.reset();
        other.outcome_ = Outcome::Unsupported;
    }
    return *this;
}

SaveLock::~SaveLock() {
    Release();
}

void SaveLock::Release() {
    if (!key_) return;
    auto& table = Table();
    // The count drops as part of the condition: with two holders, the first release leaves 1 and
    // the folder stays locked.
    if (auto it = table.find(*key_); it != table.end() && --it->second.count == 0) {
        // Closing the last descriptor of the lock lets it go.
        ::close(it->second.fd);
        table.erase(it);
    }
    key_.reset();
}

}  // namespace Zembla
