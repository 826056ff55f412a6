/*
 * Converts map data to the bytes of a save file and back, with an nrbf object graph in between.
 * Encode builds the graph with GraphBuilder and writes it; Decode reads the bytes into a graph,
 * and GraphReader turns that into a new MapData. Each dictionary's version and hash size travel
 * along with its entries in both directions. The reader checks class names and value types on the
 * way, and the first mismatch ends the read with a message in place of data.
 */
#include "map/map_file.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/nrbf/dictionary.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace Zembla::map_file {
namespace {

using nrbf::Error;
using nrbf::Graph;
using nrbf::NodeId;
using nrbf::PrimitiveType;
using nrbf::Result;
using nrbf::TypeRef;
using nrbf::Value;

constexpr TypeRef kInt32 = TypeRef::Primitive(PrimitiveType::Int32);
constexpr TypeRef kSingle = TypeRef::Primitive(PrimitiveType::Single);

// Turns a map data object into its graph; layouts and types are made once.
class GraphBuilder {
public:
    // The types come before the layouts, because the dictionary members are described by them. A
    // member's place in its layout is the slot number Set uses later, so the lists here and the
    // numbers in Map and Scene must change together.
    explicit GraphBuilder(Graph& g) : g_(g) {
        const int32_t lib = g_.AddLibrary(kLibrary);
        grid_point_type_ = g_.ClassType(kGridPointClass, lib);
        scene_type_ = g_.ClassType(kSceneDataClass, lib);
        grid_point_layout_ = g_.AddLayout(kGridPointClass, lib, {{"x", kInt32}, {"y", kInt32}});
        scene_layout_ = g_.AddLayout(
            kSceneDataClass, lib,
            {{"fog_reveal", nrbf::DictionaryMemberType(g_, grid_point_type_, kSingle)}});
        map_layout_ = g_.AddLayout(
            kMapDataClass, lib,
            {{"filename", TypeRef::String()},
             {"version", TypeRef::String()},
             {"last_save", TypeRef::Primitive(PrimitiveType::DateTime)},
             {"scenes_data", nrbf::DictionaryMemberType(g_, TypeRef::String(), scene_type_)}});
    }

    NodeId Map(const MapData& data) {
        const NodeId root = g_.AddClass(map_layout_);
        g_.Set(root, 0, Value::Object(g_.AddString(data.filename)));
        g_.Set(root, 1, Value::Object(g_.AddString(data.version)));
        // The raw value keeps the kind bits along with the ticks.
        g_.Set(root, 2, Value::DateTime(data.last_save.raw));

        std::vector<nrbf::KeyValue> scenes;
        scenes.reserve(data.scenes_data.size());
        for (const auto& [name, scene] : data.scenes_data) {
            const Value key = Value::Object(g_.AddString(name));
            // A scene without data is written as null and reads back as null; MapData::Load then
            // has FixData give it an empty set.
            scenes.push_back({key, scene ? Value::Object(Scene(*scene)) : Value::Null()});
        }
        nrbf::DictionaryDef def(TypeRef::String(), scene_type_);
        def.version = data.scenes_data.version();
        def.hash_size = data.scenes_data.hash_size();
        g_.Set(root, 3, Value::Object(nrbf::AddDictionary(g_, def, scenes)));
        return root;
    }

private:
    // A scene object filed under two names is written once and referred to twice.
    NodeId Scene(const MapSceneData& scene) {
        // The scene's address is its identity, and kNoNode only holds the place until the node
        // exists. `it` stays usable because nothing else is put in scenes_ before the node is
        // stored.
        auto [it, added] = scenes_.try_emplace(&scene, nrbf::kNoNode);
        if (!added) return it->second;
        const NodeId node = g_.AddClass(scene_layout_);
        it->second = node;

        // For 100 points the reserve below asks for 204 nodes and 508 slots: two nodes and five
        // slots a point, plus a few for what is made once.
        const auto& fog = scene.fog_reveal;
        // Room for the key structs and everything AddDictionary adds (a pair per point, the
        // array, the dictionary), so the node and slot vectors grow once.
        g_.Reserve(2 * fog.size() + 4, 5 * fog.size() + 8);
        std::vector<nrbf::KeyValue> points;
        points.reserve(fog.size());
        for (const auto& [point, radius] : fog) {
            const NodeId key = g_.AddClass(grid_point_layout_, /*value_type=*/true);
            g_.Set(key, 0, Value::Int32(point.x));
            g_.Set(key, 1, Value::Int32(point.y));
            points.push_back({Value::Object(key), Value::Single(radius)});
        }
        nrbf::DictionaryDef def(grid_point_type_, kSingle);
        def.version = fog.version();
        def.hash_size = fog.hash_size();
        g_.Set(node, 0, Value::Object(nrbf::AddDictionary(g_, def, points)));
        return node;
    }

