#include "platform/engine/preferences.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Bump when the table layout changes; a file with another version is moved aside.
constexpr int kSchemaVersion = 1;

// The type column: which alternative of Preferences::Value a row holds. Floats are stored as REAL
// (a double holds every float exactly); SQLite has no NaN and stores it as NULL, so a NULL float
// reads back as NaN.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr const char* kCreateSchema =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A key or string value as stored in a TEXT column (may hold any bytes, NUL included).
std::string_view ColumnText(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
                : std::string_view();
}

// SQLite's integrity report spans lines; a log line must not.
std::string OneLine(std::string text) {
    constexpr std::size_t kMax = 200;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A file name as the path part of an SQLite URI.
std::string UriPath(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    std::string out;
    for (const unsigned char c : absolute.native()) {
        if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return out;
}

bool SameValue(const Preferences::Value& a, const Preferences::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // Bitwise, so that 0.0 replaces -0.0 and a NaN is not rewritten on every frame.
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Reads the value of one row (columns key, type, value), or says why the row can't be one.
std::optional<Preferences::Value> RowValue(sqlite3_stmt* s, std::string& why) {
    const int type = sqlite3_column_int(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
        why = "key is not text";
    } else if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
        why = "type is not a number";
    } else if (type == kTypeInt) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (storage == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
        why = "int value is not a 32-bit integer";
    } else if (type == kTypeFloat) {
        if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        const double v = sqlite3_column_double(s, 2);
        if ((storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) &&
            !(std::isfinite(v) && std::fabs(v) > FLT_MAX))
            return static_cast<float>(v);
        why = "float value is not a 32-bit float";
    } else if (type == kTypeString) {
        if (storage == SQLITE_TEXT) return std::string(ColumnText(s, 2));
        why = "string value is not text";
    } else {
        why = "unknown type " + std::to_string(type);
    }
    return std::nullopt;
}

// Why an open attempt gave up.
struct OpenFailure {
    bool damaged = false;  // the content is bad: move the file aside and start over
    std::string reason;
    bool keepValues = false;  // the values were read and can be used for this run
};

}  // namespace

struct Preferences::Db {
    sqlite3* conn = nullptr;
    Stmt upsert;
    Stmt erase;
    Stmt eraseAll;
    // Keys whose row in the file may differ from the cache because a write failed (disk full,
    // I/O error); they are written again with the next change so no value is lost for good.
    std::unordered_set<std::string, StringHash, std::equal_to<>> pending;
    bool wipePending = false;
    bool failing = false;

    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        sqlite3_close(conn);
    }

    std::string Error() const { return sqlite3_errmsg(conn); }
    OpenFailure Failed(int rc, std::string reason = {}) const {
        return {IsDamageCode(rc), reason.empty() ? Error() : reason + ": " + Error()};
    }

    Stmt Prepare(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            return nullptr;
        return Stmt(s);
    }

    int Exec(const char* sql) const { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr); }

    // Runs a statement that returns one row with one column and hands back that column as text.
    int QueryText(const char* sql, std::string& out) const {
        Stmt s = Prepare(sql);
        if (!s) return sqlite3_extended_errcode(conn);
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) out = ColumnText(s.get(), 0);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Opens the file, checks it is a sound store of ours, switches it to WAL and loads every
    // value into `cache`.
    //
    // A snapshot open only reads the file as it lies on disk, without locks and without its WAL:
    // the fallback when the file cannot be opened for writing (a read-only folder, another copy
    // of the game holding the lock). What it reads can never count as damage, since a copy that
    // holds the lock may be writing the file at that moment.
    std::optional<OpenFailure> Open(const fs::path& file, PreferencesDurability durability,
                                    Cache& cache, bool snapshot = false) {
        if (snapshot) {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) return OpenFailure{false, "no file to read"};
            auto failure = OpenImmutable(file, cache);
            if (failure) failure->damaged = false;
            return failure;
        }
        int rc = sqlite3_open_v2(file.c_str(), &conn,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK && sqlite3_db_readonly(conn, "main") == 1) {
            sqlite3_close(conn);
            conn = nullptr;
            return OpenImmutable(file, cache);
        }
        return CheckAndLoad(rc, file, durability, cache);
    }

    // Reads a file SQLite may not write: it can't build the WAL index, so the file is read as it
    // lies.
    std::optional<OpenFailure> OpenImmutable(const fs::path& file, Cache& cache) {
        const int rc =
            sqlite3_open_v2(("file:" + UriPath(file) + "?immutable=1").c_str(), &conn,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        return CheckAndLoad(rc, file, PreferencesDurability::ProcessCrash, cache, true);
    }

    std::optional<OpenFailure> CheckAndLoad(int rc, const fs::path& file,
                                            PreferencesDurability durability, Cache& cache,
                                            bool readOnly = false) {
        if (rc != SQLITE_OK) return OpenFailure{false, conn ? Error() : sqlite3_errstr(rc)};
        sqlite3_extended_result_codes(conn, 1);
        // Until the file is known to be sound, closing must not checkpoint a WAL into it: a
        // damaged store is moved aside byte for byte.
        sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The game is the file's only user. Holding the lock for the whole run saves the lock
        // calls of every commit and keeps the WAL index in memory (no -shm file); a second
        // opener gets SQLITE_BUSY below and runs unsaved rather than interleaving writes.
        if ((rc = Exec("PRAGMA locking_mode = EXCLUSIVE")) != SQLITE_OK) return Failed(rc);

        std::string check;
        if ((rc = QueryText("PRAGMA quick_check", check)) != SQLITE_OK) return Failed(rc);
        if (check != "ok") return OpenFailure{true, "integrity check failed: " + OneLine(check)};

        std::string version;
        std::string objects;
        if ((rc = QueryText("PRAGMA user_version", version)) != SQLITE_OK ||
            (rc = QueryText("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
            return Failed(rc);
        const bool fresh = version == "0" && objects == "0";
        if (!fresh && version != std::to_string(kSchemaVersion))
            return OpenFailure{true, "schema version " + version + " instead of " +
                                         std::to_string(kSchemaVersion)};
        if (!fresh && !HasExpectedColumns())
            return OpenFailure{true, "no preferences table of the expected layout"};

        if (readOnly) {
            // Nothing can be saved, but the game still gets what the file holds.
            const bool loaded = fresh || !LoadAll(file, cache);
            return OpenFailure{false, "the file is read-only", loaded};
        }

        // Each Set commits one page to the WAL: small pages keep that write small (the rows are
        // a key and a number or a short string). Only takes effect on a new file.
        if (fresh && (rc = Exec("PRAGMA page_size = 1024")) != SQLITE_OK) return Failed(rc);
        std::string mode;
        rc = QueryText("PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK) return Failed(rc, "cannot switch to WAL");
        if (mode != "wal") return OpenFailure{false, "cannot switch to WAL (" + mode + ")"};
        // NORMAL: a WAL commit is a write() that outlives the process; FULL adds an fsync.
        const bool full = durability == PreferencesDurability::PowerLoss;
        if ((rc = Exec(full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL")) !=
            SQLITE_OK)
            return Failed(rc);
        if (fresh) {
            rc = Exec("BEGIN IMMEDIATE");
            if (rc == SQLITE_OK) rc = Exec(kCreateSchema);
            if (rc == SQLITE_OK) rc = Exec("COMMIT");
            if (rc != SQLITE_OK) {
                OpenFailure failure = Failed(rc, "cannot create the table");
                Exec("ROLLBACK");
                return failure;
            }
        }

        upsert = Prepare("INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?, ?, ?)");
        erase = Prepare("DELETE FROM preferences WHERE key = ?");
        eraseAll = Prepare("DELETE FROM preferences");
        if (!upsert || !erase || !eraseAll) return Failed(sqlite3_extended_errcode(conn));
        if (auto failure = LoadAll(file, cache)) return failure;

        sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }

    bool HasExpectedColumns() const {
        Stmt s = Prepare("SELECT name FROM pragma_table_info('preferences') ORDER BY cid");
        if (!s) return false;
        static constexpr std::array<std::string_view, 3> kColumns = {"key", "type", "value"};
        std::size_t n = 0;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            if (n >= kColumns.size() || ColumnText(s.get(), 0) != kColumns[n]) return false;
            ++n;
        }
        return n == kColumns.size();
    }

    // Rows that can't be a value are skipped (and left in the file) with a warning.
    std::optional<OpenFailure> LoadAll(const fs::path& file, Cache& cache) const {
        Stmt s = Prepare("SELECT key, type, value FROM preferences");
        if (!s) return Failed(sqlite3_extended_errcode(conn));
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            std::string why;
            auto value = RowValue(s.get(), why);
            std::string key(ColumnText(s.get(), 0));
            if (!value) {
                LogWarning("Preferences: skipped key '" + key + "' in " + Quoted(file) + ": " +
                           why);
                continue;
            }
            cache.insert_or_assign(std::move(key), std::move(*value));
        }
        if (rc != SQLITE_DONE) return Failed(rc);
        return std::nullopt;
    }

    static bool Run(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    bool WriteRow(std::string_view key, const Value& value) const {
        sqlite3_stmt* s = upsert.get();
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

    bool EraseRow(std::string_view key) const {
        sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(erase.get());
    }

    // Brings the file in line with the cache for every pending key. A single pending key is one
    // autocommit statement (the common case: one Set, one transaction); more go in one
    // transaction so that a retry after a failure is all-or-nothing.
    bool Flush(const Cache& cache) {
        const bool batch = wipePending || pending.size() > 1;
        if (batch && Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
        bool ok = !wipePending || Run(eraseAll.get());
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const auto found = cache.find(*it);
            ok = found != cache.end() ? WriteRow(*it, found->second) : EraseRow(*it);
        }
        if (batch) {
            if (ok) ok = Exec("COMMIT") == SQLITE_OK;
            if (!ok) Exec("ROLLBACK");
        }
        if (ok) {
            pending.clear();
            wipePending = false;
        }
        return ok;
    }

    // Saves the pending change(s); `key` names the change for the log (none: all keys).
    void Save(const Cache& cache, const fs::path& file, std::optional<std::string_view> key) {
        if (Flush(cache)) {
            if (failing) LogInfo("Preferences: saving to " + Quoted(file) + " works again");
            failing = false;
            return;
        }
        // Logged once per run of failures: a full disk would otherwise log on every Set.
        if (!failing) {
            const std::string what = key ? "the change to '" + std::string(*key) + "'"
                                         : std::string("the removal of all keys");
            LogError("Preferences: could not save " + what + " to " + Quoted(file) + " (" +
                     Error() + "); it is kept and saved again with the next change");
        }
        failing = true;
    }
};

namespace {

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.native() + suffix);
}

// Renames the store and its companions to "<name>.damaged-<time>" (plus the companion suffix, so
// the set can still be opened together), never over an existing file. Returns the new name.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const std::string base = file.native() + ".damaged-" + TimeStamp();
    std::optional<fs::path> target;
    for (int n = 0; n < 1000 && !target; ++n) {
        fs::path candidate(n == 0 ? base : base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) target = std::move(candidate);
    }
    if (!target) return std::nullopt;
    std::error_code ec;
    fs::rename(file, *target, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(*target, suffix), ec);
        // A WAL left behind would be mixed up with the fresh store: don't open one there.
        if (ec) return std::nullopt;
    }
    return target;
}

}  // namespace

Preferences::Preferences() = default;
Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

Preferences::Preferences(const fs::path& file, PreferencesDurability durability) : file_(file) {
    const std::string unsaved = "; running with unsaved preferences";
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError("Preferences: cannot create the folder " + Quoted(file.parent_path()) + " (" +
                 ec.message() + ")" + unsaved);
        return;
    }
    auto attempt = [&](bool snapshot = false) -> std::optional<OpenFailure> {
        auto db = std::make_unique<Db>();
        Cache cache;
        auto failure = db->Open(file, durability, cache, snapshot);
        if (!failure || failure->keepValues) cache_ = std::move(cache);
        if (!failure) db_ = std::move(db);
        return failure;
    };

    auto failure = attempt();
    if (failure && failure->damaged) {
        const auto moved = MoveAside(file);
        if (!moved) {
            LogError("Preferences file " + Quoted(file) + " is damaged (" + failure->reason +
                     ") and could not be moved aside" + unsaved);
            return;
        }
        LogError("Preferences file " + Quoted(file) + " is damaged (" + failure->reason +
                 "); moved aside to " + Quoted(*moved) + ", starting with empty preferences");
        failure = attempt();
    }
    if (failure && !failure->keepValues) {
        // Not writable, but maybe readable: the player keeps their cash and cars for this run.
        const std::string reason = failure->reason;
        failure = attempt(true);
        if (failure) failure->reason = reason;
    }
    if (failure && failure->keepValues) {
        LogError("Preferences: cannot write " + Quoted(file) + " (" + failure->reason +
                 "); playing with its " + std::to_string(cache_.size()) +
                 " stored values, changes will not be saved");
        return;
    }
    if (failure) {
        LogError("Preferences: cannot use " + Quoted(file) + " (" + failure->reason + ")" +
                 unsaved);
        return;
    }
    LogInfo("Preferences: loaded " + std::to_string(cache_.size()) + " values from " +
            Quoted(file));
}

const Preferences::Value* Preferences::Find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

int Preferences::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float Preferences::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

std::optional<Preferences::Value> Preferences::GetValue(std::string_view key) const {
    const Value* v = Find(key);
    return v ? std::optional<Value>(*v) : std::nullopt;
}

bool Preferences::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::size_t Preferences::Size() const {
    return cache_.size();
}

bool Preferences::IsPersistent() const {
    return db_ != nullptr;
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, std::int32_t{value});
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        // The game rewrites some keys with an unchanged value on a timer: skip the commit.
        if (SameValue(it->second, value) && !(db_ && db_->failing)) return;
        it->second = std::move(value);
    } else {
        it = cache_.emplace(std::string(key), std::move(value)).first;
    }
    if (!db_) return;
    db_->pending.insert(it->first);
    db_->Save(cache_, file_, it->first);
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end() && !(db_ && db_->failing)) return;
    std::string name(key);
    if (it != cache_.end()) cache_.erase(it);
    if (!db_) return;
    db_->pending.insert(name);
    db_->Save(cache_, file_, name);
}

void Preferences::DeleteAll() {
    cache_.clear();
    if (!db_) return;
    db_->pending.clear();
    db_->wipePending = true;
    db_->Save(cache_, file_, std::nullopt);
}

}  // namespace engine
