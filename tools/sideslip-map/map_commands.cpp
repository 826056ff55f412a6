#include "map_commands.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "map/map_data.h"
#include "map/map_file.h"
#include "map/map_runtime.h"
#include "map/save_files.h"
#include "map/save_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/reader.h"

namespace sideslip_map {
namespace {

namespace fs = std::filesystem;

// What the map manager's reveal-all stores: one circle around the grid corner (0, 0), large
// enough to cover any zone whose diagonal is shorter.
constexpr float kRevealAllRadius = 100000.0f;
// The game's own limit: a file the game would refuse is no save to inspect either.
constexpr std::uintmax_t kMaxInputBytes = Zembla::SaveSystem::max_file_bytes;

// Everything the tool prints may hold bytes of a save or an argument: shown escaped.
void Complain(const std::string& text) {
    std::fprintf(stderr, "sideslip-map: %s\n", engine::Printable(text).c_str());
}

std::string Shown(const std::string& text) {
    return engine::Printable(text);
}

// Returns the status so that a caller can report a bad argument and leave in one statement.
int Usage(const std::string& text) {
    Complain(text);
    return kUsageError;
}

bool ReadFile(const std::string& file, std::vector<uint8_t>& out) {
    std::string error;
    using save_files = Zembla::save_files::ReadProblem;
    switch (Zembla::save_files::ReadAll(file, kMaxInputBytes, out, error)) {
        case save_files::None:
            return true;
        case save_files::Missing:
            Complain(file + " does not exist");
            return false;
        case save_files::TooLarge:
            Complain(file + " is more than the " + std::to_string(kMaxInputBytes >> 20) +
                     " MiB a map save may have");
            return false;
        default:
            Complain(error);
            return false;
    }
}

// A save as the game's code addresses it: the name has no extension, and the folder is never empty
// because Locate puts "." in its place.
struct SaveLocation {
    fs::path folder;
    std::string name;
};

// A save file is NAME.map in some folder, with NAME a name the game accepts. On failure sets
// `status`: a name the game would refuse is a usage error, a path that is not there a file error.
std::optional<SaveLocation> Locate(const std::string& file, int& status) {
    status = kUsageError;
    const fs::path path(file);
    const std::string leaf = path.filename().string();
    const std::string_view extension = Zembla::SaveSystem::extension;
    if (leaf.size() <= extension.size() || !leaf.ends_with(extension)) {
        Complain(file + ": a map save is named NAME" + std::string(extension));
        return std::nullopt;
    }
    std::string name = leaf.substr(0, leaf.size() - extension.size());
    if (!Zembla::SaveSystem::IsValidFilename(name)) {
        Complain(file + ": \"" + name +
                 "\" is not a save name the game accepts (no \".\", path separators, control "
                 "characters, or blank names)");
        return std::nullopt;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    status = kFileError;
    if (!fs::is_directory(folder, ec)) {
        Complain(file + ": the folder " + folder.string() + " does not exist");
        return std::nullopt;
    }
    return SaveLocation{std::move(folder), std::move(name)};
}

// Accepts the text only if all of it is one decimal number: "12x" stops before the end, and
// "3000000000" is out of range for 32 bits. from_chars skips no leading spaces and takes no plus
// sign, so " 5" and "+5" fail as well.
bool ParseInt(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also parses "inf" and "nan", hence the isfinite test on top of the full-length match.
// Zero is a valid radius.
bool ParseRadius(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out) && out >= 0;
}

// Why a save that is there could not be read, in the tool's words.
std::string Unreadable(const std::string& file, const Zembla::SaveSystem::LoadResult& result) {
    using Status = Zembla::SaveSystem::LoadStatus;
    switch (result.status) {
        case Status::PermissionDenied:
            return "cannot read " + file + ": permission denied";
        case Status::NotAFile:
        case Status::TooLarge:
        case Status::Unreadable:
            return result.error;
        default: {
            // The game's message starts with the path; the tool names the file its own way.
            std::string detail = result.error;
            const std::string path =
                Zembla::SaveSystem::GetSavePath(fs::path(file).stem().string()).string() + ": ";
            if (detail.starts_with(path)) detail.erase(0, path.size());
            return file + " is damaged or not a map save (" + detail + ")";
        }
    }
}

// Loads the save (or starts it when missing), reveals one circle and writes it back through
// the game's own save code, holding the save lock from the read to the write so that tools and
// the game running at once all keep their reveals. A save that exists but cannot be read, or
// may not be written, is left alone.
int RevealIn(const SaveLocation& at, const std::string& file, const std::string& scene,
             Zembla::Vector2IData point, float radius, bool whole) {
    // The game's save code logs its own errors; the tool says each once, in its own words.
    engine::LogCapture log;
    engine::SetLogEcho(false);
    engine::Engine host({.dataDir = at.folder, .inMemoryPreferences = true});
    Zembla::ResetMapStatics();
    Zembla::MapRuntime::Attach(host);
    struct Detach {
        ~Detach() {
            Zembla::ResetMapStatics();
            engine::SetLogEcho(true);
        }
    } detach;
    auto reason = [&] {
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) return " (" + line.text + ")";
        return std::string();
    };

    const Zembla::SaveLock lock = Zembla::SaveSystem::LockSave(at.name);
    if (lock.outcome() == Zembla::SaveLock::Outcome::Busy) {
        Complain(file + ": " + lock.problem() + "; nothing was changed, try again");
        return kFileError;
    }
    auto loaded = Zembla::SaveSystem::ReadSave(at.name);
    const bool existed = loaded.status != Zembla::SaveSystem::LoadStatus::Missing;
    if (existed && !loaded.data) {
        Complain(Unreadable(file, loaded) + "; it was left as it is");
        return kFileError;
    }
    fs::path target;
    std::string error;
    if (!Zembla::save_files::ResolveTarget(Zembla::SaveSystem::GetSavePath(at.name), target,
                                           error) ||
        !Zembla::save_files::CheckWritable(target, error)) {
        Complain(error + "; it was left as it is");
        return kFileError;
    }
    std::shared_ptr<Zembla::MapData> data = loaded.data;
    if (data)
        data->FixData();
    else
        data = Zembla::MapData::NewGame(at.name);
    auto scene_data = data->GetSceneData(scene);
    scene_data->Reveal(point, radius);
    if (!Zembla::MapData::Save(at.name, data)) {
        Complain("could not write " + file + reason());
        return kFileError;
    }
    const char* verb = existed ? "updated" : "created";
    if (whole)
        std::printf("%s %s: revealed the whole map of scene \"%s\"\n", verb, Shown(file).c_str(),
                    Shown(scene).c_str());
    else
        std::printf("%s %s: revealed %s with radius %g in scene \"%s\" (%zu reveal%s)\n", verb,
                    Shown(file).c_str(), point.ToString().c_str(), static_cast<double>(radius),
                    Shown(scene).c_str(), scene_data->fog_reveal.size(),
                    scene_data->fog_reveal.size() == 1 ? "" : "s");
    return kOk;
}

}  // namespace

int Info(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("usage: sideslip-map info FILE");
    std::vector<uint8_t> bytes;
    if (!ReadFile(args[0], bytes)) return kFileError;
    auto data = Zembla::map_file::Decode(bytes);
    if (!data) {
        Complain(args[0] + " is not a readable map save: " + data.error());
        return kFileError;
    }
    const Zembla::MapData& map = *data.value();
    std::printf("save name: %s\n", Shown(map.filename).c_str());
    std::printf("version: %s\n", Shown(map.version).c_str());
    std::printf("last save: %s\n", map.last_save.ToString().c_str());
    std::printf("scenes: %zu\n", map.scenes_data.size());
    for (const auto& [name, scene] : map.scenes_data) {
        const size_t points = scene ? scene->fog_reveal.size() : 0;
        std::printf("  %s: %zu revealed point%s\n", Shown(name).c_str(), points,
                    points == 1 ? "" : "s");
    }
    return kOk;
}

int Dump(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("usage: sideslip-map dump FILE");
    std::vector<uint8_t> bytes;
    if (!ReadFile(args[0], bytes)) return kFileError;
    nrbf::ReadOptions options;
    options.keep_records = true;
    auto graph = nrbf::Read(bytes, options);
    if (!graph) {
        Complain(args[0] + " is not a readable MS-NRBF stream: " + graph.error());
        return kFileError;
    }
    // Valid JSON either way; escaped, the C1 controls and direction marks a stream may hold
    // cannot drive the terminal it is shown on.
    const std::string json = engine::Printable(nrbf::DumpJson(graph.value()));
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    return kOk;
}

// SCENE, the point and the radius are checked before Locate, so a bad number is reported even when
// the path is wrong too.
int Reveal(const std::vector<std::string>& args) {
    if (args.size() != 5) return Usage("usage: sideslip-map reveal FILE SCENE X Y RADIUS");
    Zembla::Vector2IData point;
    float radius = 0;
    if (args[1].empty()) return Usage("SCENE must not be empty");
    if (!ParseInt(args[2], point.x) || !ParseInt(args[3], point.y))
        return Usage("X and Y must be whole numbers (32-bit), got \"" + args[2] + "\" and \"" +
                     args[3] + "\"");
    if (!ParseRadius(args[4], radius))
        return Usage("RADIUS must be a finite number of at least 0, got \"" + args[4] + "\"");
    int status = kOk;
    const auto at = Locate(args[0], status);
    if (!at) return status;
    return RevealIn(*at, args[0], args[1], point, radius, false);
}

// Stores one oversized circle instead of marking points one by one, so it needs no knowledge of
// the scene's size.
int RevealAll(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage("usage: sideslip-map reveal-all FILE SCENE");
    if (args[1].empty()) return Usage("SCENE must not be empty");
    int status = kOk;
    const auto at = Locate(args[0], status);
    if (!at) return status;
    return RevealIn(*at, args[0], args[1], {0, 0}, kRevealAllRadius, true);
}

}  // namespace sideslip_map