    Graph& g_;
    TypeRef grid_point_type_, scene_type_;
    uint32_t grid_point_layout_ = 0, scene_layout_ = 0, map_layout_ = 0;
    std::unordered_map<const MapSceneData*, NodeId> scenes_;
};

// Reads a graph back. Members left out get their empty values, as the game's own reader always
// allowed; members of the wrong type make the whole file unreadable.
class GraphReader {
public:
    // Only a reference is kept, so the graph must outlive the reader.
    explicit GraphReader(const Graph& g) : g_(g) {}

    Result<std::shared_ptr<MapData>> Map() {
        const NodeId root = g_.root();
        const std::string_view name = g_.ClassName(root);
        if (name != kMapDataClass) {
            return Error{"the file holds " +
                         (name.empty() ? std::string("no object") : "a " + std::string(name)) +
                         ", not a " + std::string(kMapDataClass)};
        }
        // The constructor stamps the current version and time. Both are cleared, so a file that
        // lacks them reads as empty and not as saved just now.
        auto data = std::make_shared<MapData>(std::string());
        data->version.clear();
        data->last_save = {};
        // `||` stops at the first failure, so error_ holds the message of the member that caused
        // it.
        if (!Text(root, "filename", data->filename) || !Text(root, "version", data->version))
            return Error{error_};
        if (const Value* v = g_.Member(root, "last_save")) {
            if (!v->Is(PrimitiveType::DateTime))
                return Error{"MapData.last_save is not a DateTime"};
            data->last_save.raw = v->AsUInt64();
        }
        if (!Scenes(root, data->scenes_data)) return Error{error_};
        return data;
    }

private:
    // Keeps the message for Map and returns false, so a check can report and leave in one
    // statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // A string member; absent or null reads as "".
    bool Text(NodeId node, std::string_view member, std::string& out) {
        const Value* v = g_.Member(node, member);
        // `out` is left untouched here, so the caller must pass it in empty, as Map does.
        if (!v || v->IsNull()) return true;
        const auto text = g_.StringOf(*v);
        if (!text) return Fail("MapData." + std::string(member) + " is not a string");
        out = *text;
        return true;
    }

    // The dictionary a member refers to; nullopt when absent or null (an empty dictionary).
    std::optional<nrbf::DictionaryContents> Dict(NodeId node, std::string_view owner,
                                                 std::string_view member, bool& ok) {
        // nullopt alone does not tell an absent dictionary from a broken one. `ok` is false only
        // for the broken one, so callers test it first.
        ok = true;
        const Value* v = g_.Member(node, member);
        if (!v || v->IsNull()) return std::nullopt;
        if (!v->IsObject()) {
            ok = Fail(std::string(owner) + "." + std::string(member) + " is not an object");
            return std::nullopt;
        }
        auto contents = nrbf::ReadDictionary(g_, v->node);
        if (!contents) {
            ok = Fail(std::string(owner) + "." + std::string(member) + ": " + contents.error());
            return std::nullopt;
        }
        return std::move(contents).value();
    }

