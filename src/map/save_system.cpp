/*
 * Maps save names to files in the attached engine's data folder, and reads, writes, lists and
 * deletes them there. A save passes through name check, link resolution, folder lock, write check,
 * encoding and atomic replacement, in that order. A load checks the name, sweeps leftover
 * temporary files, then reads with a size limit and decodes. The class holds no state of its own:
 * folder and preferences are fetched from MapRuntime's engine on every call, so an engine has to
 * be attached first. LoadFile is ReadSave plus logging.
 */
#include "map/save_system.h"

#include <optional>
#include <system_error>
#include <unordered_set>

#include "map/map_data.h"
#include "map/map_file.h"
#include "map/map_runtime.h"
#include "map/save_files.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"

namespace Zembla {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxSaveBytes = SaveSystem::max_file_bytes;

// The name as it can be shown in a log line: control bytes escaped.
std::string Shown(std::string_view name) {
    return "\"" + engine::Printable(name) + "\"";
}

// Unicode white space other than ASCII, as UTF-8 at p (length of the sequence, or 0).
size_t UnicodeSpaceAt(std::string_view s, size_t i) {
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    // substr clips at the end of s, so a sequence cut short at the end of the name matches
    // nothing.
    for (std::string_view sp : kSpaces)
        if (s.substr(i, sp.size()) == sp) return sp.size();
    return 0;
}

bool IsBlank(std::string_view s) {
    // Steps by whole characters, since a space may take one, two or three bytes. For a space
    // followed by U+00A0, i goes 0, 1, 3 and the name counts as blank.
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (size_t n = UnicodeSpaceAt(s, i)) {
            i += n;
        } else {
            return false;
        }
    }
    return true;
}

// Why a save name is refused, or null when it is fine.
const char* InvalidReason(std::string_view name) {
    if (name.empty() || IsBlank(name)) return "the name is empty";
    // The bytes are read as unsigned: with a signed char, every byte of a non-ASCII letter would
    // be negative, fall below 0x20 and be refused as a control character. The first offending byte
    // picks the message, so "a/b.c" is refused for its separator.
    for (unsigned char c : name) {
        if (c == '.') return "a save name may not contain \".\"";
        if (c == '/' || c == '\\') return "a save name may not contain a path separator";
        if (c < 0x20 || c == 0x7F) return "a save name may not contain control characters";
    }
    return nullptr;
}

// Logs the reason itself when there is no folder, so callers can give up without a message of
// their own.
std::optional<fs::path> DataFolder() {
    engine::Engine* e = MapRuntime::engine();
    if (!e) {
        engine::LogError("Map saves are unavailable: no engine is attached to the map runtime");
        return std::nullopt;
    }
    if (e->app().persistentDataPath.empty()) {
        // Never the current folder: the saves would depend on where the game was started.
        engine::LogError("Map saves are unavailable: the game has no data folder");
        return std::nullopt;
    }
    return e->app().persistentDataPath;
}

SaveSystem::LoadStatus StatusOf(save_files::ReadProblem problem) {
    using Problem = save_files::ReadProblem;
    using Status = SaveSystem::LoadStatus;
    switch (problem) {
        case Problem::None:
            return Status::Loaded;
        case Problem::Missing:
            return Status::Missing;
        case Problem::NotAFile:
            return Status::NotAFile;
        case Problem::PermissionDenied:
            return Status::PermissionDenied;
        case Problem::TooLarge:
            return Status::TooLarge;
        case Problem::Failed:
            break;
    }
    // Reached for Failed and for any value the switch does not list, so an unknown problem is
    // never taken for a loaded save.
    return Status::Unreadable;
}

