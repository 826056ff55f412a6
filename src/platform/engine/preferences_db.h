#pragma once

// Inside the preferences store (preferences*.cpp only): the SQLite side of engine::Preferences.
// The SQLite types are only named here, never defined, so no header above the engine sees them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/engine/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// How an attempt to open the store file ended.
enum class OpenOutcome {
    Opened,
    Damaged,   // the content is bad: move the file aside and salvage what can be read
    Foreign,   // a database, but not a store of ours (or of a newer version): move it aside
    Busy,      // another copy of the game holds the file
    ReadOnly,  // the file or its folder can't be written
    Failed,    // anything else
};

struct OpenResult {
    OpenResult() = default;
    OpenResult(OpenOutcome o, std::string why) : outcome(o), reason(std::move(why)) {}

    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
    // Set when the store's log would not replay in full: where it and the store were copied,
    // and why (the constructor says so).
    std::string walCopiedTo, walProblem;
};

// What could be read from a damaged store.
struct Salvage {
    std::size_t unreadable = 0;       // rows found that could not be read as a value
    std::optional<std::size_t> rows;  // how many rows the table says it has, when it can say
    std::size_t fromBackup = 0;       // values the last backup gave for rows that were lost
    std::string backupTime;           // when that backup was made
};

struct Preferences::Db {
    sqlite3* conn = nullptr;
    Stmt upsert;
    Stmt erase;
    Stmt eraseAll;
    // Keys whose row in the file may differ from the cache because a write failed (disk full,
    // I/O error); they are written again with every later change, on RetryUnsaved and when the
    // store closes, so no value is lost for as long as the game runs.
    std::unordered_set<std::string, StringHash, std::equal_to<>> pending;
    bool wipePending = false;
    bool failing = false;
    bool full = false;  // the last failure was for lack of space
    int failCode = 0;   // the SQLite result code of the last failed save, and its message
    std::string failMessage;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    std::string Error() const;

    // Opens the file, checks it is a sound store of ours, copies a log that would not replay in
    // full aside (before anything is written), switches to WAL and loads every value into
    // `cache`. Holds the file's lock from then on.
    OpenResult Open(const std::filesystem::path& file, PreferencesDurability durability,
                    Cache& cache);
    // Writes every value of `cache` in one transaction (a fresh store filled by a salvage).
    bool WriteAll(const Cache& cache);
    // Brings the file in line with the cache for every pending key.
    bool Flush(const Cache& cache);
    // Saves the pending change(s); `key` names the change for the log (none: all keys).
    void Save(const Cache& cache, const std::filesystem::path& file,
              std::optional<std::string_view> key);
    // A compact copy of the store beside it ("<file>.backup"), replacing the last one only once
    // complete. Salvage fills rows a damaged store lost from it.
    void Backup(const std::filesystem::path& file) const;

    // Reads the values of a store that this copy may not write (another copy holds it, it is
    // read-only) through a temporary copy of the file and its log, so its last commits are read
    // and the file stays as it is. False with `reason` when nothing could be read.
    static bool ReadCopy(const std::filesystem::path& file, Cache& cache, std::string& reason);
    // Reads every row that can be read from a damaged store (row by row, from both ends of the
    // table, skipping what fails), working on a temporary copy, and fills rows it lost from the
    // store's backup when one is sound.
    static Salvage SalvageFrom(const std::filesystem::path& damaged,
                               const std::filesystem::path& backup, Cache& cache);

private:
    OpenResult Check(const std::filesystem::path& file, PreferencesDurability durability,
                     Cache& cache);
    OpenResult Failed(int rc, const std::string& reason = {}) const;
};

// Helpers the store's files share.
namespace prefs_detail {

inline constexpr int kSchemaVersion = 1;

std::string Quoted(const std::filesystem::path& p);
std::string TimeStamp();
std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix);
// Renames the store and its companions to "<name>.damaged-<time>" (plus the companion suffix,
// so the set can still be opened together), never over an existing file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);
// The same names, but copies: the store stays where it is.
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file);

}  // namespace prefs_detail
}  // namespace engine
