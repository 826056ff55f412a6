/*
 * Keeps the preferences in a memory cache that answers all reads, and passes each change on to a
 * store when one is open. Opening ends either with a store in `db_` or with `db_` null and
 * whatever values could be read; in the second case the setters still work but change only memory.
 * A change is marked in the store's pending set before it is saved, and what stays marked counts
 * as unsaved. RetryUnsaved tries those again, and Close makes the last attempt.
 */
#include "platform/engine/preferences.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/preferences_db.h"

namespace engine {
namespace fs = std::filesystem;
using namespace prefs_detail;

namespace {

// Types are compared first, so the int 1 and the float 1.0 differ and a key that changes its type
// is written again.
bool SameValue(const Preferences::Value& a, const Preferences::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // Bitwise, so that 0.0 replaces -0.0 and a NaN is not rewritten on every frame.
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

constexpr const char* kUnsaved = "; running with unsaved preferences";

// How a salvage went, for the one line that says it.
std::string SalvageReport(std::size_t kept, const Salvage& s) {
    // Backup values are included in `kept`, so `fromBackup` must not be larger or the unsigned
    // subtraction wraps. With 12 kept, 2 of them from the backup, and 15 rows in the file, 10 came
    // from the file and 5 are lost. Without a row count, or with one no higher than the values
    // read, the unreadable count is used instead.
    const std::size_t fromFile = kept - s.fromBackup;
    const std::size_t lost = s.rows && *s.rows > fromFile ? *s.rows - fromFile : s.unreadable;
    std::string text;
    if (fromFile == 0 && lost == 0 && !s.rows) {
        text = "nothing in it could be read";
    } else {
        text = "kept " + std::to_string(fromFile) + " of its values in a fresh store";
        if (lost > 0) text += ", " + std::to_string(lost) + " could not be read";
        // With no row count the true loss is unknown, so the text says that there may be more.
        if (!s.rows) text += lost > 0 ? " and maybe more" : "; more may have been lost";
    }
    if (s.fromBackup > 0)
        text += "; " + std::to_string(s.fromBackup) + " more came from the backup of " +
                s.backupTime + ", as they were then";
    if (kept == 0) text += ", starting with empty preferences";
    return text;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::~Preferences() {
    Close();
}

// The source is left without a store, so its destructor has nothing to flush, and it reports
// itself as memory only.
Preferences::Preferences(Preferences&& other) noexcept
    : file_(std::move(other.file_)),
      cache_(std::move(other.cache_)),
      state_(other.state_),
      db_(std::move(other.db_)) {
    other.state_ = PreferencesState::MemoryOnly;
}

Preferences& Preferences::operator=(Preferences&& other) noexcept {
    if (this != &other) {
        // Must come first: closing flushes this object's unsaved changes out of `cache_`, which
        // the next lines replace.
        Close();
        file_ = std::move(other.file_);
        cache_ = std::move(other.cache_);
        state_ = other.state_;
        db_ = std::move(other.db_);
        other.state_ = PreferencesState::MemoryOnly;
    }
    return *this;
}

Preferences::Preferences(const fs::path& file, PreferencesDurability durability) : file_(file) {
    // Set ahead so that every early return, here and in Open, leaves the right state. Once a store
    // is open, State() no longer looks at it.
    state_ = PreferencesState::Unavailable;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError("Preferences: cannot create the folder " + Quoted(file.parent_path()) + " (" +
                 ec.message() + ")" + kUnsaved);
        return;
    }
    Open(durability);
}

// Sorts the file into four cases: opened, damaged or foreign (moved aside and started afresh),
// locked by someone else, and otherwise unusable. `db_` is set only when a store is open and ready
// to take changes, so each other way out leaves a run that plays from memory.
void Preferences::Open(PreferencesDurability durability) {
    std::error_code ec;
    // A folder, a pipe or a device in the store's place is left alone: SQLite would fail on
    // one and wait forever on another.
    if (const auto type = fs::status(file_, ec).type();
        type != fs::file_type::regular && type != fs::file_type::not_found) {
        LogError("Preferences: " + Quoted(file_) + " is " +
                 (type == fs::file_type::directory ? "a folder"
                  : type == fs::file_type::fifo    ? "a named pipe"
                  : type == fs::file_type::block || type == fs::file_type::character
                      ? "a device"
                      : "not a file") +
                 ", not a store" + kUnsaved);
        return;
    }
    // Looked up before the store is opened, so it tells how the file was found. A missing file
    // doesn't count as empty.
    const bool wasEmpty = fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0;
    auto db = std::make_unique<Db>();
    // Filled apart from `cache_`, which takes it over only if the store opens properly.
    Cache cache;
    OpenResult opened = db->Open(file_, durability, cache);

    if (opened.outcome == OpenOutcome::Damaged || opened.outcome == OpenOutcome::Foreign) {
        db.reset();  // closes without copying its log into the file that is about to move
        const auto moved = MoveAside(file_);
        if (!moved) {
            // Left in place: read what can be read for this run, write nothing.
            Db::SalvageFrom(file_, WithSuffix(file_, ".backup"), cache_);
            LogError("Preferences file " + Quoted(file_) + " is damaged (" + opened.reason +
                     ") and could not be moved aside; playing with the " +
                     std::to_string(cache_.size()) + " values that could be read" + kUnsaved);
            return;
        }
        // For a foreign file both stay empty, so the fresh store starts with no values.
        Salvage salvage;
        Cache salvaged;
        // A file of another layout is not ours to read into the game's keys.
        if (opened.outcome == OpenOutcome::Damaged)
            salvage = Db::SalvageFrom(*moved, WithSuffix(file_, ".backup"), salvaged);
        db = std::make_unique<Db>();
        cache.clear();
        OpenResult fresh = db->Open(file_, durability, cache);
        const std::string start = "Preferences file " + Quoted(file_) + " is damaged (" +
                                  opened.reason + "); moved aside to " + Quoted(*moved);
        // The fresh store is adopted only if it opens and also takes all the salvaged values.
        // Otherwise they are kept in memory and `db_` stays null, so later changes aren't sent to
        // a store that lacks them.
        if (fresh.outcome != OpenOutcome::Opened || !db->WriteAll(salvaged)) {
            cache_ = std::move(salvaged);
            LogError(start + ", and a fresh store could not be made (" + fresh.reason +
                     "); playing with the " + std::to_string(cache_.size()) +
                     " values that could be read" + kUnsaved);
            return;
        }
        cache_ = std::move(salvaged);
        db_ = std::move(db);
        LogError(start + (opened.outcome == OpenOutcome::Damaged
                              ? "; " + SalvageReport(cache_.size(), salvage)
                              : std::string(", starting with empty preferences")));
        db_->Backup(file_);
        return;
    }

    if (opened.outcome == OpenOutcome::Opened) {
        cache_ = std::move(cache);
        db_ = std::move(db);
        // A damaged log doesn't stop the run: the store is already in use by now, and this only
        // reports what happened.
        if (!opened.walProblem.empty()) {
            LogError("Preferences: the write-ahead log of " + Quoted(file_) + " is damaged (" +
                     opened.walProblem + "); " +
                     (opened.walCopiedTo.empty()
                          ? std::string("it could not be copied aside")
                          : "copied it with the store to " + Quoted(opened.walCopiedTo)) +
                     ". Changes saved after the damaged part are missing from this run");
        }
        if (wasEmpty)
            LogWarning("Preferences file " + Quoted(file_) +
                       " was empty (0 bytes): starting with empty preferences");
        LogInfo("Preferences: loaded " + std::to_string(cache_.size()) + " values from " +
                Quoted(file_));
        db_->Backup(file_);
        return;
    }

    // Not writable this run, but maybe readable: the player keeps their cash and cars.
    db.reset();
    std::string unreadable;
    const bool read = Db::ReadCopy(file_, cache_, unreadable);
    // Tested before `read`, so a locked store is reported as in use elsewhere even if its values
    // couldn't be read; the count in the message is then whatever reached `cache_`.
    if (opened.outcome == OpenOutcome::Busy) {
        state_ = PreferencesState::InUseElsewhere;
        LogError("Preferences: another copy of the game is using this data folder (" +
                 Quoted(file_) + " is locked); playing with its " + std::to_string(cache_.size()) +
                 " stored values, changes will not be saved");
    } else if (read) {
        state_ = PreferencesState::ReadOnly;
        LogError("Preferences: cannot write " + Quoted(file_) + " (" + opened.reason +
                 "); playing with its " + std::to_string(cache_.size()) +
                 " stored values, changes will not be saved");
    } else {
        state_ = PreferencesState::Unavailable;
        LogError("Preferences: cannot use " + Quoted(file_) + " (" + opened.reason + ")" +
                 kUnsaved);
    }
}

// Does nothing without a store, so it can be called again or on an object that was moved from. The
// cache is kept, and reads go on answering from memory after closing.
void Preferences::Close() {
    if (!db_) return;
    const std::size_t unsaved = UnsavedCount();
    // Flush is tried only when something is unsaved; with nothing pending, control goes straight
    // to the backup.
    if (unsaved > 0 && !db_->Flush(cache_)) {
        // The last chance has gone: say exactly what this run could not keep.
        std::string keys;
        std::size_t listed = 0;
        // Names at most five keys: with seven pending, five are quoted and the sixth turn adds ",
        // ..." and stops.
        for (const std::string& key : db_->pending) {
            if (listed++ == 5) {
                keys += ", ...";
                break;
            }
            keys += (keys.empty() ? "'" : ", '") + key + "'";
        }
        // A pending wipe has no key of its own, so it is put into words.
        if (db_->wipePending) keys += keys.empty() ? "the removal of all keys" : " and more";
        LogError("Preferences: " + std::to_string(unsaved) + " change(s) could not be saved to " +
                 Quoted(file_) + " before closing (" + db_->failMessage +
                 ") and are lost: " + keys);
    } else {
        if (unsaved > 0)
            LogInfo("Preferences: saved the " + std::to_string(unsaved) +
                    " change(s) kept in memory to " + Quoted(file_));
        db_->Backup(file_);
    }
    db_.reset();
    state_ = PreferencesState::MemoryOnly;
}

// The pointer leads into the cache and is good only until the cache next changes; the public
// getters return copies.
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

// Sorted by key, so callers get the same order whatever order the cache keeps.
std::vector<std::pair<std::string, Preferences::Value>> Preferences::Entries() const {
    std::vector<std::pair<std::string, Value>> out(cache_.begin(), cache_.end());
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool Preferences::IsPersistent() const {
    return db_ != nullptr;
}

// `state_` counts only without a store. With one, the answer comes from the store's own flags, and
// a full disk is told apart from other write failures only while writes are failing.
PreferencesState Preferences::State() const {
    if (!db_) return state_;
    if (!db_->failing) return PreferencesState::Saving;
    return db_->full ? PreferencesState::DiskFull : PreferencesState::WriteFailing;
}

// A wipe counts as one change however many keys it removes: a pending wipe and three keys marked
// after it make 4.
std::size_t Preferences::UnsavedCount() const {
    if (!db_) return 0;
    return db_->pending.size() + (db_->wipePending ? 1 : 0);
}

// Also true without a store, since nothing is counted as unsaved then. No key is passed to Save
// because no single change prompted the call.
bool Preferences::RetryUnsaved() {
    if (!db_ || UnsavedCount() == 0) return true;
    db_->Save(cache_, file_, std::nullopt);
    return UnsavedCount() == 0;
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

// Updates the cache first, so the new value is readable even if saving fails. An unchanged value
// normally ends here, but while the store is failing it goes on to Save, which gives the pending
// changes another try.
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
    // Marked before the save, so a failed write leaves the key counted as unsaved.
    db_->pending.insert(it->first);
    db_->Save(cache_, file_, it->first);
}

// A key that isn't there is skipped, except while the store is failing: its removal may be among
// the changes still unsaved, so it is marked and tried again.
void Preferences::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end() && !(db_ && db_->failing)) return;
    // Copied before the erase, as the name is still needed once the entry is gone.
    std::string name(key);
    if (it != cache_.end()) cache_.erase(it);
    if (!db_) return;
    db_->pending.insert(name);
    db_->Save(cache_, file_, name);
}

void Preferences::DeleteAll() {
    cache_.clear();
    if (!db_) return;
    // The wipe covers every key marked so far, so the marks are dropped: with three keys pending,
    // one unsaved change remains. Keys set afterwards are marked anew.
    db_->pending.clear();
    db_->wipePending = true;
    db_->Save(cache_, file_, std::nullopt);
}

}  // namespace engine
