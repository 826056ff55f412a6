/*
 * Finds the map saves and ghosts in a data folder and gathers the readable ones, with the store's
 * entries, into a bundle. The listing and RelativePathOf form paths alike, map saves at the top
 * and ghosts in their own folder, so the two can be compared as text. Gathering uses the same name
 * and content checks as the decoder, and a bad file costs only itself.
 */
#include "transfer/progress_files.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "ghosts/ghost_codec.h"
#include "ghosts/ghost_files.h"
#include "map/save_files.h"
#include "map/save_system.h"

namespace game::transfer {
namespace {

namespace fs = std::filesystem;

// The files of one kind in one folder: regular files with the extension and a valid name.
void Collect(const fs::path& dir, const std::string& extension, ProgressBundle::Kind kind,
             const std::string& prefix, std::vector<ProgressFile>& out) {
    // A folder that is missing or cannot be opened sets this code and simply yields no files, with
    // no exception.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that trouble with one entry skips that entry without ending the
        // loop.
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const std::string leaf = it->path().filename().string();
        // The leaf must be longer than the extension, so a file called just ".ghost" is not taken
        // for one with an empty name. "Race01.ghost" leaves "Race01".
        if (leaf.size() <= extension.size() || !leaf.ends_with(extension)) continue;
        const std::string name = leaf.substr(0, leaf.size() - extension.size());
        if (IsBundledNameValid(kind, name)) out.push_back({kind, name, prefix + leaf});
    }
}

}  // namespace

std::string RelativePathOf(ProgressBundle::Kind kind, const std::string& name) {
    if (kind == ProgressBundle::Kind::MapSave)
        return name + std::string(Zembla::SaveSystem::extension);
    return std::string(ghosts::kGhostFolder) + "/" + name + ghosts::kGhostExtension;
}

std::vector<ProgressFile> ListProgressFiles(const fs::path& folder) {
    std::vector<ProgressFile> files;
    Collect(folder, std::string(Zembla::SaveSystem::extension), ProgressBundle::Kind::MapSave, "",
            files);
    Collect(folder / ghosts::kGhostFolder, ghosts::kGhostExtension, ProgressBundle::Kind::Ghost,
            std::string(ghosts::kGhostFolder) + "/", files);
    // Directory iteration has no promised order; sorting makes the list, and the bundle gathered
    // from it, come out in the same order each time.
    std::sort(files.begin(), files.end(),
              [](const ProgressFile& a, const ProgressFile& b) { return a.relative < b.relative; });
    return files;
}

ProgressBundle GatherProgress(const fs::path& folder, const engine::Preferences& store,
                              std::vector<std::string>& notes) {
    ProgressBundle bundle;
    bundle.createdSeconds =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    bundle.store = store.Entries();
    for (const ProgressFile& f : ListProgressFiles(folder)) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        // The cap depends on the kind and goes to the reader, ahead of the content check.
        const std::uintmax_t cap = f.kind == ProgressBundle::Kind::MapSave
                                       ? Zembla::SaveSystem::max_file_bytes
                                       : ghosts::MaxGhostFileBytes();
        if (Zembla::save_files::ReadAll(folder / f.relative, cap, bytes, error) !=
            Zembla::save_files::ReadProblem::None) {
            notes.push_back("left out " + f.relative + ": " + error);
            continue;
        }
        const std::string problem = ProblemWithContents(f.kind, f.name, bytes);
        if (!problem.empty()) {
            notes.push_back("left out " + f.relative + ": " + problem);
            continue;
        }
        bundle.files.push_back({f.kind, f.name, std::move(bytes)});
    }
    return bundle;
}

}  // namespace game::transfer
