// The store's connection: opening and checking the file, loading it, and saving changes.
#include "platform/engine/preferences_db.h"

#include <sqlite3.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/preferences_rows.h"
#include "platform/engine/preferences_wal.h"

namespace engine {
namespace fs = std::filesystem;
using namespace prefs_detail;

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsReadOnlyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// SQLite's integrity report spans lines; a log line must not.
std::string OneLine(std::string text) {
    constexpr std::size_t kMax = 200;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The bytes of a regular file (a pipe in its place would never end).
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return {};
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

}  // namespace

void StmtDeleter::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

Preferences::Db::~Db() {
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    sqlite3_close(conn);
}

std::string Preferences::Db::Error() const {
    return conn ? sqlite3_errmsg(conn) : "no connection";
}

OpenResult Preferences::Db::Failed(int rc, const std::string& reason) const {
    OpenResult r;
    r.outcome = IsDamageCode(rc)     ? OpenOutcome::Damaged
                : IsBusyCode(rc)     ? OpenOutcome::Busy
                : IsReadOnlyCode(rc) ? OpenOutcome::ReadOnly
                                     : OpenOutcome::Failed;
    r.reason = reason.empty() ? Error() : reason + ": " + Error();
    return r;
}

OpenResult Preferences::Db::Open(const fs::path& file, PreferencesDurability durability,
                                 Cache& cache) {
    const int rc =
        sqlite3_open_v2(file.c_str(), &conn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    // SQLite quietly opens a file it may not write read-only; the store then reads a copy.
    if (sqlite3_db_readonly(conn, "main") == 1)
        return {OpenOutcome::ReadOnly, "the file is read-only"};
    return Check(file, durability, cache);
}

OpenResult Preferences::Db::Check(const fs::path& file, PreferencesDurability durability,
                                  Cache& cache) {
    sqlite3_extended_result_codes(conn, 1);
    // Until the file is known to be sound, closing must not checkpoint a WAL into it: a
    // damaged store is moved aside byte for byte.
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The game is the file's only user. Holding the lock for the whole run saves the lock
    // calls of every commit and keeps the WAL index in memory (no -shm file); a second
    // opener gets SQLITE_BUSY below and runs unsaved rather than interleaving writes.
    int rc;
    if ((rc = Exec(conn, "PRAGMA locking_mode = EXCLUSIVE")) != SQLITE_OK) return Failed(rc);

    std::string check;
    if ((rc = QueryText(conn, "PRAGMA quick_check", check)) != SQLITE_OK) return Failed(rc);
    if (check != "ok") return {OpenOutcome::Damaged, "integrity check failed: " + OneLine(check)};

    std::string version;
    std::string objects;
    if ((rc = QueryText(conn, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryText(conn, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return Failed(rc);
    const bool fresh = version == "0" && objects == "0";
    if (!fresh && version != std::to_string(kSchemaVersion))
        return {OpenOutcome::Foreign,
                "schema version " + version + " instead of " + std::to_string(kSchemaVersion)};
    if (!fresh && !HasExpectedColumns(conn))
        return {OpenOutcome::Foreign, "no preferences table of the expected layout"};

    OpenResult result{OpenOutcome::Opened, {}};
    // The lock is held and nothing has been written: the log is as the last run left it. Frames
    // SQLite will not replay would be overwritten by the first commit, so copy them aside now.
    const fs::path wal = WithSuffix(file, "-wal");
    if (const auto bytes = ReadBytes(wal); !bytes.empty()) {
        const auto walCheck = prefs_wal::CheckWal(bytes);
        if (!walCheck.replaysInFull) {
            result.walProblem = walCheck.why;
            const auto copy = CopyAside(file);
            result.walCopiedTo = copy ? copy->string() : std::string();
        }
    }

    // Each Set commits one page to the WAL: small pages keep that write small (the rows are
    // a key and a number or a short string). Only takes effect on a new file.
    if (fresh && (rc = Exec(conn, "PRAGMA page_size = 1024")) != SQLITE_OK) return Failed(rc);
    std::string mode;
    rc = QueryText(conn, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Failed(rc, "cannot switch to WAL");
    // A folder that refuses the log file leaves the store in its old journal mode.
    if (mode != "wal") return {OpenOutcome::ReadOnly, "cannot switch to WAL (" + mode + ")"};
    // NORMAL: a WAL commit is a write() that outlives the process; FULL adds an fsync.
    const bool power = durability == PreferencesDurability::PowerLoss;
    if ((rc = Exec(conn, power ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL")) !=
        SQLITE_OK)
        return Failed(rc);
    if (fresh) {
        rc = Exec(conn, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = Exec(conn, kCreateSchema);
        if (rc == SQLITE_OK) rc = Exec(conn, "COMMIT");
        if (rc != SQLITE_OK) {
            OpenResult failure = Failed(rc, "cannot create the table");
            Exec(conn, "ROLLBACK");
            return failure;
        }
    }

    upsert =
        Prepare(conn, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?, ?, ?)");
    erase = Prepare(conn, "DELETE FROM preferences WHERE key = ?");
    eraseAll = Prepare(conn, "DELETE FROM preferences");
    if (!upsert || !erase || !eraseAll) return Failed(sqlite3_extended_errcode(conn));
    rc = LoadRows(conn, file, [&](std::string key, Value value) {
        cache.insert_or_assign(std::move(key), std::move(value));
    });
    if (rc != SQLITE_OK) return Failed(rc);

    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

namespace {

bool WriteRow(sqlite3_stmt* s, std::string_view key, const Preferences::Value& value) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(s, 2, kTypeInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kTypeFloat);
        if (!std::isnan(*f)) sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const auto& str = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, kTypeString);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    return Run(s);
}

}  // namespace

bool Preferences::Db::WriteAll(const Cache& cache) {
    if (Exec(conn, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = true;
    for (auto it = cache.begin(); ok && it != cache.end(); ++it)
        ok = WriteRow(upsert.get(), it->first, it->second);
    if (ok) ok = Exec(conn, "COMMIT") == SQLITE_OK;
    if (!ok) Exec(conn, "ROLLBACK");
    return ok;
}

// A single pending key is one autocommit statement (the common case: one Set, one transaction);
// more go in one transaction so that a retry after a failure is all-or-nothing.
bool Preferences::Db::Flush(const Cache& cache) {
    if (pending.empty() && !wipePending) return true;
    const bool batch = wipePending || pending.size() > 1;
    bool ok = !batch || Exec(conn, "BEGIN IMMEDIATE") == SQLITE_OK;
    ok = ok && (!wipePending || Run(eraseAll.get()));
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        const auto found = cache.find(*it);
        if (found != cache.end()) {
            ok = WriteRow(upsert.get(), *it, found->second);
        } else {
            sqlite3_bind_text(erase.get(), 1, it->data(), static_cast<int>(it->size()),
                              SQLITE_STATIC);
            ok = Run(erase.get());
        }
    }
    if (batch && ok) ok = Exec(conn, "COMMIT") == SQLITE_OK;
    if (!ok) {
        // Read before the rollback, which has errors of its own.
        failCode = sqlite3_extended_errcode(conn) & 0xff;
        failMessage = sqlite3_errmsg(conn);
        if (batch) Exec(conn, "ROLLBACK");
        return false;
    }
    pending.clear();
    wipePending = false;
    return true;
}

void Preferences::Db::Save(const Cache& cache, const fs::path& file,
                           std::optional<std::string_view> key) {
    if (Flush(cache)) {
        if (failing)
            LogInfo("Preferences: saving to " + Quoted(file) +
                    " works again; every change kept in memory is saved");
        failing = false;
        full = false;
        return;
    }
    // Said once per run of failures: a full disk would otherwise log on every Set.
    if (!failing) {
        const std::string what = key ? "the change to '" + std::string(*key) + "'"
                                     : std::string("the removal of all keys");
        LogError("Preferences: could not save " + what + " to " + Quoted(file) + " (" +
                 failMessage +
                 "); it is kept in memory and saved with the next change that can be written, "
                 "or when the game closes");
    }
    failing = true;
    full = failCode == SQLITE_FULL;
}

void Preferences::Db::Backup(const fs::path& file) const {
    const fs::path backup = WithSuffix(file, ".backup");
    const fs::path fresh = WithSuffix(file, ".backup-new");
    std::error_code ec;
    fs::remove(fresh, ec);
    Stmt s = Prepare(conn, "VACUUM INTO ?");
    if (!s) return;
    const std::string target = fresh.string();
    sqlite3_bind_text(s.get(), 1, target.c_str(), static_cast<int>(target.size()),
                      SQLITE_TRANSIENT);
    // A backup that can't be made (a full disk) keeps the last one; nothing else depends on it.
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        fs::remove(fresh, ec);
        return;
    }
    fs::rename(fresh, backup, ec);
    if (ec) fs::remove(fresh, ec);
}

}  // namespace engine
