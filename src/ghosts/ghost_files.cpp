/*
 * Keeps one ghost file per event on disk: GhostPath names it, LoadGhost reads and decodes it,
 * SaveGhost encodes and replaces it. Problems they detect end in a log line and an empty or false
 * result, so a caller can go on without a ghost.
 */
#include "ghosts/ghost_files.h"

#include <cstdint>
#include <vector>

#include "ghosts/ghost_codec.h"
#include "map/save_files.h"
#include "platform/engine/log.h"

namespace game::ghosts {

namespace fs = std::filesystem;

fs::path GhostPath(const fs::path& dataFolder, const std::string& event) {
    return dataFolder / kGhostFolder / (event + kGhostExtension);
}

std::optional<GhostTrack> LoadGhost(const fs::path& dataFolder, const std::string& event) {
    const fs::path path = GhostPath(dataFolder, event);
    std::vector<std::uint8_t> bytes;
    std::string error;
    using Zembla::save_files::ReadProblem;
    const ReadProblem problem =
        Zembla::save_files::ReadAll(path, MaxGhostFileBytes(), bytes, error);
    // No file is the plain case of an event without a ghost, so nothing is logged.
    if (problem == ReadProblem::Missing) return std::nullopt;
    if (problem != ReadProblem::None) {
        engine::LogWarning("Ghost ignored: " + error);
        return std::nullopt;
    }
    DecodedGhost decoded = DecodeGhost(bytes);
    // The name inside the file has to match as well: a Race02 ghost copied over Race01's is
    // refused. The message is built before the assignment clears the track it reads from.
    if (decoded.track && decoded.track->event != event)
        decoded = {std::nullopt, "the ghost of " + decoded.track->event};
    if (!decoded.track) {
        engine::LogWarning("Ghost ignored: " + path.string() + " is " + decoded.problem);
        return std::nullopt;
    }
    return std::move(decoded.track);
}

bool SaveGhost(const fs::path& dataFolder, const GhostTrack& track) {
    const fs::path path = GhostPath(dataFolder, track.event);
    std::string error;
    if (!Zembla::save_files::WriteAtomically(path, EncodeGhost(track), error)) {
        engine::LogWarning("The ghost of " + track.event + " was not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace game::ghosts
