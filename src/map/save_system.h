#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "map/save_lock.h"

namespace Zembla {

class MapData;

// Map save files in the persistent data folder of the attached engine (MapRuntime), and the
// name of the last one written, kept in its preferences store.
class SaveSystem {
public:
    // Preferences key (string) of the last written save name.
    static constexpr std::string_view last_save_id = "last_save_map";
    static constexpr std::string_view extension = ".map";
    // Saves far beyond any real map (a full default grid is a few hundred kilobytes) are
    // refused before they are read into memory, by the game and by the sideslip-map tool.
    static constexpr std::uintmax_t max_file_bytes = 64u << 20;
    // How long a save waits for another writer (a save takes milliseconds).
    static constexpr std::chrono::milliseconds lock_wait{5000};

    enum class LoadStatus {
        Loaded,
        Missing,
        InvalidName,
        NoEngine,
        NotAFile,  // a folder, a pipe or a device under the save's name
        PermissionDenied,
        TooLarge,
        Unreadable,  // any other error while reading
        Damaged,     // read, but not a map save
    };
    struct LoadResult {
        std::shared_ptr<MapData> data;  // set only when Loaded
        LoadStatus status = LoadStatus::Missing;
        std::string error;  // what is wrong, naming the file; empty when Loaded or Missing
    };

    // False for an empty or blank name, a name with "." (which also rules out ".." and a
    // second extension), and a name with a character that could not stay inside the data
    // folder or that the file system forbids: "/", "\", NUL and other control characters.
    static bool IsValidFilename(std::string_view filename);
    // The data folder, "/", the name, ".map". Empty without an attached engine or data folder.
    static std::filesystem::path GetSavePath(std::string_view filename);

    // Replaces the save with the object graph of `data`. The new content goes to a temporary
    // file in the save's folder first, reaches the disk, and only then takes the save's place,
    // so a write cut short leaves the old save as it was. A save that is a symbolic link is
    // written through to its target; a save without write permission (or a folder, a device)
    // is refused. Holds the save lock while it writes. Returns whether the save was written.
    static bool SaveFile(std::string_view filename, const MapData& data);
    // Null when the name is invalid, the file is missing, or it cannot be read as map data;
    // every reason but a missing file is logged ("Error Loading Data ..."). Also removes the
    // temporary files that interrupted saves left in the data folder, when no writer holds the
    // save lock.
    static std::shared_ptr<MapData> LoadFile(std::string_view filename);
    // LoadFile with the reason spelled out instead of logged, for callers that word their own.
    static LoadResult ReadSave(std::string_view filename);
    // The save lock for a read-modify-write of `filename` (load, change, save): the lock of the
    // folder its bytes live in, following a symbolic link. SaveFile inside it nests.
    static SaveLock LockSave(std::string_view filename, std::chrono::milliseconds wait = lock_wait);
    static void DeleteFile(std::string_view filename);
    static bool DoesFileExist(std::string_view filename);
    // Save names in the data folder: for every file whose name ends with ".map", the part
    // before its first ".", each once, in folder listing order.
    static std::vector<std::string> GetAllSave();
    static void SetLastSave(std::string_view filename);
    static std::string GetLastSave();
};

}  // namespace Zembla
