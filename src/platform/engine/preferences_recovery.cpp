// What the store does with a file it can't simply open: moving a damaged one aside, salvaging
// its rows, and reading one it may not write.
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <ctime>
#include <functional>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/preferences_db.h"
#include "platform/engine/preferences_rows.h"

namespace engine {
namespace fs = std::filesystem;
using namespace prefs_detail;

namespace {

// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// A free "<name>.damaged-<time>[-n]" for the store and each companion.
std::optional<fs::path> AsideName(const fs::path& file) {
    const std::string base = file.native() + ".damaged-" + TimeStamp();
    for (int n = 0; n < 1000; ++n) {
        fs::path candidate(n == 0 ? base : base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
    return std::nullopt;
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

struct Connection {
    sqlite3* conn = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(conn); }
};

// A private folder holding a copy of a store and its log, removed with the object. Reading the
// copy replays the log as SQLite would, while the original stays byte for byte as it is.
class TempCopy {
public:
    explicit TempCopy(const fs::path& file) {
        std::string pattern = (fs::temp_directory_path(ec_) / "sideslip-store-XXXXXX").string();
        if (ec_ || ::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        const fs::path copy = folder_ / "preferences.sqlite";
        if (!fs::copy_file(file, copy, ec_)) return;
        if (Exists(WithSuffix(file, "-wal")) &&
            !fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), ec_))
            return;
        file_ = copy;
    }
    ~TempCopy() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
    // Empty when the copy could not be made.
    const fs::path& file() const { return file_; }

private:
    std::error_code ec_;
    fs::path folder_, file_;
};

// Opens a copy read-write (so its log replays), or, when no copy can be made, the file itself
// as it lies, without its log and without ever writing it.
bool OpenForReading(const fs::path& file, const TempCopy& copy, Connection& c) {
    int rc;
    if (!copy.file().empty()) {
        rc = sqlite3_open_v2(copy.file().c_str(), &c.conn,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        rc = sqlite3_open_v2(("file:" + UriPath(file) + "?immutable=1").c_str(), &c.conn,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(c.conn, 1);
    return rc == SQLITE_OK;
}

// The keys of the table in key order from one end, until the end or the first step that fails.
// False when a step failed.
bool ScanKeys(sqlite3* conn, bool descending, const std::function<bool(sqlite3_stmt*)>& take) {
    Stmt s = Prepare(conn, descending ? "SELECT key FROM preferences ORDER BY key DESC"
                                      : "SELECT key FROM preferences ORDER BY key");
    if (!s) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        if (!take(s.get())) return true;
    return rc == SQLITE_DONE;
}

std::string FileTime(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "an unknown time";
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

namespace prefs_detail {

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.native() + suffix);
}

std::optional<fs::path> MoveAside(const fs::path& file) {
    const auto target = AsideName(file);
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

std::optional<fs::path> CopyAside(const fs::path& file) {
    const auto target = AsideName(file);
    if (!target) return std::nullopt;
    std::error_code ec;
    if (!fs::copy_file(file, *target, ec)) return std::nullopt;
    if (Exists(WithSuffix(file, "-wal")) &&
        !fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(*target, "-wal"), ec))
        return std::nullopt;
    return target;
}

}  // namespace prefs_detail

bool Preferences::Db::ReadCopy(const fs::path& file, Cache& cache, std::string& reason) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        reason = "no file to read";
        return false;
    }
    auto readFrom = [&](const TempCopy& copy) {
        Connection c;
        std::string check;
        if (!OpenForReading(file, copy, c) ||
            QueryText(c.conn, "PRAGMA quick_check", check) != SQLITE_OK || check != "ok") {
            reason = c.conn ? sqlite3_errmsg(c.conn) : "cannot open it";
            if (check != "ok" && !check.empty()) reason = "it does not read as a sound store";
            return false;
        }
        Cache read;
        const int rc = LoadRows(c.conn, file, [&](std::string key, Value value) {
            read.insert_or_assign(std::move(key), std::move(value));
        });
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(c.conn);
            return false;
        }
        cache = std::move(read);
        return true;
    };
    // A copy taken while another copy of the game commits can be torn; the file as it lies
    // (without the commits still in its log) is the fallback.
    const TempCopy copy(file);
    if (readFrom(copy)) return true;
    return !copy.file().empty() && readFrom(TempCopy(fs::path()));
}

Salvage Preferences::Db::SalvageFrom(const fs::path& damaged, const fs::path& backup,
                                     Cache& cache) {
    Salvage result;
    const TempCopy copy(damaged);
    Connection c;
    if (OpenForReading(damaged, copy, c)) {
        // Keys first, from both ends, so one unreadable page loses only what it holds.
        std::vector<std::string> keys;
        std::unordered_set<std::string> seen;
        auto take = [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                ++result.unreadable;  // a row whose key itself is garbage
                return true;
            }
            std::string key(ColumnText(s, 0));
            if (!seen.insert(key).second) return false;  // met the forward scan
            keys.push_back(std::move(key));
            return true;
        };
        if (!ScanKeys(c.conn, false, take)) ScanKeys(c.conn, true, take);
        Stmt one = Prepare(c.conn, "SELECT key, type, value FROM preferences WHERE key = ?");
        for (const std::string& key : keys) {
            std::string why;
            std::optional<Value> value;
            if (one) {
                sqlite3_bind_text(one.get(), 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                if (sqlite3_step(one.get()) == SQLITE_ROW) value = RowValue(one.get(), why);
                sqlite3_reset(one.get());
            }
            if (value) {
                cache.insert_or_assign(key, std::move(*value));
            } else {
                ++result.unreadable;
            }
        }
        std::string count;
        std::size_t rows = 0;
        if (QueryText(c.conn, "SELECT count(*) FROM preferences", count) == SQLITE_OK &&
            std::from_chars(count.data(), count.data() + count.size(), rows).ec == std::errc())
            result.rows = rows;
    }
    // Rows were lost, or may have been: the last backup knows them as they were then.
    const bool complete = result.unreadable == 0 && result.rows && *result.rows == cache.size();
    std::error_code ec;
    if (complete || !fs::is_regular_file(backup, ec)) return result;
    const TempCopy backupCopy(backup);
    Connection b;
    std::string check;
    if (!OpenForReading(backup, backupCopy, b) ||
        QueryText(b.conn, "PRAGMA quick_check", check) != SQLITE_OK || check != "ok")
        return result;
    LoadRows(b.conn, backup, [&](std::string key, Value value) {
        if (cache.emplace(std::move(key), std::move(value)).second) ++result.fromBackup;
    });
    result.backupTime = FileTime(backup);
    return result;
}

}  // namespace engine
