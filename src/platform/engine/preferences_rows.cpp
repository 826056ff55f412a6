/*
 * Runs SQL on a SQLite connection and turns preference rows into typed values. A row goes from a
 * statement made by Prepare to RowValue, which accepts it or gives a reason, and LoadRows then
 * passes it to the callback or logs a warning. Failures come back as SQLite result codes, an empty
 * statement or an empty optional.
 */
#include "platform/engine/preferences_rows.h"

#include <sqlite3.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/engine/log.h"

namespace engine::prefs_detail {

Stmt Prepare(sqlite3* conn, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        return nullptr;
    return Stmt(s);
}

int Exec(sqlite3* conn, const char* sql) {
    return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr);
}

int QueryText(sqlite3* conn, const char* sql, std::string& out) {
    Stmt s = Prepare(conn, sql);
    // Prepare drops its result code, so the error is read back from the connection before another
    // call can replace it.
    if (!s) return sqlite3_extended_errcode(conn);
    const int rc = sqlite3_step(s.get());
    // Assigning copies the text out of memory that SQLite owns. With no row, out keeps its old
    // content and the result is still SQLITE_OK.
    if (rc == SQLITE_ROW) out = ColumnText(s.get(), 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string_view ColumnText(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    // The length is asked for after the text, because fetching the text may convert the column and
    // change its byte count.
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
                : std::string_view();
}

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
        // This must come before the read below, which would turn NULL into 0.0.
        if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        const double v = sqlite3_column_double(s, 2);
        // Infinity passes, but a finite 1e39 is refused because it exceeds FLT_MAX, about 3.4e38,
        // and the cast would be undefined.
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

bool HasExpectedColumns(sqlite3* conn) {
    Stmt s = Prepare(conn, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid");
    if (!s) return false;
    static constexpr std::array<std::string_view, 3> kColumns = {"key", "type", "value"};
    std::size_t n = 0;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        if (n >= kColumns.size() || ColumnText(s.get(), 0) != kColumns[n]) return false;
        ++n;
    }
    // A missing table yields no rows, so n stays 0 and the check fails.
    return n == kColumns.size();
}

int LoadRows(sqlite3* conn, const std::filesystem::path& file,
             const std::function<void(std::string key, Preferences::Value value)>& take) {
    Stmt s = Prepare(conn, "SELECT key, type, value FROM preferences");
    if (!s) return sqlite3_extended_errcode(conn);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::string why;
        auto value = RowValue(s.get(), why);
        // Copied because the next step invalidates the view, and read after RowValue so that its
        // key check sees the stored type.
        std::string key(ColumnText(s.get(), 0));
        if (!value) {
            LogWarning("Preferences: skipped key '" + key + "' in " + Quoted(file) + ": " + why);
            continue;
        }
        take(std::move(key), std::move(*value));
    }
    // An error midway is returned, but the rows already handed to take are not withdrawn.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace engine::prefs_detail
