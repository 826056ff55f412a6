#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "map/map_data.h"
#include "platform/nrbf/graph.h"
#include "platform/nrbf/types.h"

namespace Zembla {

// The map save file: one MS-NRBF object graph of a Zembla.MapData with its scene dictionary,
// the Zembla.MapSceneData objects and their Vector2IData -> Single fog dictionaries, in the
// form .NET's BinaryFormatter gives those classes.
namespace map_file {

// Identity of the game's code library, named by the file's library record.
inline constexpr std::string_view kLibrary =
    "Sideslip, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kMapDataClass = "Zembla.MapData";
inline constexpr std::string_view kSceneDataClass = "Zembla.MapSceneData";
inline constexpr std::string_view kGridPointClass = "Zembla.Vector2IData";

nrbf::Graph ToGraph(const MapData& data);
// Fails, with a message, for a graph that is not a map data object or holds members of the
// wrong types. Members the graph leaves out get their empty values.
nrbf::Result<std::shared_ptr<MapData>> FromGraph(const nrbf::Graph& graph);

nrbf::Result<std::vector<uint8_t>> Encode(const MapData& data);
nrbf::Result<std::shared_ptr<MapData>> Decode(std::span<const uint8_t> bytes);

}  // namespace map_file
}  // namespace Zembla
