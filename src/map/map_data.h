#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "map/dictionary.h"
#include "map/map_scene_data.h"

namespace Zembla {

// A date and time as the save file keeps it: 100 ns ticks since 0001-01-01 00:00 in bits 0-61
// and the kind (0 unspecified, 1 UTC, 2 local) in bits 62-63, kept whole so a file read and
// written again keeps its value bit for bit.
struct MapDateTime {
    uint64_t raw = 0;

    // The local wall-clock time now, marked local.
    static MapDateTime Now();
    int64_t Ticks() const;
    // "yyyy-mm-dd hh:mm:ss" of the ticks as they are (no time-zone conversion).
    std::string ToString() const;
    friend bool operator==(const MapDateTime&, const MapDateTime&) = default;
};

// All fog data of one player: a set per scene, plus the save it belongs to. One map data object
// is current for the whole run (held in a static slot, not by a scene object).
class MapData : public std::enable_shared_from_this<MapData> {
public:
    static constexpr std::string_view VERSION = "1.00";

    std::string filename;  // save name, without folder and extension
    std::string version;
    MapDateTime last_save;
    Dictionary<std::string, std::shared_ptr<MapSceneData>> scenes_data;

    // The save name of the current map data, and the current map data.
    static inline std::string file_loaded;
    static inline std::shared_ptr<MapData> map_data;

    explicit MapData(std::string filename);

    // Mends what a save file can leave out: a scene entry without data gets an empty set.
    void FixData();
    // The scene's set, created empty (and stored) on its first visit. Never null.
    std::shared_ptr<MapSceneData> GetSceneData(const std::string& scene);
    // Saves this object under the current save name (and makes it current).
    bool Save();

    // Makes `data` current under `filename`, stamps it and writes it. Nothing for an empty name
    // or no data. Returns whether the file was written (the data is current either way).
    static bool Save(const std::string& filename, std::shared_ptr<MapData> data);
    // The last written save name, or "player".
    static std::string GetLastSave();
    static std::shared_ptr<MapData> NewGame();
    // A fresh current map data object; writes nothing.
    static std::shared_ptr<MapData> NewGame(const std::string& filename);
    // Reads the save unless it is already current. Null when the file is missing or unreadable,
    // even if another map was current before.
    static std::shared_ptr<MapData> Load(const std::string& filename);
    static std::shared_ptr<MapData> LoadLast();
    // Keeps the current map data whatever its name; otherwise loads the save, or starts a new one.
    static std::shared_ptr<MapData> AutoLoad(const std::string& filename);
    static void Unload();
    // Deletes the save; when it is the current one, the current data starts over empty.
    static void Delete(const std::string& filename);
    static bool IsLoaded();
    static std::shared_ptr<MapData> Get();
};

}  // namespace Zembla
