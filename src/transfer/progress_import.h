#pragma once

#include <filesystem>
#include <string>

#include "transfer/progress_bundle.h"

namespace game::transfer {

// The progress file in the data folder that keeps what the last import replaced; importing it
// takes that progress back.
inline constexpr const char* kBackupFileName = "progress-before-import.sideslip";

struct ReplaceOutcome {
    bool done = false;
    std::string problem;           // why nothing changed, when not done
    std::filesystem::path backup;  // where the old progress is kept, when done
};

// Replaces the progress in `folder` (its store, map saves and ghosts) with the bundle's, as one
// step a kill at any moment leaves either all old or all new (engine::FolderSwap). The old
// progress is first written to the backup file. Refused, with nothing changed, while another
// copy of the game has the folder's store open or another program writes its map saves. The
// caller must not hold the folder's store open itself (close it around the call).
ReplaceOutcome ReplaceProgress(const std::filesystem::path& folder, const ProgressBundle& bundle);

}  // namespace game::transfer
