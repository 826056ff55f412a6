/*
 * Fills a store file through a short-lived Preferences object, so the rows take the same write
 * path as in play, and names the files that can lie beside a store.
 */
#include "platform/engine/preferences_file.h"

namespace engine {

bool WritePreferencesFile(const std::filesystem::path& file,
                          const std::vector<std::pair<std::string, Preferences::Value>>& entries,
                          std::string& error) {
    Preferences store(file);
    if (store.State() != PreferencesState::Saving) {
        error = "cannot write the store " + file.string();
        return false;
    }
    // Opening loads any rows already in the file; left in place, they would mix with the entries.
    store.DeleteAll();
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            store.SetInt(key, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            store.SetFloat(key, *f);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
    // One check after the loop is enough, since a failed Set stays pending and is retried by later
    // ones.
    if (store.State() != PreferencesState::Saving || store.UnsavedCount() != 0) {
        error = "could not write every value into " + file.string();
        return false;
    }
    return true;
}

std::vector<std::filesystem::path> PreferencesCompanions(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> out;
    // Suffixes follow the whole name: a.db gives a.db-wal. A backup cut short can leave
    // .backup-new.
    for (const char* suffix : {"-wal", "-shm", "-journal", ".backup", ".backup-new"})
        out.emplace_back(file.native() + suffix);
    return out;
}

}  // namespace engine
