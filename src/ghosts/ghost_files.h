#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ghosts/ghost_track.h"

namespace game::ghosts {

// Where the ghosts live: one file per event in the data folder's "ghosts" folder, named after
// the event ("ghosts/Race01.ghost").
inline constexpr const char* kGhostFolder = "ghosts";
inline constexpr const char* kGhostExtension = ".ghost";
std::filesystem::path GhostPath(const std::filesystem::path& dataFolder, const std::string& event);

// The event's ghost, or nothing when it has none. A damaged or foreign file is ignored with one
// log line naming it and what is wrong.
std::optional<GhostTrack> LoadGhost(const std::filesystem::path& dataFolder,
                                    const std::string& event);
// Replaces the event's ghost atomically, as the map saves are written: a write cut short leaves
// the old ghost. Returns whether it was written (a log line says why not).
bool SaveGhost(const std::filesystem::path& dataFolder, const GhostTrack& track);

}  // namespace game::ghosts
