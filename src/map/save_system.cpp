#include "map/save_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "map/map_data.h"
#include "map/map_file.h"
#include "map/map_runtime.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Zembla {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxSaveBytes = SaveSystem::max_file_bytes;

// A temporary file older than this belongs to no save still being written: a save takes
// milliseconds from mkstemp to rename.
constexpr auto kStaleTempAge = std::chrono::minutes(1);

// The name as it can be shown in a log line: control bytes escaped.
std::string Shown(std::string_view name) {
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Unicode white space other than ASCII, as UTF-8 at p (length of the sequence, or 0).
size_t UnicodeSpaceAt(std::string_view s, size_t i) {
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (std::string_view sp : kSpaces)
        if (s.substr(i, sp.size()) == sp) return sp.size();
    return 0;
}

bool IsBlank(std::string_view s) {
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
    for (unsigned char c : name) {
        if (c == '.') return "a save name may not contain \".\"";
        if (c == '/' || c == '\\') return "a save name may not contain a path separator";
        if (c < 0x20 || c == 0x7F) return "a save name may not contain control characters";
    }
    return nullptr;
}

std::optional<fs::path> DataFolder() {
    engine::Engine* e = MapRuntime::engine();
    if (!e) {
        engine::LogError("Map saves are unavailable: no engine is attached to the map runtime");
        return std::nullopt;
    }
    return e->app().persistentDataPath;
}

std::string ErrnoText(const char* what, const fs::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all bytes, flushes them to the disk and swaps the file in. On failure the target is
// untouched and the temporary file is gone.
bool WriteAtomically(const fs::path& target, const std::vector<uint8_t>& bytes,
                     std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = ErrnoText("cannot create a temporary file for", target);
        return false;
    }
    auto fail = [&](const char* what) {
        error = ErrnoText(what, temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // Keep the permissions an existing save had; mkstemp makes the file owner-only.
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        error = ErrnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot replace", target);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; flush that too so it survives a power cut.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The temporary name WriteAtomically gives a save of `leaf`: "." + leaf + "." + six characters
// from mkstemp.
bool IsSaveTempName(std::string_view name) {
    constexpr size_t kRandom = 6;
    const std::string tail = std::string(SaveSystem::extension) + ".";
    if (name.size() < 1 + tail.size() + kRandom + 1 || name.front() != '.') return false;
    const std::string_view head = name.substr(0, name.size() - kRandom);
    if (!head.ends_with(tail)) return false;
    for (char c : name.substr(name.size() - kRandom))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Saves killed between mkstemp and rename (the game closed mid-write, a crash, a power cut)
// leave their temporary files behind; nothing else would ever remove them.
void RemoveStaleTempFiles(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code e;
        if (!IsSaveTempName(entry.path().filename().string()) || !entry.is_regular_file(e))
            continue;
        const auto written = entry.last_write_time(e);
        if (e || now - written < kStaleTempAge) continue;
        if (fs::remove(entry.path(), e)) ++removed;
    }
    if (removed > 0)
        engine::LogInfo("Removed " + std::to_string(removed) +
                        " temporary map file(s) left by interrupted saves in " + folder.string());
}

bool ReadAll(const fs::path& path, std::vector<uint8_t>& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path.string() + " is not a readable file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxSaveBytes) {
        error = path.string() + " is " + std::to_string(st.st_size) +
                " bytes, far more than a map save can be";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoText("cannot read", path);
            ::close(fd);
            return false;
        }
        if (n == 0) break;  // shrank while being read
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

}  // namespace

bool SaveSystem::IsValidFilename(std::string_view filename) {
    return InvalidReason(filename) == nullptr;
}

fs::path SaveSystem::GetSavePath(std::string_view filename) {
    engine::Engine* e = MapRuntime::engine();
    if (!e) return {};
    std::string leaf(filename);
    leaf += extension;
    return e->app().persistentDataPath / leaf;
}

bool SaveSystem::SaveFile(std::string_view filename, const MapData& data) {
    if (const char* reason = InvalidReason(filename)) {
        engine::LogError("Not saving the map under " + Shown(filename) + ": " + reason);
        return false;
    }
    if (!DataFolder()) return false;
    const fs::path path = GetSavePath(filename);
    auto bytes = map_file::Encode(data);
    std::string error;
    if (!bytes) {
        error = bytes.error();
    } else if (WriteAtomically(path, bytes.value(), error)) {
        return true;
    }
    engine::LogError("Error Saving Data " + error);
    return false;
}

std::shared_ptr<MapData> SaveSystem::LoadFile(std::string_view filename) {
    if (const char* reason = InvalidReason(filename)) {
        engine::LogWarning("Not loading a map save named " + Shown(filename) + ": " + reason);
        return nullptr;
    }
    const auto folder = DataFolder();
    if (!folder) return nullptr;
    RemoveStaleTempFiles(*folder);
    const fs::path path = GetSavePath(filename);
    std::error_code ec;
    // A folder (or anything else that is not a file) under a save's name is no save, just as
    // DoesFileExist says; opening a pipe there would also stall the start of the level.
    if (!fs::is_regular_file(path, ec)) return nullptr;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadAll(path, bytes, error)) {
        engine::LogError("Error Loading Data " + error);
        return nullptr;
    }
    auto data = map_file::Decode(bytes);
    if (!data) {
        engine::LogError("Error Loading Data " + path.string() + ": " + data.error());
        return nullptr;
    }
    return std::move(data).value();
}

void SaveSystem::DeleteFile(std::string_view filename) {
    if (const char* reason = InvalidReason(filename)) {
        engine::LogError("Not deleting a map save named " + Shown(filename) + ": " + reason);
        return;
    }
    if (!DataFolder()) return;
    const fs::path path = GetSavePath(filename);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    if (!fs::remove(path, ec) && ec)
        engine::LogError("Error Deleting Data " + path.string() + ": " + ec.message());
}

bool SaveSystem::DoesFileExist(std::string_view filename) {
    if (!IsValidFilename(filename) || !MapRuntime::engine()) return false;
    std::error_code ec;
    return fs::is_regular_file(GetSavePath(filename), ec);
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
        if (!entry.is_regular_file(type_ec)) continue;
        const std::string leaf = entry.path().filename().string();
        if (!leaf.ends_with(extension)) continue;
        std::string name = leaf.substr(0, leaf.find('.'));
        // A hidden file (".x.map") names no save that could be loaded.
        if (name.empty()) continue;
        if (seen.insert(name).second) names.push_back(std::move(name));
    }
    return names;
}

void SaveSystem::SetLastSave(std::string_view filename) {
    if (!IsValidFilename(filename)) return;
    if (engine::Engine* e = MapRuntime::engine()) e->prefs().SetString(last_save_id, filename);
}

std::string SaveSystem::GetLastSave() {
    engine::Engine* e = MapRuntime::engine();
    return e ? e->prefs().GetString(last_save_id, "") : std::string();
}

}  // namespace Zembla
