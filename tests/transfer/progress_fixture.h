#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ghosts/ghost_codec.h"
#include "map/map_data.h"
#include "map/map_file.h"
#include "platform/engine/folder_swap.h"
#include "platform/engine/preferences.h"
#include "temp_folder.h"

namespace transfertest {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A map save with `points` revealed fog points of the city.
inline std::vector<std::uint8_t> MapSaveBytes(const std::string& name, int points) {
    Zembla::MapData data(name);
    data.version = std::string(Zembla::MapData::VERSION);
    auto scene = data.GetSceneData("City");
    for (int i = 0; i < points; ++i) scene->Reveal({i % 97, i / 97}, 1);
    return Zembla::map_file::Encode(data).value();
}

// A ghost of `seconds` of an event, driving in a line.
inline std::vector<std::uint8_t> GhostBytes(const std::string& event, float seconds, int score) {
    game::ghosts::GhostTrack t;
    t.event = event;
    t.carName = "YaMumsCar";
    t.finalScore = score;
    for (int i = 0; i <= static_cast<int>(seconds * 20); ++i) {
        game::ghosts::GhostPose p;
        p.position = {-265, 0.8f, -26 + 0.5f * static_cast<float>(i)};
        p.bankedScore = score * i / static_cast<int>(seconds * 20);
        t.samples.push_back(p);
    }
    return game::ghosts::EncodeGhost(t);
}

// Everything a data folder holds as the player's progress, read as the game reads it: the
// store's values (after any swap a kill left is finished) and the bytes of its other files.
struct FolderState {
    std::vector<std::pair<std::string, engine::Preferences::Value>> store;
    std::map<std::string, std::vector<std::uint8_t>> files;
    bool operator==(const FolderState&) const = default;
};

inline FolderState ReadState(const fs::path& folder) {
    FolderState s;
    std::string report;
    engine::FinishFolderSwap(folder, report);
    {
        engine::Preferences store(folder / "preferences.sqlite");
        s.store = store.Entries();
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), folder).string();
        // Progress files (the backup, with the temporary file a kill may leave of it) are no
        // part of the progress itself.
        if (!it->is_regular_file() || rel.ends_with(".sideslip") ||
            rel.find(".sideslip.") != std::string::npos || rel.starts_with("preferences.sqlite"))
            continue;
        s.files[rel] = ReadBytes(it->path());
    }
    return s;
}

// A data folder with a store, map saves and ghosts of its own.
inline void MakeProgress(const fs::path& folder, int cash, const std::vector<std::string>& maps,
                         const std::vector<std::string>& ghostEvents, int mapPoints = 40) {
    {
        engine::Preferences store(folder / "preferences.sqlite");
        store.SetInt("TotalCash", cash);
        store.SetInt("OwnsTheSussBus", 1);
        store.SetInt("HighScore01-0", cash * 3);
        store.SetFloat("TheSussBus_MaximumSpeed", 181.5f);
        store.SetString("last_save_map", maps.empty() ? "" : maps.front());
    }
    for (const std::string& m : maps) WriteBytes(folder / (m + ".map"), MapSaveBytes(m, mapPoints));
    for (const std::string& g : ghostEvents)
        WriteBytes(folder / "ghosts" / (g + ".ghost"), GhostBytes(g, 60, cash));
}

}  // namespace transfertest
