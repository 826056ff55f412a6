#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "transfer/progress_bundle.h"

// Progress that moves with the player: one file holding the store, the map saves and the ghosts
// (transfer/README.md). The bytes are made and checked apart from any file, so a browser can
// offer them as a download and take them from an upload.
namespace game::transfer {

struct TransferResult {
    bool ok = false;
    std::string message;   // for the command line and the log, with the whole paths
    std::string onScreen;  // the same for the game's own panel and notice, shorter
};

struct ExportedProgress {
    std::vector<std::uint8_t> bytes;
    // What they hold, for messages: "cash $5,000, 2 cars, 1 map save, 1 ghost", with a word on
    // any damaged file left out.
    std::string described;
};

// The progress file's bytes for the progress in `folder`, whose store is `store`.
ExportedProgress ExportBytes(const std::filesystem::path& folder, const engine::Preferences& store);
// Writes them to `file` (atomically: a failed write leaves what was there).
TransferResult ExportProgress(const std::filesystem::path& folder, const engine::Preferences& store,
                              const std::filesystem::path& file);
// The same from the command line, while no game has the folder: opens its store to read it.
TransferResult ExportFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

// Checks the whole progress file and, only when all of it is sound, replaces the progress in
// `folder` with it, keeping the old progress in the backup file. `source` names the bytes in
// messages. The folder's store must not be open in this process.
TransferResult ImportBytes(const std::filesystem::path& folder, std::span<const std::uint8_t> bytes,
                           const std::string& source);
TransferResult ImportProgress(const std::filesystem::path& folder,
                              const std::filesystem::path& file);

// "cash $5,000, 3 cars, 2 map saves, 4 ghosts": what a bundle holds, for messages.
std::string Summary(const ProgressBundle& bundle);

}  // namespace game::transfer
