#pragma once

#include <cstdint>
#include <span>
#include <string>

// Whether a store's write-ahead log will replay in full when SQLite opens it. SQLite replays the
// frames up to the last commit whose checksums hold and silently ignores the rest; once the store
// is written again those ignored frames are overwritten, and a clean close deletes the log. A log
// that holds committed frames past a damaged one (a flipped bit, a zeroed header) therefore
// loses later commits without a word unless it is copied aside first: this finds such a log.
namespace engine::prefs_wal {

struct WalCheck {
    bool replaysInFull = true;
    std::string why;  // when not: what is damaged and how much will not replay
};

// Reads the log's bytes as SQLite's recovery does (header magic, page size and checksum; per
// frame the salts and the running checksum) and reports a log in which frames of the current
// generation follow the point where the replay stops. A torn last frame, as a kill leaves it, or
// the stale frames of an older generation are normal and replay as they should. Any bytes give
// an answer; none are trusted.
WalCheck CheckWal(std::span<const std::uint8_t> bytes);

}  // namespace engine::prefs_wal