fs::path FolderOf(const fs::path& file) {
    // A bare file name has an empty parent path, which names no folder to lock; "." stands for the
    // same place.
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

bool SaveSystem::IsValidFilename(std::string_view filename) {
    return InvalidReason(filename) == nullptr;
}

// Does not check the name or log. Callers in this class check the name first, because joining an
// absolute path with operator/ would drop the data folder.
fs::path SaveSystem::GetSavePath(std::string_view filename) {
    engine::Engine* e = MapRuntime::engine();
    if (!e || e->app().persistentDataPath.empty()) return {};
    std::string leaf(filename);
    leaf += extension;
    return e->app().persistentDataPath / leaf;
}

bool SaveSystem::SaveFile(std::string_view filename, const MapData& data) {
    if (const char* reason = InvalidReason(filename)) {
        engine::LogError("Not saving the map under " + Shown(filename) + ": " + reason);
        return false;
    }
    // Called only for its check and its log line; GetSavePath fetches the folder again.
    if (!DataFolder()) return false;
    std::string error;
    fs::path target;
    // The link is resolved before locking, because the lock to take is that of the folder the
    // bytes really live in. Each step that fails leaves its reason in error and falls through to
    // the single log line at the end.
    if (save_files::ResolveTarget(GetSavePath(filename), target, error)) {
        const SaveLock lock = SaveLock::Acquire(FolderOf(target), lock_wait);
        // Only Busy stops the save. A folder that does not support locks is still written to,
        // without the protection from other writers.
        if (lock.outcome() == SaveLock::Outcome::Busy) {
            error = lock.problem();
        } else if (save_files::CheckWritable(target, error)) {
            // Encoding comes before any file is touched, so data that cannot be encoded leaves the
            // folder as it was.
            auto bytes = map_file::Encode(data);
            if (!bytes) {
                error = bytes.error();
            } else if (save_files::WriteAtomically(target, bytes.value(), error)) {
                // Runs while the lock is still in scope; the flag tells the sweep whether this
                // process really holds it.
                save_files::RemoveTempFiles(FolderOf(target), lock.held());
                return true;
            }
        }
    }
    engine::LogError("Error Saving Data " + error);
    return false;
}

SaveSystem::LoadResult SaveSystem::ReadSave(std::string_view filename) {
    LoadResult result;
    if (const char* reason = InvalidReason(filename)) {
        result.status = LoadStatus::InvalidName;
        result.error = "Not loading a map save named " + Shown(filename) + ": " + reason;
        return result;
    }
    const auto folder = DataFolder();
    if (!folder) {
        // Also the status when an engine is attached but has no data folder; DataFolder has logged
        // which of the two it was.
        result.status = LoadStatus::NoEngine;
        result.error = "no engine is attached to the map runtime";
        return result;
    }
    {
        // Only a look: a writer busy right now keeps its temporary file.
        const SaveLock lock = SaveLock::Acquire(*folder, std::chrono::milliseconds(0));
        if (lock.outcome() != SaveLock::Outcome::Busy)
            save_files::RemoveTempFiles(*folder, lock.held());
    }
    const fs::path path = GetSavePath(filename);
    std::vector<uint8_t> bytes;
    if (const auto problem = save_files::ReadAll(path, kMaxSaveBytes, bytes, result.error);
        problem != save_files::ReadProblem::None) {
        result.status = StatusOf(problem);
        // A missing save is an ordinary outcome, so it carries no error text.
        if (problem == save_files::ReadProblem::Missing) result.error.clear();
        return result;
    }
    auto data = map_file::Decode(bytes);
    if (!data) {
        result.status = LoadStatus::Damaged;
        result.error = path.string() + ": " + data.error();
        return result;
    }
    result.status = LoadStatus::Loaded;
    result.data = std::move(data).value();
    return result;
}

std::shared_ptr<MapData> SaveSystem::LoadFile(std::string_view filename) {
    LoadResult result = ReadSave(filename);
    switch (result.status) {
        case LoadStatus::Loaded:
        case LoadStatus::Missing:
        case LoadStatus::NoEngine:  // DataFolder said so already
            break;
        case LoadStatus::InvalidName:
            // This text is already a full sentence with the name in it, so it goes out without the
            // "Error Loading Data" prefix.
            engine::LogWarning(result.error);
            break;
        default:
            engine::LogError("Error Loading Data " + result.error);
            break;
    }
    return std::move(result.data);
}

SaveLock SaveSystem::LockSave(std::string_view filename, std::chrono::milliseconds wait) {
    // A name that can't be saved, or a link that can't be followed, fails in SaveFile with its
    // own message; the data folder's lock serves until then.
    const auto folder = DataFolder();
    fs::path target;
    std::string error;
    // The order of the tests matters: the path is built only once there is a folder and a valid
    // name. Without a data folder the lock falls back to the current folder, so the caller always
    // gets a SaveLock to ask for its outcome.
    if (!folder || !IsValidFilename(filename) ||
        !save_files::ResolveTarget(GetSavePath(filename), target, error))
        return SaveLock::Acquire(folder.value_or(fs::path(".")), wait);
    return SaveLock::Acquire(FolderOf(target), wait);
}

void SaveSystem::DeleteFile(std::string_view filename) {
    if (const char* reason = InvalidReason(filename)) {
        engine::LogError("Not deleting a map save named " + Shown(filename) + ": " + reason);
        return;
    }
    if (!DataFolder()) return;
    const fs::path path = GetSavePath(filename);
    std::error_code ec;
    // Follows a symbolic link, while the remove below takes away the link itself and leaves its
    // target in place.
    if (!fs::is_regular_file(path, ec)) return;
    const SaveLock lock = SaveLock::Acquire(FolderOf(path), lock_wait);
    // remove also returns false when the file has vanished in the meantime, but with ec clear;
    // that is no error, so nothing is logged.
    if (!fs::remove(path, ec) && ec)
        engine::LogError("Error Deleting Data " + path.string() + ": " + ec.message());
}

bool SaveSystem::DoesFileExist(std::string_view filename) {
    if (!IsValidFilename(filename) || !MapRuntime::engine()) return false;
    std::error_code ec;
    const fs::path path = GetSavePath(filename);
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::vector<std::string> SaveSystem::GetAllSave() {
    std::vector<std::string> names;
    const auto folder = DataFolder();
    if (!folder) return names;
    std::error_code ec;
    fs::directory_iterator it(*folder, ec);
    if (ec) return names;  // no folder yet: no saves
    std::unordered_set<std::string> seen;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code type_ec;
        // A folder named "x.map" is skipped, and so is an entry whose type cannot be read; its own
        // error code keeps that from ending the listing.
        if (!entry.is_regular_file(type_ec)) continue;
        const std::string leaf = entry.path().filename().string();
        if (!leaf.ends_with(extension)) continue;
        std::string name = leaf.substr(0, leaf.find('.'));
        // A hidden file (".x.map") names no save that could be loaded.
        if (name.empty()) continue;
        // insert copies the name and reports whether it was new, so the move into names happens
        // only afterwards.
        if (seen.insert(name).second) names.push_back(std::move(name));
    }
    return names;
}

void SaveSystem::SetLastSave(std::string_view filename) {
    // An invalid name is ignored without a message and the earlier value stays.
    if (!IsValidFilename(filename)) return;
    if (engine::Engine* e = MapRuntime::engine()) e->prefs().SetString(last_save_id, filename);
}

// Empty when no engine is attached or nothing was stored; InvalidReason refuses an empty name, so
// it cannot be loaded by mistake.
std::string SaveSystem::GetLastSave() {
    engine::Engine* e = MapRuntime::engine();
    return e ? e->prefs().GetString(last_save_id, "") : std::string();
}

}  // namespace Zembla