    bool Scenes(NodeId root, Dictionary<std::string, std::shared_ptr<MapSceneData>>& out) {
        bool ok;
        auto dict = Dict(root, "MapData", "scenes_data", ok);
        if (!ok) return false;
        if (!dict) return true;
        out.BeginRestore(dict->hash_size, dict->entries.size());
        for (const nrbf::KeyValue& entry : dict->entries) {
            const auto key = g_.StringOf(entry.key);
            if (!key) return Fail("a scene name in MapData.scenes_data is not a string");
            std::shared_ptr<MapSceneData> scene;
            if (!entry.value.IsNull()) {
                if (!entry.value.IsObject() || g_.ClassName(entry.value.node) != kSceneDataClass)
                    return Fail("the data of scene \"" + std::string(*key) + "\" is not a " +
                                std::string(kSceneDataClass));
                scene = Scene(entry.value.node);
                // Null from Scene means a failure already recorded in error_; an entry whose value
                // is null skips this block and is accepted.
                if (!scene) return false;
            }
            if (!out.Add(std::string(*key), std::move(scene)))
                return Fail("scene \"" + std::string(*key) + "\" is listed twice");
        }
        // Set last, so the file's number stands whatever the adds did to it.
        out.SetVersion(dict->version);
        return true;
    }

    std::shared_ptr<MapSceneData> Scene(NodeId node) {
        // The same object filed under two names stays one object.
        if (auto it = scenes_.find(node); it != scenes_.end()) return it->second;
        auto scene = std::make_shared<MapSceneData>();
        bool ok;
        auto dict = Dict(node, "MapSceneData", "fog_reveal", ok);
        if (!ok) return nullptr;
        if (dict && !Points(*dict, scene->fog_reveal)) return nullptr;
        // Filed only once complete; a failure above ends the whole read.
        scenes_.emplace(node, scene);
        return scene;
    }

    bool Points(const nrbf::DictionaryContents& dict, Dictionary<Vector2IData, float>& out) {
        nrbf::MemberFinder x("x"), y("y");
        out.BeginRestore(dict.hash_size, dict.entries.size());
        for (const nrbf::KeyValue& entry : dict.entries) {
            if (!entry.key.IsObject() || g_.ClassName(entry.key.node) != kGridPointClass)
                return Fail("a fog point key is not a " + std::string(kGridPointClass));
            Vector2IData point;
            if (!Coordinate(x.Find(g_, entry.key.node), point.x) ||
                !Coordinate(y.Find(g_, entry.key.node), point.y))
                return false;
            if (!entry.value.Is(PrimitiveType::Single))
                return Fail("the radius of fog point " + point.ToString() + " is not a Single");
            // Two entries with equal x and y are refused: a file that lists (3, 4) twice is
            // unreadable, even if both radii agree.
            if (!out.Add(point, entry.value.AsSingle()))
                return Fail("fog point " + point.ToString() + " is listed twice");
        }
        out.SetVersion(dict.version);
        return true;
    }

    bool Coordinate(const Value* v, int32_t& out) {
        if (!v) return true;  // left out: 0
        if (!v->Is(PrimitiveType::Int32)) return Fail("a fog point coordinate is not an Int32");
        out = v->AsInt32();
        return true;
    }

    const Graph& g_;
    std::string error_;
    // Finished scenes by node. Names that refer to the same node share one object, so fog revealed
    // under one shows under the other.
    std::unordered_map<NodeId, std::shared_ptr<MapSceneData>> scenes_;
};

}  // namespace

Graph ToGraph(const MapData& data) {
    Graph g;
    GraphBuilder builder(g);
    g.set_root(builder.Map(data));
    return g;
}

Result<std::shared_ptr<MapData>> FromGraph(const Graph& graph) {
    // The reader is a temporary, but the result holds its own copies of the names and points, so
    // the graph may go afterwards.
    return GraphReader(graph).Map();
}

Result<std::vector<uint8_t>> Encode(const MapData& data) {
    return nrbf::Write(ToGraph(data));
}

Result<std::shared_ptr<MapData>> Decode(std::span<const uint8_t> bytes) {
    auto graph = nrbf::Read(bytes);
    // Bytes that form no graph fail here with the nrbf reader's own message; a readable graph of
    // another class fails in FromGraph.
    if (!graph) return Error{graph.error()};
    return FromGraph(graph.value());
}

}  // namespace Zembla::map_file
