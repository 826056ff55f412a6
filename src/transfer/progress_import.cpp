#include "transfer/progress_import.h"

#include <chrono>
#include <set>

#include "ghosts/ghost_files.h"
#include "map/save_files.h"
#include "map/save_lock.h"
#include "platform/engine/folder_swap.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/preferences_file.h"
#include "transfer/progress_files.h"

namespace game::transfer {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreFile = "preferences.sqlite";

ReplaceOutcome Refused(std::string why) {
    ReplaceOutcome out;
    out.problem = std::move(why);
    return out;
}

}  // namespace

ReplaceOutcome ReplaceProgress(const fs::path& folder, const ProgressBundle& bundle) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // No map save is written while the files change under it (the game's and the map tool's
    // writers take the same lock).
    Zembla::SaveLock lock = Zembla::SaveLock::Acquire(folder, std::chrono::seconds(2));
    if (lock.outcome() == Zembla::SaveLock::Outcome::Busy)
        return Refused("another program is writing the map saves in " + folder.string());

    // What is here now becomes the backup, read through the store as the game reads it.
    ProgressBundle before;
    {
        std::string report;
        if (!engine::FinishFolderSwap(folder, report)) return Refused(report);
        engine::Preferences store(folder / kStoreFile);
        if (store.State() == engine::PreferencesState::InUseElsewhere)
            return Refused("another copy of the game is using " + folder.string() +
                           "; close it first");
        std::vector<std::string> notes;
        before = GatherProgress(folder, store, notes);
        for (const std::string& n : notes) engine::LogWarning("Backup before import: " + n);
    }
    // Writes of the backup or of a ghost that a kill cut short leave temporary files; with the
    // lock held none is still being written.
    Zembla::save_files::RemoveTempFiles(folder, lock.held(), kProgressExtension);
    Zembla::save_files::RemoveTempFiles(folder / ghosts::kGhostFolder, lock.held(),
                                        ghosts::kGhostExtension);
    const fs::path backup = folder / kBackupFileName;
    std::string error;
    if (!Zembla::save_files::WriteAtomically(backup, EncodeProgress(before), error))
        return Refused("cannot keep a backup of the current progress: " + error);

    engine::FolderSwap swap(folder);
    std::string storeError;
    if (!engine::WritePreferencesFile(swap.StagingPathOf(kStoreFile), bundle.store, storeError))
        return Refused(storeError);
    swap.Adopt(kStoreFile);
    for (const fs::path& companion : engine::PreferencesCompanions(kStoreFile))
        swap.Remove(companion.string());
    std::set<std::string> incoming;
    for (const ProgressBundle::File& f : bundle.files) {
        const std::string path = RelativePathOf(f.kind, f.name);
        incoming.insert(path);
        swap.Put(path, f.bytes);
    }
    for (const ProgressFile& f : ListProgressFiles(folder))
        if (!incoming.contains(f.relative)) swap.Remove(f.relative);
    if (!swap.Commit()) return Refused(swap.error());
    ReplaceOutcome out;
    out.done = true;
    out.backup = backup;
    return out;
}

}  // namespace game::transfer
