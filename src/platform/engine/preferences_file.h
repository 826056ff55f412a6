#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/preferences.h"

namespace engine {

// Writes a new store file at `file` (which must not be open) holding exactly these entries. False,
// with `error`, when it could not be written in full.
bool WritePreferencesFile(const std::filesystem::path& file,
                          const std::vector<std::pair<std::string, Preferences::Value>>& entries,
                          std::string& error);

// The files that go with a store file and describe its contents too: its write-ahead log, its
// shared-memory index, a rollback journal and the backup of its last close. A store file that
// replaces another must not find the old one's beside it.
std::vector<std::filesystem::path> PreferencesCompanions(const std::filesystem::path& file);

}  // namespace engine
