#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace Zembla {

// The advisory lock on a folder of map saves. Every writer of a save (the game and the
// sideslip-map tool alike) holds it from reading the save to putting the replacement in place,
// so two read-modify-writes never interleave and lose each other's reveals, and a temporary
// file found while holding it belongs to no save being written. The lock is the folder's own
// flock(2): nothing is added to the folder, and a read-only folder can be locked too. Taken
// again by the same process (a caller's read-modify-write around the save code's own write),
// it nests. Main thread only.
class SaveLock {
public:
    enum class Outcome {
        Held,         // this process holds the lock
        Busy,         // another program kept holding it for the whole wait
        Unsupported,  // the folder cannot be locked here (missing, or a file system without locks)
    };

    // Takes the lock of `folder`, waiting up to `wait` for another holder to let go.
    static SaveLock Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    Outcome outcome() const { return outcome_; }
    bool held() const { return outcome_ == Outcome::Held; }
    // Why the lock is not held, for a message; empty when it is.
    const std::string& problem() const { return problem_; }

private:
    SaveLock() = default;
    void Release();

    Outcome outcome_ = Outcome::Unsupported;
    std::string problem_;
    // The folder's identity in the table of locks this process holds.
    std::optional<std::pair<unsigned long long, unsigned long long>> key_;
};

}  // namespace Zembla
