#pragma once

// Inside the preferences store (preferences*.cpp only): running SQL on a store's connection and
// reading its rows as values. The SQLite types are only named here.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/preferences_db.h"

namespace engine::prefs_detail {

// The type column: which alternative of Preferences::Value a row holds. Floats are stored as REAL
// (a double holds every float exactly); SQLite has no NaN and stores it as NULL, so a NULL float
// reads back as NaN.
inline constexpr int kTypeInt = 0;
inline constexpr int kTypeFloat = 1;
inline constexpr int kTypeString = 2;

Stmt Prepare(sqlite3* conn, const char* sql);
int Exec(sqlite3* conn, const char* sql);
// Runs a statement that returns one row with one column and hands back that column as text.
int QueryText(sqlite3* conn, const char* sql, std::string& out);
// A key or string value as stored in a TEXT column (may hold any bytes, NUL included).
std::string_view ColumnText(sqlite3_stmt* s, int col);
// The value of one row (columns key, type, value), or nothing with why the row can't be one.
std::optional<Preferences::Value> RowValue(sqlite3_stmt* s, std::string& why);
bool HasExpectedColumns(sqlite3* conn);
// Hands every row of the table to `take`; rows that can't be values are skipped (and left in
// the file) with a warning naming `file`. Returns the SQLite result code.
int LoadRows(sqlite3* conn, const std::filesystem::path& file,
             const std::function<void(std::string key, Preferences::Value value)>& take);

}  // namespace engine::prefs_detail
