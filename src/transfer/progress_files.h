#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "transfer/progress_bundle.h"

namespace game::transfer {

// A file of the player's progress in a data folder, by its path inside the folder
// ("player.map", "ghosts/Race01.ghost") and what it is.
struct ProgressFile {
    ProgressBundle::Kind kind;
    std::string name;      // as the bundle names it
    std::string relative;  // its path in the data folder
};

// The map saves and the ghosts in a data folder, in name order.
std::vector<ProgressFile> ListProgressFiles(const std::filesystem::path& folder);
// Where a bundled file goes in a data folder.
std::string RelativePathOf(ProgressBundle::Kind kind, const std::string& name);

// The progress in a data folder: the store's values and every map save and ghost in it. A file
// that cannot be read or does not read as what its name says is left out, with a line in
// `notes`, so an export never carries damage that an import would refuse.
ProgressBundle GatherProgress(const std::filesystem::path& folder, const engine::Preferences& store,
                              std::vector<std::string>& notes);

}  // namespace game::transfer
