#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// How hard a returned Set call is protected.
enum class PreferencesDurability {
    // Each Set is a committed WAL transaction written to the OS before the call returns: it
    // survives the game being killed at any moment, but the last few values may be lost if the
    // device loses power. No fsync per Set, so a burst of writes in one frame stays cheap.
    ProcessCrash,
    // Each Set also waits for the WAL to reach the storage medium (fsync): survives power loss
    // too, at the price of a flush per Set.
    PowerLoss,
};

// Whether the changes of this run reach the file, for the game to tell the player.
enum class PreferencesState {
    Saving,          // every Set is committed to the file
    MemoryOnly,      // a store without a file, as asked for
    InUseElsewhere,  // another copy of the game has the file open: its values are read, changes
                     // of this copy are not saved
    ReadOnly,        // the file or its folder can't be written: values read, changes not saved
    Unavailable,     // the file can't be used at all: changes are not saved
    DiskFull,        // saving failed for lack of space: unsaved values are kept and retried
    WriteFailing,    // saving failed otherwise (an I/O error): kept and retried the same way
};

// The game's key-value store: a flat map from a case-sensitive key to a 32-bit int, a 32-bit
// float or a string, kept in an SQLite file. All values are read into memory when the store
// opens, so reads never touch the file; every Set is committed before it returns.
//
// Nothing is lost without a word. A damaged file is moved aside (never deleted) and every value
// that can still be read from it, or from the backup made at the last close, goes into a fresh
// store; a write-ahead log that would not replay in full is copied aside before anything
// overwrites it. A Set that fails (a full disk) keeps its value in memory and is retried with
// every later change, on RetryUnsaved and at close. A file that can't be written (read-only, or
// another copy of the game holding its lock) is still read, its log included, and the run goes
// on unsaved; when the folder can't be used at all the store keeps its values in memory only,
// so the game still runs. Each of these says what happened in one log line.
//
// One store per file: the file stays locked while the store is open, so a second store opened on
// it (another copy of the game) runs with unsaved values instead of interleaving writes.
// Main thread only.
class Preferences {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // A store that lives in memory only (nothing is saved).
    Preferences();
    // Opens (or creates) the store file, creating its parent folders.
    explicit Preferences(const std::filesystem::path& file,
                         PreferencesDurability durability = PreferencesDurability::ProcessCrash);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    Preferences(Preferences&&) noexcept;
    Preferences& operator=(Preferences&&) noexcept;

    // An absent key, or one that holds a value of another type, reads as `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    // Writing a key replaces whatever it held before, whatever its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The value a key holds with its type, or nothing when the key is absent.
    std::optional<Value> GetValue(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t Size() const;
    // Every key with its value, sorted by key: the store as it stands, for a copy elsewhere.
    std::vector<std::pair<std::string, Value>> Entries() const;

    // False when the store runs in memory only (asked for, or the file could not be used).
    bool IsPersistent() const;
    PreferencesState State() const;
    // Changes kept in memory because saving them failed (none while saving works).
    std::size_t UnsavedCount() const;
    // Tries again to save the changes kept in memory; true when none are left.
    bool RetryUnsaved();
    // The file the store was opened on; empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Cache = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void Open(PreferencesDurability durability);
    // Saves what is still unsaved (saying what is lost if it can't be) and lets the file go.
    void Close();

    std::filesystem::path file_;
    Cache cache_;
    PreferencesState state_ = PreferencesState::MemoryOnly;  // while there is no connection
    // The SQLite side: connection, prepared statements, pending-resync state.
    struct Db;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
