// The writer against what .NET's BinaryFormatter wrote: byte-identical rewrites of the samples,
// dictionaries built from scratch, and the id and record rules of a map-save-like graph.
#include "platform/nrbf/writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "nrbf_test_util.h"
#include "platform/nrbf/dictionary.h"

namespace nrbf {
namespace {

using test::LoadSample;

const char* const kSamples[] = {
    "dotnet_runtime_Dictionary_string_string.nrbf",
    "dotnet_runtime_Dictionary_int_int_empty.nrbf",
    "dotnet_runtime_Dictionary_int_int_capacity4.nrbf",
    "dotnet_runtime_Dictionary_int_Point_empty.nrbf",
    "dotnet_runtime_Dictionary_TupleIntPoint_Graph_empty.nrbf",
    "tvarney_primitives.nrbf",
    "tvarney_primitive_arrays.nrbf",
    "tvarney_binary_arrays.nrbf",
    "tvarney_game_data.nrbf",
    "tvarney_empty_string.nrbf",
    "tvarney_string_array.nrbf",
};

// This text ends up inside the type names in the stream, so it has to match the samples character
// for character.
const std::string kTestsAssembly =
    "System.Runtime.Serialization.Formatters.Tests, Version=4.0.3.0, Culture=neutral, "
    "PublicKeyToken=9d77cc7ad39b68eb";

// Reports a failed write and returns no bytes, so the comparison in the caller fails as well. It
// uses EXPECT because ASSERT can only be used in a function that returns void.
std::vector<uint8_t> WriteOrEmpty(const Graph& g) {
    auto out = Write(g);
    EXPECT_TRUE(out.ok()) << out.error();
    return out.ok() ? std::move(out).value() : std::vector<uint8_t>();
}

TEST(NrbfWriter, RewritesEverySampleAsDotNetWroteIt) {
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = LoadSample(name);
        ReadOptions options;
        options.keep_records = true;
        auto g = Read(bytes, options);
        ASSERT_TRUE(g.ok()) << g.error();
        // Records are kept for the sake of this offset: MessageEnd is a single byte, so the
        // message stops one past where that record starts.
        const size_t end = g->records().back().offset + 1;  // stale bytes follow in some files
        // These files hold nothing but the message. The others are compared only up to the end of
        // theirs, since the writer has no reason to reproduce what follows.
        if (std::string(name).starts_with("dotnet")) {
            EXPECT_EQ(end, bytes.size());
        }
        EXPECT_EQ(WriteOrEmpty(g.value()),
                  std::vector<uint8_t>(bytes.begin(), bytes.begin() + end));
    }
}

TEST(NrbfWriter, BuildsDictionaryOfStringToStringFromScratch) {
    // The strings are added before the dictionary, yet in the expected bytes the dictionary has id
    // 1. The order in which nodes are added does not set the ids; the writer gives them out as it
    // walks from the root.
    Graph g;
    const KeyValue entries[] = {
        {Value::Object(g.AddString("a")), Value::Object(g.AddString("1"))},
        {Value::Object(g.AddString("b")), Value::Object(g.AddString("2"))},
    };
    // Writing starts from the root, so it has to be set before the graph is written.
    g.set_root(AddDictionary(g, {TypeRef::String(), TypeRef::String()}, entries));
    EXPECT_EQ(WriteOrEmpty(g), LoadSample("dotnet_runtime_Dictionary_string_string.nrbf"));
}

TEST(NrbfWriter, BuildsEmptyAndPresizedDictionariesFromScratch) {
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const std::string int32_name = QualifiedName("System.Int32", kCoreLibrary);
    {
        Graph g;
        // With no entries and no bucket count given, the result has zero buckets and therefore no
        // KeyValuePairs member.
        g.set_root(AddDictionary(g, {int32, int32}, {}));
        EXPECT_EQ(WriteOrEmpty(g), LoadSample("dotnet_runtime_Dictionary_int_int_empty.nrbf"));
    }
    {
        Graph g;  // new Dictionary<int,int>(4): 7 buckets, no entries
        DictionaryDef def(int32, int32);
        // Has to be set by hand, because an empty entry list cannot show that capacity was
        // reserved. It also makes the empty pair array appear in the output.
        def.hash_size = 7;
        g.set_root(AddDictionary(g, def, {}));
        EXPECT_EQ(WriteOrEmpty(g), LoadSample("dotnet_runtime_Dictionary_int_int_capacity4.nrbf"));
    }
    {
        Graph g;
        // Point belongs to this library, but here it appears only inside generic type names. The
        // expected file accordingly has no BinaryLibrary record even though the graph knows the
        // library.
        const int32_t tests = g.AddLibrary(kTestsAssembly);
        const TypeRef point =
            g.ClassType("System.Runtime.Serialization.Formatters.Tests.Point", tests);
        g.set_root(AddDictionary(g, {int32, point}, {}));
        EXPECT_EQ(WriteOrEmpty(g), LoadSample("dotnet_runtime_Dictionary_int_Point_empty.nrbf"));
    }
    {
        Graph g;
        const int32_t tests = g.AddLibrary(kTestsAssembly);
        const std::string point =
            QualifiedName("System.Runtime.Serialization.Formatters.Tests.Point", kTestsAssembly);
        // The tuple is a system type whose name mentions a type from the test assembly, so that
        // argument has to be qualified with its assembly. Graph is itself a test-assembly type and
        // is tied to the library instead.
        const TypeRef tuple =
            g.SystemClassType("System.Tuple`2[[" + int32_name + "],[" + point + "]]");
        const TypeRef graph_type = g.ClassType(
            "System.Runtime.Serialization.Formatters.Tests.Graph`1[[" + int32_name + "]]", tests);
        // Checked ahead of the bytes because the comparer's class name is part of the output. A
        // wrong choice is easier to read here than as a difference between two byte arrays.
        ASSERT_EQ(DefaultComparer(tuple), ComparerKind::Object);
        g.set_root(AddDictionary(g, {tuple, graph_type}, {}));
        EXPECT_EQ(WriteOrEmpty(g),
                  LoadSample("dotnet_runtime_Dictionary_TupleIntPoint_Graph_empty.nrbf"));
    }
}

// The shape of the game's map save: MapData -> Dictionary<string, MapSceneData>, each
// MapSceneData -> Dictionary<Vector2IData, float>.
class NrbfMapGraph : public ::testing::Test {
protected:
    // Builds the graph from the inside out: the layouts and types first, then each fog dictionary,
    // then the scene that holds it, then the root. The ids in the output still start from the
    // root.
    void SetUp() override {
        game_ =
            g_.AddLibrary("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
        const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
        const TypeRef single = TypeRef::Primitive(PrimitiveType::Single);
        // Slot numbers follow the order of the members given here, so slot 0 is x and slot 1 is y
        // wherever a key is filled in.
        vec_ = g_.AddLayout("Zembla.Vector2IData", game_, {{"x", int32}, {"y", int32}});
        const TypeRef vec_type = g_.ClassType("Zembla.Vector2IData", game_);
        const TypeRef scene_type = g_.ClassType("Zembla.MapSceneData", game_);
        const uint32_t scene =
            g_.AddLayout("Zembla.MapSceneData", game_,
                         {{"fog_reveal", DictionaryMemberType(g_, vec_type, single)}});
        const uint32_t map = g_.AddLayout(
            "Zembla.MapData", game_,
            {{"filename", TypeRef::String()},
             {"version", TypeRef::String()},
             {"last_save", TypeRef::Primitive(PrimitiveType::DateTime)},
             {"scenes_data", DictionaryMemberType(g_, TypeRef::String(), scene_type)}});

        std::vector<KeyValue> scenes;
        for (const auto& [name, points] : kScenes) {
            std::vector<KeyValue> fog;
            for (const auto& [x, y] : points) {
                // Marking the key as a value type makes it a struct, which is written inline in
                // its pair with a negative id instead of through a reference.
                const NodeId key = g_.AddClass(vec_, /*value_type=*/true);
                g_.Set(key, 0, Value::Int32(x));
                g_.Set(key, 1, Value::Int32(y));
                // A small integer plus 0.5 is exact in a float, so the values can be compared for
                // equality after the round trip: x = 3 gives 3.5.
                fog.push_back({Value::Object(key), Value::Single(x + 0.5f)});
            }
            const NodeId data = g_.AddClass(scene);
            g_.Set(data, 0, Value::Object(AddDictionary(g_, {vec_type, single}, fog)));
            scenes.push_back({Value::Object(g_.AddString(name)), Value::Object(data)});
        }
        const NodeId root = g_.AddClass(map);
        g_.Set(root, 0, Value::Object(g_.AddString("player")));
        g_.Set(root, 1, Value::Object(g_.AddString("1.00")));
        // The top bits 10 mean Local and the remaining bits are one tick. A date is a primitive,
        // so it adds no record to the expected list.
        g_.Set(root, 2, Value::DateTime(0x8000000000000001u));
        g_.Set(root, 3, Value::Object(AddDictionary(g_, {TypeRef::String(), scene_type}, scenes)));
        g_.set_root(root);
    }

    // The sizes matter to the record test: three points in "a" give six inline structs, ids -20 to
    // -25, and two in "b" give four, -26 to -29. Changing these points changes the expected
    // records.
    const std::vector<std::pair<const char*, std::vector<std::pair<int, int>>>> kScenes = {
        {"a", {{1, 2}, {3, 4}, {5, 6}}},
        {"b", {{7, 8}, {9, 10}}},
    };
    Graph g_;
    int32_t game_ = 0;
    uint32_t vec_ = 0;
};

TEST_F(NrbfMapGraph, WritesRecordsAndIdsInDotNetOrder) {
    auto bytes = Write(g_);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    ReadOptions options;
    options.keep_records = true;
    auto back = Read(bytes.value(), options);
    ASSERT_TRUE(back.ok()) << back.error();
    using R = RecordType;
    // Strings and structs are written where they are first met. Other objects leave a
    // MemberReference and wait in a queue: the array with id 7 refers to scenes 10 and 13, those
    // are written next and refer to dictionaries 14 and 15, and these in turn refer to 16, 17 and
    // 19. A reference is listed with the id of its target. Float and integer members leave no
    // record of their own.
    const std::vector<std::pair<RecordType, int32_t>> expected = {
        {R::SerializedStreamHeader, 0},
        {R::BinaryLibrary, 2},             // once, before the first record of the game's library
        {R::ClassWithMembersAndTypes, 1},  // MapData
        {R::BinaryObjectString, 3},
        {R::BinaryObjectString, 4},
        {R::MemberReference, 5},
        {R::SystemClassWithMembersAndTypes, 5},  // scenes dictionary, written after the root
        {R::MemberReference, 6},
        {R::MemberReference, 7},
        {R::SystemClassWithMembersAndTypes, 6},  // GenericEqualityComparer<string>
        {R::BinaryArray, 7},
        {R::SystemClassWithMembersAndTypes, -8},  // pair structs: inline, negative ids
        {R::BinaryObjectString, 9},
        {R::MemberReference, 10},
        {R::ClassWithId, -11},
        {R::BinaryObjectString, 12},
        {R::MemberReference, 13},
        {R::ClassWithMembersAndTypes, 10},  // MapSceneData "a"
        {R::MemberReference, 14},
        {R::ClassWithId, 13},  // MapSceneData "b" reuses the layout of 10
        {R::MemberReference, 15},
        {R::SystemClassWithMembersAndTypes, 14},  // fog dictionary of "a"
        {R::MemberReference, 16},
        {R::MemberReference, 17},
        {R::ClassWithId, 15},
        {R::MemberReference, 16},  // the one shared comparer; this reference used up id 18
        {R::MemberReference, 19},
        {R::SystemClassWithMembersAndTypes, 16},  // ObjectEqualityComparer<Vector2IData>
        {R::BinaryArray, 17},
        {R::SystemClassWithMembersAndTypes, -20},
        {R::ClassWithMembersAndTypes, -21},  // Vector2IData key, inline
        {R::ClassWithId, -22},
        {R::ClassWithId, -23},
        {R::ClassWithId, -24},
        {R::ClassWithId, -25},
        {R::BinaryArray, 19},
        {R::ClassWithId, -26},
        {R::ClassWithId, -27},
        {R::ClassWithId, -28},
        {R::ClassWithId, -29},
        {R::MessageEnd, 0},
    };
    // Comparing the lists whole covers the order, the ids and the number of records in one check.
    std::vector<std::pair<RecordType, int32_t>> actual;
    for (const RecordEntry& r : back->records()) actual.emplace_back(r.type, r.id);
    EXPECT_EQ(actual, expected);

    // Everything reads back through the dictionary helper.
    const Graph& g = back.value();
    auto scenes = ReadDictionary(g, g.Member(g.root(), "scenes_data")->node);
    ASSERT_TRUE(scenes.ok()) << scenes.error();
    EXPECT_EQ(scenes->version, 2);
    EXPECT_EQ(scenes->hash_size, 3);
    // Sizes are asserted before the loops, because positions in kScenes are used to index the
    // entries read back. This relies on entries keeping the order in which they were added.
    ASSERT_EQ(scenes->entries.size(), kScenes.size());
    MemberFinder fog_reveal("fog_reveal"), x("x"), y("y");
    for (size_t s = 0; s < kScenes.size(); ++s) {
        EXPECT_EQ(g.StringOf(scenes->entries[s].key), kScenes[s].first);
        auto fog = ReadDictionary(g, fog_reveal.Find(g, scenes->entries[s].value.node)->node);
        ASSERT_TRUE(fog.ok()) << fog.error();
        ASSERT_EQ(fog->entries.size(), kScenes[s].second.size());
        for (size_t i = 0; i < fog->entries.size(); ++i) {
            const NodeId key = fog->entries[i].key.node;
            EXPECT_EQ(x.Find(g, key)->AsInt32(), kScenes[s].second[i].first);
            EXPECT_EQ(y.Find(g, key)->AsInt32(), kScenes[s].second[i].second);
            // The expected value is recomputed from x with the same expression as in SetUp, so the
            // two have to change together.
            EXPECT_EQ(fog->entries[i].value, Value::Single(kScenes[s].second[i].first + 0.5f));
        }
    }
}

TEST(NrbfWriter, CountsIdsLikeDotNet) {
    // A repeated reference still uses up an id, except a repeat of the very last object.
    Graph g;
    const TypeRef str = TypeRef::String();
    const uint32_t layout = g.AddLayout(
        "T", kSystemLibrary, {{"a", str}, {"b", str}, {"c", str}, {"d", str}, {"e", str}});
    const NodeId root = g.AddClass(layout);
    const NodeId p = g.AddString("p");
    const NodeId q = g.AddString("q");
    const NodeId r = g.AddString("r");
    // The five members point at three strings. The root takes id 1, so the first string gets 2. If
    // repeats were free, r would end up as 4, and if each of them counted, as 6. Only the rule
    // above gives 5.
    const NodeId order[] = {p, p, q, p, r};
    for (uint32_t i = 0; i < 5; ++i) g.Set(root, i, Value::Object(order[i]));
    g.set_root(root);
    auto back = Read(WriteOrEmpty(g));
    ASSERT_TRUE(back.ok()) << back.error();
    // p: 2; p again right after: no id; q: 3; p again: uses up 4; r: 5.
    EXPECT_EQ(back->node(back->Member(back->root(), "b")->node).id, 2);
    EXPECT_EQ(back->node(back->Member(back->root(), "c")->node).id, 3);
    EXPECT_EQ(back->node(back->Member(back->root(), "e")->node).id, 5);
}

TEST(NrbfWriter, ReusesAClassRecordOnlyForTheSameMembers) {
    Graph g;
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    // Two layouts with the same class name but different members, so the name alone cannot decide
    // whether a class record may be reused.
    const uint32_t one = g.AddLayout("C", kSystemLibrary, {{"x", int32}});
    const uint32_t two = g.AddLayout("C", kSystemLibrary, {{"x", int32}, {"y", int32}});
    const NodeId items = g.AddArray(TypeRef::Object(), 4);
    // The first object introduces C with one member. The next two have the other layout and are
    // written in full, the second of them too although it follows an identical one. The last
    // matches the first again and needs only a ClassWithId.
    const uint32_t layouts[] = {one, two, two, one};
    for (uint32_t i = 0; i < 4; ++i) {
        const NodeId c = g.AddClass(layouts[i]);
        // Fills whatever slots the layout has, one or two, so the same loop serves both.
        for (Value& v : g.values(c)) v = Value::Int32(static_cast<int32_t>(i));
        g.Set(items, i, Value::Object(c));
    }
    g.set_root(items);
    ReadOptions options;
    options.keep_records = true;
    auto back = Read(WriteOrEmpty(g), options);
    ASSERT_TRUE(back.ok()) << back.error();
    std::vector<RecordType> classes;
    for (const RecordEntry& r : back->records()) {
        // Relies on the numbering of record types in the format: the class records are 1 to 5, and
        // the header, which is 0, has to be excluded separately. Array, string and reference
        // records have higher numbers.
        if (r.type <= RecordType::ClassWithMembersAndTypes &&
            r.type != RecordType::SerializedStreamHeader) {
            classes.push_back(r.type);
        }
    }
    // .NET keeps the first layout of a name; the other one is written in full every time.
    EXPECT_EQ(classes, (std::vector<RecordType>{RecordType::SystemClassWithMembersAndTypes,
                                                RecordType::SystemClassWithMembersAndTypes,
                                                RecordType::SystemClassWithMembersAndTypes,
                                                RecordType::ClassWithId}));
}

}  // namespace
}  // namespace nrbf
