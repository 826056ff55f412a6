#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

    // False for an empty or blank name, a name with "." (which also rules out ".." and a
    // second extension), and a name with a character that could not stay inside the data
    // folder or that the file system forbids: "/", "\", NUL and other control characters.
    static bool IsValidFilename(std::string_view filename);
    // The data folder, "/", the name, ".map". Empty without an attached engine.
    static std::filesystem::path GetSavePath(std::string_view filename);

    // Replaces the save with the object graph of `data`. The new content goes to a temporary
    // file in the same folder first, reaches the disk, and only then takes the save's place, so
    // a write cut short leaves the old save as it was. Returns whether the save was written.
    static bool SaveFile(std::string_view filename, const MapData& data);
    // Null when the name is invalid, the file is missing, or it cannot be read as map data.
    // Also removes the temporary files that interrupted saves left in the data folder.
    static std::shared_ptr<MapData> LoadFile(std::string_view filename);
    static void DeleteFile(std::string_view filename);
    static bool DoesFileExist(std::string_view filename);
    // Save names in the data folder: for every file whose name ends with ".map", the part
    // before its first ".", each once, in folder listing order.
    static std::vector<std::string> GetAllSave();
    static void SetLastSave(std::string_view filename);
    static std::string GetLastSave();
};

}  // namespace Zembla
