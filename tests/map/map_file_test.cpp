#include "map/map_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string_view>

#include "map/map_data.h"
#include "map/save_system.h"
#include "map_test_util.h"
#include "platform/nrbf/dictionary.h"
#include "platform/nrbf/writer.h"

namespace {

using map_test::ReadBytes;
using map_test::WriteBytes;
using Zembla::MapData;
using Zembla::MapDateTime;
namespace map_file = Zembla::map_file;

// Little-endian MS-NRBF fields, written out by hand for the expected files below.
class Bytes {
public:
    Bytes& U8(uint8_t v) {
        b_.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& F32(float v) { return I32(std::bit_cast<int32_t>(v)); }
    // LengthPrefixedString: the UTF-8 length in 7-bit groups, low group first, then the bytes.
    Bytes& Str(std::string_view s) {
        size_t n = s.size();
        while (n >= 0x80) {
            U8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<uint8_t>(n));
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    const std::vector<uint8_t>& get() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

const std::string kCore =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kGame = "Sideslip, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kString = "[System.String, " + kCore + "]";
const std::string kSingle = "[System.Single, " + kCore + "]";
const std::string kSceneArg = "[Zembla.MapSceneData, " + kGame + "]";
const std::string kPointArg = "[Zembla.Vector2IData, " + kGame + "]";
const std::string kGeneric = "System.Collections.Generic.";

// 2024-01-02 03:04:05 as ticks since 0001-01-01, with the kind bits 62-63 set to 2 (local).
constexpr uint64_t kLastSave = 0x88DC0B3F7ABFC080ull;

// One scene "Town" with the points [3, -7] (radius 10) and [4, 5] (radius 2.5), revealed in
// that order.
std::shared_ptr<MapData> SmallMap() {
    auto data = std::make_shared<MapData>("player");
    data->last_save = {kLastSave};
    auto town = data->GetSceneData("Town");
    town->Reveal({3, -7}, 10.0f);
    town->Reveal({4, 5}, 2.5f);
    return data;
}

// The file .NET's BinaryFormatter writes for SmallMap(). Object ids come from one counter
// that every id request advances: the root takes 1, the library 2, then each object in the
// order it is first met (reference members queue their object, breadth first); structs written
// inline take the next number negated.
std::vector<uint8_t> SmallMapBytes() {
    const std::string sceneDict = kGeneric + "Dictionary`2[" + kString + "," + kSceneArg + "]";
    const std::string scenePair = kGeneric + "KeyValuePair`2[" + kString + "," + kSceneArg + "]";
    const std::string fogDict = kGeneric + "Dictionary`2[" + kPointArg + "," + kSingle + "]";
    const std::string fogPair = kGeneric + "KeyValuePair`2[" + kPointArg + "," + kSingle + "]";
    const std::string stringComparer = kGeneric + "GenericEqualityComparer`1[" + kString + "]";
    // Vector2IData is a struct without IEquatable, so its default comparer is the object one.
    const std::string pointComparer = kGeneric + "ObjectEqualityComparer`1[" + kPointArg + "]";
    Bytes b;
    // SerializationHeaderRecord: RecordType 0, RootId 1, HeaderId -1, version 1.0.
    b.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
    // BinaryLibrary: RecordType 12, LibraryId 2, LibraryName.
    b.U8(0x0C).I32(2).Str(kGame);
    // ClassWithMembersAndTypes (5): ObjectId 1, Name, MemberCount 4, MemberNames,
    // BinaryTypeEnums String, String, Primitive, SystemClass; additional infos: DateTime (13)
    // for last_save and the dictionary's class name for scenes_data; LibraryId 2.
    b.U8(0x05).I32(1).Str("Zembla.MapData").I32(4);
    b.Str("filename").Str("version").Str("last_save").Str("scenes_data");
    b.U8(0x01).U8(0x01).U8(0x00).U8(0x03);
    b.U8(0x0D).Str(sceneDict).I32(2);
    //   filename: BinaryObjectString (6), ObjectId 3.
    b.U8(0x06).I32(3).Str("player");
    //   version: BinaryObjectString, ObjectId 4.
    b.U8(0x06).I32(4).Str("1.00");
    //   last_save: the DateTime inline, 8 bytes.
    b.U64(kLastSave);
    //   scenes_data: MemberReference (9) to object 5.
    b.U8(0x09).I32(5);
    // SystemClassWithMembersAndTypes (4): ObjectId 5, the scene dictionary, members Version
    // (Primitive Int32), Comparer (SystemClass), HashSize (Primitive Int32), KeyValuePairs
    // (SystemClass, the pair array type).
    b.U8(0x04).I32(5).Str(sceneDict).I32(4);
    b.Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    b.U8(0x00).U8(0x03).U8(0x00).U8(0x03);
    b.U8(0x08).Str(stringComparer).U8(0x08).Str(scenePair + "[]");
    //   Version 1 (one scene added), Comparer -> 6, HashSize 3, KeyValuePairs -> 7.
    b.I32(1).U8(0x09).I32(6).I32(3).U8(0x09).I32(7);
    // SystemClassWithMembersAndTypes: ObjectId 6, the string comparer, no members.
    b.U8(0x04).I32(6).Str(stringComparer).I32(0);
    // BinaryArray (7): ObjectId 7, BinaryArrayType Single (0), Rank 1, Length 1, element type
    // SystemClass with the pair's class name.
    b.U8(0x07).I32(7).U8(0x00).I32(1).I32(1).U8(0x03).Str(scenePair);
    //   Element 0, a pair struct inline: SystemClassWithMembersAndTypes, ObjectId -8, members
    //   key (String) and value (Class Zembla.MapSceneData of library 2).
    b.U8(0x04).I32(-8).Str(scenePair).I32(2).Str("key").Str("value");
    b.U8(0x01).U8(0x04).Str("Zembla.MapSceneData").I32(2);
    //     key: BinaryObjectString, ObjectId 9; value: MemberReference to object 10.
    b.U8(0x06).I32(9).Str("Town");
    b.U8(0x09).I32(10);
    // ClassWithMembersAndTypes: ObjectId 10, Zembla.MapSceneData, one member fog_reveal
    // (SystemClass, the fog dictionary), LibraryId 2.
    b.U8(0x05).I32(10).Str("Zembla.MapSceneData").I32(1).Str("fog_reveal");
    b.U8(0x03).Str(fogDict).I32(2);
    //   fog_reveal: MemberReference to object 11.
    b.U8(0x09).I32(11);
    // SystemClassWithMembersAndTypes: ObjectId 11, the fog dictionary.
    b.U8(0x04).I32(11).Str(fogDict).I32(4);
    b.Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    b.U8(0x00).U8(0x03).U8(0x00).U8(0x03);
    b.U8(0x08).Str(pointComparer).U8(0x08).Str(fogPair + "[]");
    //   Version 2 (two points added), Comparer -> 12, HashSize 3, KeyValuePairs -> 13.
    b.I32(2).U8(0x09).I32(12).I32(3).U8(0x09).I32(13);
    // SystemClassWithMembersAndTypes: ObjectId 12, the point comparer, no members.
    b.U8(0x04).I32(12).Str(pointComparer).I32(0);
    // BinaryArray: ObjectId 13, Single, Rank 1, Length 2, SystemClass pair type.
    b.U8(0x07).I32(13).U8(0x00).I32(1).I32(2).U8(0x03).Str(fogPair);
    //   Element 0: SystemClassWithMembersAndTypes, ObjectId -14, members key (Class
    //   Zembla.Vector2IData of library 2) and value (Primitive Single, 11).
    b.U8(0x04).I32(-14).Str(fogPair).I32(2).Str("key").Str("value");
    b.U8(0x04).U8(0x00).Str("Zembla.Vector2IData").I32(2).U8(0x0B);
    //     key, a struct inline: ClassWithMembersAndTypes, ObjectId -15, members x and y
    //     (Primitive Int32 both), LibraryId 2, then x = 3, y = -7.
    b.U8(0x05).I32(-15).Str("Zembla.Vector2IData").I32(2).Str("x").Str("y");
    b.U8(0x00).U8(0x00).U8(0x08).U8(0x08).I32(2);
    b.I32(3).I32(-7);
    //     value: 10.0f.
    b.F32(10.0f);
    //   Element 1: ClassWithId (1), ObjectId -16, MetadataId -14 (the pair's record above).
    b.U8(0x01).I32(-16).I32(-14);
    //     key: ClassWithId, ObjectId -17, MetadataId -15; x = 4, y = 5; value 2.5f.
    b.U8(0x01).I32(-17).I32(-15).I32(4).I32(5);
    b.F32(2.5f);
    // MessageEnd.
    b.U8(0x0B);
    return b.get();
}

TEST(MapFile, SmallSaveIsByteForByteWhatDotNetWrites) {
    auto bytes = map_file::Encode(*SmallMap());
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const auto expected = SmallMapBytes();
    ASSERT_EQ(bytes.value().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(bytes.value()[i], expected[i]) << "first difference at offset " << i;

    // Reading the hand-made bytes gives the map back, and writing that gives the same bytes.
    auto decoded = map_file::Decode(expected);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const MapData& d = *decoded.value();
    EXPECT_EQ(d.filename, "player");
    EXPECT_EQ(d.version, "1.00");
    EXPECT_EQ(d.last_save.raw, kLastSave);
    ASSERT_EQ(d.scenes_data.size(), 1u);
    const auto& town = *d.scenes_data.Find("Town");
    EXPECT_EQ(*town->fog_reveal.Find({3, -7}), 10.0f);
    EXPECT_EQ(*town->fog_reveal.Find({4, 5}), 2.5f);
    EXPECT_EQ(map_file::Encode(d).value(), expected);
}

TEST(MapFile, TwoScenesRoundTripWithTheirDictionaryState) {
    MapData data("slot2");
    data.last_save = {0xC8DC0B3F7ABFC080ull};  // kind bits 3: local, in a repeated hour
    auto town = data.GetSceneData("Town");
    for (int i = 0; i < 40; ++i) town->Reveal({i, 100 - i}, 0.5f * i);
    town->Reveal({5, 95}, 99.0f);  // a replaced radius moves the change counter too
    auto desert = data.GetSceneData("Desert");
    desert->Reveal({-3, 120}, 10.0f);
    // The same scene object filed under a second name stays one object.
    data.scenes_data.Set("Desert (night)", desert);

    auto bytes = map_file::Encode(data);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto back = map_file::Decode(bytes.value());
    ASSERT_TRUE(back.ok()) << back.error();
    const MapData& d = *back.value();
    EXPECT_EQ(d.filename, "slot2");
    EXPECT_EQ(d.last_save, data.last_save);
    EXPECT_EQ(d.scenes_data.version(), data.scenes_data.version());
    EXPECT_EQ(d.scenes_data.hash_size(), data.scenes_data.hash_size());
    std::vector<std::string> names;
    for (const auto& [name, scene] : d.scenes_data) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Town", "Desert", "Desert (night)"}));
    const auto& t = *d.scenes_data.Find("Town");
    EXPECT_EQ(t->fog_reveal.size(), 40u);
    EXPECT_EQ(t->fog_reveal.version(), 41);
    EXPECT_EQ(t->fog_reveal.hash_size(), town->fog_reveal.hash_size());
    auto it = t->fog_reveal.begin();
    for (const auto& [point, radius] : town->fog_reveal) {
        EXPECT_EQ(it->first, point);
        EXPECT_EQ(it->second, radius);
        ++it;
    }
    EXPECT_EQ(*d.scenes_data.Find("Desert"), *d.scenes_data.Find("Desert (night)"));
    EXPECT_EQ(map_file::Encode(d).value(), bytes.value());
}

constexpr nrbf::TypeRef kInt32Type = nrbf::TypeRef::Primitive(nrbf::PrimitiveType::Int32);
constexpr nrbf::TypeRef kSingleType = nrbf::TypeRef::Primitive(nrbf::PrimitiveType::Single);

// Builds save files by hand that leave members out or hold the wrong things.
class MapFileGraphs : public map_test::MapFixture {
protected:
    nrbf::Graph g;
    int32_t lib = g.AddLibrary(map_file::kLibrary);
    nrbf::TypeRef sceneType = g.ClassType("Zembla.MapSceneData", lib);
    nrbf::TypeRef pointType = g.ClassType("Zembla.Vector2IData", lib);

    void Save(const std::string& name) {
        auto bytes = nrbf::Write(g);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        WriteBytes(SavePath(name), bytes.value());
    }
    nrbf::NodeId SceneDictionary(std::span<const nrbf::KeyValue> entries) {
        return nrbf::AddDictionary(g, nrbf::DictionaryDef(nrbf::TypeRef::String(), sceneType),
                                   entries);
    }
    uint32_t MapLayoutWithScenes() {
        return g.AddLayout(
            "Zembla.MapData", lib,
            {{"filename", nrbf::TypeRef::String()},
             {"scenes_data", nrbf::DictionaryMemberType(g, nrbf::TypeRef::String(), sceneType)}});
    }
};

TEST_F(MapFileGraphs, MembersLeftOutLoadAsEmpty) {
    // A scene object without fog_reveal, and a scene entry that holds nothing at all.
    const nrbf::NodeId bare = g.AddClass(g.AddLayout("Zembla.MapSceneData", lib, {}));
    const nrbf::KeyValue scenes[] = {
        {nrbf::Value::Object(g.AddString("Town")), nrbf::Value::Object(bare)},
        {nrbf::Value::Object(g.AddString("Void")), nrbf::Value::Null()}};
    const nrbf::NodeId root = g.AddClass(MapLayoutWithScenes());
    g.Set(root, 0, nrbf::Value::Object(g.AddString("old")));
    g.Set(root, 1, nrbf::Value::Object(SceneDictionary(scenes)));
    g.set_root(root);
    Save("old");

    engine::LogCapture log;
    auto data = MapData::Load("old");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->filename, "old");
    EXPECT_EQ(data->version, "");  // never checked on load
    EXPECT_TRUE(data->GetSceneData("Town")->fog_reveal.empty());
    ASSERT_NE(*data->scenes_data.Find("Void"), nullptr);
    EXPECT_TRUE(data->GetSceneData("Void")->fog_reveal.empty());
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);

    // A map data object without even its scene dictionary.
    nrbf::Graph bareMap;
    bareMap.set_root(bareMap.AddClass(
        bareMap.AddLayout("Zembla.MapData", bareMap.AddLibrary(map_file::kLibrary), {})));
    WriteBytes(SavePath("older"), nrbf::Write(bareMap).value());
    auto older = MapData::Load("older");
    ASSERT_NE(older, nullptr);
    EXPECT_TRUE(older->scenes_data.empty());
}

TEST_F(MapFileGraphs, WrongContentIsReportedAndNeverLoaded) {
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* reason;
    };
    const Case cases[] = {
        {"another class at the root",
         [&] { g.set_root(g.AddClass(g.AddLayout("Zembla.Other", lib, {}))); }, "Zembla.Other"},
        {"a number where the name belongs",
         [&] {
             const auto root =
                 g.AddClass(g.AddLayout("Zembla.MapData", lib, {{"filename", kInt32Type}}));
             g.Set(root, 0, nrbf::Value::Int32(7));
             g.set_root(root);
         },
         "filename"},
        {"the same grid point twice",
         [&] {
             const auto pointLayout =
                 g.AddLayout("Zembla.Vector2IData", lib, {{"x", kInt32Type}, {"y", kInt32Type}});
             std::vector<nrbf::KeyValue> points;
             for (int i = 0; i < 2; ++i) {
                 const auto p = g.AddClass(pointLayout, true);
                 g.Set(p, 0, nrbf::Value::Int32(1));
                 g.Set(p, 1, nrbf::Value::Int32(2));
                 points.push_back({nrbf::Value::Object(p), nrbf::Value::Single(3)});
             }
             const auto fog =
                 nrbf::AddDictionary(g, nrbf::DictionaryDef(pointType, kSingleType), points);
             const auto scene = g.AddClass(g.AddLayout(
                 "Zembla.MapSceneData", lib,
                 {{"fog_reveal", nrbf::DictionaryMemberType(g, pointType, kSingleType)}}));
             g.Set(scene, 0, nrbf::Value::Object(fog));
             const nrbf::KeyValue scenes[] = {
                 {nrbf::Value::Object(g.AddString("Town")), nrbf::Value::Object(scene)}};
             const auto root = g.AddClass(MapLayoutWithScenes());
             g.Set(root, 1, nrbf::Value::Object(SceneDictionary(scenes)));
             g.set_root(root);
         },
         "[1, 2] is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g = nrbf::Graph();
        lib = g.AddLibrary(map_file::kLibrary);
        sceneType = g.ClassType("Zembla.MapSceneData", lib);
        pointType = g.ClassType("Zembla.Vector2IData", lib);
        c.build();
        Save("bad");
        const auto before = ReadBytes(SavePath("bad"));
        Zembla::ResetMapStatics();
        Zembla::MapRuntime::Attach(eng());
        engine::LogCapture log;
        EXPECT_EQ(MapData::Load("bad"), nullptr);
        ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Lines()[0].text.rfind("Error Loading Data ", 0), 0u);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(ReadBytes(SavePath("bad")), before);
    }
}

TEST(MapFile, DamagedCopiesOfASaveNeverCrashTheReader) {
    engine::SetLogEcho(false);
    const auto good = SmallMapBytes();
    // Every cut-off copy fails to read.
    for (size_t n = 0; n < good.size(); ++n) {
        auto r = map_file::Decode(std::span(good.data(), n));
        ASSERT_FALSE(r.ok()) << "a copy cut at " << n << " bytes was accepted";
    }
    // Every single flipped byte either reads as some map or fails with a message.
    for (size_t i = 0; i < good.size(); ++i) {
        auto copy = good;
        copy[i] ^= 0xA5;
        auto r = map_file::Decode(copy);
        if (!r.ok()) {
            EXPECT_FALSE(r.error().empty());
        }
    }
    engine::SetLogEcho(true);
}

}  // namespace
