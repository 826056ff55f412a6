// Reading the real BinaryFormatter streams of tests/data/nrbf into the graphs they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nrbf_test_util.h"
#include "platform/nrbf/datetime.h"
#include "platform/nrbf/dictionary.h"

namespace nrbf {
namespace {

using test::LoadSample;
using test::ReadSample;

// Generic type names spell each argument together with its assembly, so the expected class names
// below are built from these qualified forms instead of from the bare type names.
const std::string kString = QualifiedName("System.String", kCoreLibrary);
const std::string kInt32 = QualifiedName("System.Int32", kCoreLibrary);

// Finds the record that defines an object by scanning the record list in stream order.
// MemberReference entries are skipped because they carry the id of their target and can come
// before it: a forward reference to 5 is listed ahead of the record that defines 5. The graph must
// have been read with its records kept.
RecordType RecordOf(const Graph& g, int32_t id) {
    for (const RecordEntry& r : g.records()) {
        if (r.id == id && r.type != RecordType::MemberReference) return r.type;
    }
    // Doubles as the not-found result. No test here expects MessageEnd from this function, so an
    // absent id shows up as a failed comparison.
    return RecordType::MessageEnd;
}

// Offset just past MessageEnd: everything after it is stale file content.
size_t EndOfMessage(const Graph& g) {
    // MessageEnd is the last record and consists of its type byte alone, hence the 1. The call to
    // back() needs a non-empty list, so the graph must have been read with keep_records set.
    return g.records().back().offset + 1;
}

// Turns a null pointer from Member into a value that matches none of the expected ones, so a
// missing member fails its comparison and the loop goes on to the next member. The placeholder is
// static because a reference to it is returned.
const Value& At(const Value* v) {
    static const Value kMissing = Value::Prim(PrimitiveType::None, 0xDEAD);
    return v ? *v : kMissing;
}

TEST(NrbfSamples, DictionaryOfStringToString) {
    auto r = ReadSample("dotnet_runtime_Dictionary_string_string.nrbf", true);
    ASSERT_TRUE(r.ok()) << r.error();
    const Graph& g = r.value();
    const NodeId root = g.root();
    EXPECT_EQ(g.ClassName(root), DictionaryTypeName(kString, kString));
    EXPECT_EQ(RecordOf(g, 1), RecordType::SystemClassWithMembersAndTypes);

    auto d = ReadDictionary(g, root);
    ASSERT_TRUE(d.ok()) << d.error();
    // A .NET dictionary raises its version with each insertion, so two added entries give 2. Its
    // bucket count is a prime, and 3 is the smallest one it uses.
    EXPECT_EQ(d->version, 2);
    EXPECT_EQ(d->hash_size, 3);
    EXPECT_EQ(g.ClassName(d->comparer), GenericEqualityComparerName(kString));
    // ASSERT leaves the test here on a wrong count, which keeps the indexing below within bounds.
    ASSERT_EQ(d->entries.size(), 2u);
    EXPECT_EQ(g.StringOf(d->entries[0].key), "a");
    EXPECT_EQ(g.StringOf(d->entries[0].value), "1");
    EXPECT_EQ(g.StringOf(d->entries[1].key), "b");
    EXPECT_EQ(g.StringOf(d->entries[1].value), "2");

    // The entries are checked a second time as raw nodes, since ReadDictionary hands back keys and
    // values but not the ids and layouts of the pair structs.
    const NodeId pairs = g.Member(root, "KeyValuePairs")->node;
    const ArrayInfo* a = g.ArrayOf(pairs);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->shape, ArrayShape::Single);
    EXPECT_EQ(a->element.binary, BinaryType::SystemClass);
    EXPECT_EQ(g.Str(a->element.class_name), KeyValuePairTypeName(kString, kString));
    const NodeId first = g.values(pairs)[0].node;
    const NodeId second = g.values(pairs)[1].node;
    // Ids follow the order in which objects are met: the dictionary is 1, its comparer 2, the pair
    // array 3, the first pair 4 with its two strings as 5 and 6, then the second pair 7. Structs
    // are stored inline and carry their id negated, which gives -4 and -7.
    EXPECT_EQ(g.node(first).id, -4);
    EXPECT_EQ(g.node(second).id, -7);
    EXPECT_TRUE(g.node(first).value_type);
    EXPECT_EQ(RecordOf(g, -7), RecordType::ClassWithId);
    EXPECT_EQ(g.node(second).info, g.node(first).info);  // the layout of -4
}

// One sample without entries. The cases differ in whether buckets had been allocated and in which
// comparer the key type leads to.
struct EmptyDictionaryCase {
    const char* file;
    // Three members when there are no buckets, four when there are, because KeyValuePairs is left
    // out of the record altogether for a dictionary that has no buckets.
    size_t members;
    int32_t hash_size;
    // Compared as a prefix, so a case may stop partway through a long generic name, as the tuple
    // case does inside its first type argument.
    std::string comparer_prefix;
};

TEST(NrbfSamples, EmptyAndPresizedDictionaries) {
    // Capacity 4 is rounded up to the next prime bucket count, 7. Int32 implements IEquatable of
    // itself and gets the generic comparer, while Tuple does not and falls back to
    // ObjectEqualityComparer.
    const EmptyDictionaryCase cases[] = {
        {"dotnet_runtime_Dictionary_int_int_empty.nrbf", 3, 0, GenericEqualityComparerName(kInt32)},
        {"dotnet_runtime_Dictionary_int_int_capacity4.nrbf", 4, 7,
         GenericEqualityComparerName(kInt32)},
        {"dotnet_runtime_Dictionary_int_Point_empty.nrbf", 3, 0,
         GenericEqualityComparerName(kInt32)},
        {"dotnet_runtime_Dictionary_TupleIntPoint_Graph_empty.nrbf", 3, 0,
         "System.Collections.Generic.ObjectEqualityComparer`1[[System.Tuple`2[[System.Int32,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto r = ReadSample(c.file, true);
        ASSERT_TRUE(r.ok()) << r.error();
        const Graph& g = r.value();
        const ClassLayout* layout = g.LayoutOf(g.root());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->member_count, c.members);
        EXPECT_EQ(layout->library, kSystemLibrary);
        EXPECT_EQ(g.library_count(), 0u);  // no BinaryLibrary record, even for a test-assembly type
        EXPECT_EQ(RecordOf(g, 1), RecordType::SystemClassWithMembersAndTypes);
        auto d = ReadDictionary(g, g.root());
        ASSERT_TRUE(d.ok()) << d.error();
        // Reserving capacity is not an insertion, so the version stays 0 for the presized
        // dictionary as well.
        EXPECT_EQ(d->version, 0);
        EXPECT_EQ(d->hash_size, c.hash_size);
        EXPECT_TRUE(d->entries.empty());
        EXPECT_EQ(g.ClassName(d->comparer).substr(0, c.comparer_prefix.size()), c.comparer_prefix);
        EXPECT_EQ(g.LayoutOf(d->comparer)->member_count, 0u);
        // Ties the two facts together: the member exists exactly when the bucket count is not
        // zero.
        EXPECT_EQ(g.Member(g.root(), "KeyValuePairs") != nullptr, c.hash_size != 0);
    }
    // The presized sample is read again to look at its pair array. The array is sized by the
    // number of entries and not by the 7 buckets, so its length is 0 although the member is
    // present.
    auto r = ReadSample("dotnet_runtime_Dictionary_int_int_capacity4.nrbf");
    ASSERT_TRUE(r.ok());
    const NodeId pairs = r->Member(r->root(), "KeyValuePairs")->node;
    EXPECT_EQ(r->lengths(pairs)[0], 0);
    EXPECT_EQ(r->Str(r->ArrayOf(pairs)->element.class_name), KeyValuePairTypeName(kInt32, kInt32));
}

TEST(NrbfSamples, OneMemberOfEachPrimitiveType) {
    // The bytes are loaded apart from the read because the last check compares the size of the
    // whole file with the point where the message ends.
    const std::vector<uint8_t> bytes = LoadSample("tvarney_primitives.nrbf");
    ReadOptions options;
    options.keep_records = true;
    auto r = Read(bytes, options);
    ASSERT_TRUE(r.ok()) << r.error();
    // Not const, unlike in the other tests, because the expected decimal is interned into this
    // same graph.
    Graph& g = r.value();
    ASSERT_EQ(g.library_count(), 1u);
    // The stream id is 2 because the root object has already taken 1.
    EXPECT_EQ(g.library(0).id, 2);
    EXPECT_EQ(g.Str(g.library(0).name),
              "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(g.ClassName(g.root()), "TestData.Primitives");
    // A layout refers to its library by position in the graph's list and not by stream id, so this
    // is 0 where the id above is 2.
    EXPECT_EQ(g.LayoutOf(g.root())->library, 0);

    // Expected values are compared together with their type, so a number of the right size read as
    // the wrong primitive fails. A decimal value holds the id of its interned text, which is why
    // its expected text must be interned in the graph under test.
    const struct {
        const char* member;
        Value expected;
    } cases[] = {
        {"bool_v", Value::Boolean(true)},
        {"byte_v", Value::Byte(75)},
        {"sbyte_v", Value::SByte(-39)},
        {"short_v", Value::Int16(-30754)},
        {"ushort_v", Value::UInt16(61937)},
        {"int_v", Value::Int32(-2019964829)},
        {"uint_v", Value::UInt32(4082738291u)},
        {"long_v", Value::Int64(-9122372936854775843)},
        {"ulong_v", Value::UInt64(17446744973709521615u)},
        {"float_v", Value::Single(745.01f)},
        {"double_v", Value::Double(829.0192)},
        {"decimal_v", Value::Decimal(g.Intern("4310865659943.575646355933126"))},
        {"datetime_v", Value::DateTime(0x800000003C34EB12u)},
        {"timespan_v", Value::TimeSpan(324161010)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(At(g.Member(g.root(), c.member)), c.expected) << c.member;
    }
    // A raw DateTime packs the kind into its top two bits and the ticks into the other 62. In
    // 0x800000003C34EB12 the top bits are 10, which is Local, and the rest, 0x3C34EB12, is
    // 1010101010.
    const uint64_t raw = g.Member(g.root(), "datetime_v")->bits;
    EXPECT_EQ(DateTimeTicks(raw), 1010101010);
    EXPECT_EQ(DateTimeKindOf(raw), DateTimeKind::Local);
    // Pins the exact place where reading stops. A reader that ran one record too far or too short
    // would change this count.
    EXPECT_EQ(bytes.size() - EndOfMessage(g), 2669u);
}

TEST(NrbfSamples, SingleDimensionPrimitiveArrays) {
    const std::vector<uint8_t> bytes = LoadSample("tvarney_primitive_arrays.nrbf");
    ReadOptions options;
    options.keep_records = true;
    auto r = Read(bytes, options);
    ASSERT_TRUE(r.ok()) << r.error();
    const Graph& g = r.value();
    EXPECT_EQ(bytes.size() - EndOfMessage(g), 375u);

    // The type is that of the elements. How the member itself is declared is a separate matter,
    // which the last field covers.
    const struct {
        const char* member;
        PrimitiveType type;
        const char* system_class;  // declared type when not PrimitiveArray
    } cases[] = {
        {"bools", PrimitiveType::Boolean, nullptr},
        {"bytes", PrimitiveType::Byte, nullptr},
        {"sbytes", PrimitiveType::SByte, nullptr},
        {"shorts", PrimitiveType::Int16, nullptr},
        {"ushorts", PrimitiveType::UInt16, nullptr},
        {"ints", PrimitiveType::Int32, nullptr},
        {"uints", PrimitiveType::UInt32, nullptr},
        {"longs", PrimitiveType::Int64, nullptr},
        {"ulongs", PrimitiveType::UInt64, nullptr},
        {"floats", PrimitiveType::Single, nullptr},
        {"doubles", PrimitiveType::Double, nullptr},
        {"decimals", PrimitiveType::Decimal, "System.Decimal[]"},
        {"datetimes", PrimitiveType::DateTime, "System.DateTime[]"},
        {"timespans", PrimitiveType::TimeSpan, "System.TimeSpan[]"},
    };
    // For a class node, info is the index of its layout, and MemberIndex and members both take
    // that index.
    const uint32_t layout = g.node(g.root()).info;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // A negative index means the layout has no such member, so it has to be ruled out before
        // it is used as a subscript.
        const int index = g.MemberIndex(layout, c.member);
        ASSERT_GE(index, 0);
        const TypeRef& declared = g.members(layout)[index].type;
        // Decimal, DateTime and TimeSpan arrays are declared by class name and not as primitive
        // arrays, yet the array itself is still an ArraySinglePrimitive record. The declared type
        // and the record type are therefore checked separately.
        if (c.system_class) {
            EXPECT_EQ(declared.binary, BinaryType::SystemClass);
            EXPECT_EQ(g.Str(declared.class_name), c.system_class);
        } else {
            EXPECT_EQ(declared.binary, BinaryType::PrimitiveArray);
            EXPECT_EQ(declared.primitive, c.type);
        }
        const NodeId array = g.Member(g.root(), c.member)->node;
        EXPECT_EQ(RecordOf(g, g.node(array).id), RecordType::ArraySinglePrimitive);
        EXPECT_EQ(g.ArrayOf(array)->element, TypeRef::Primitive(c.type));
        ASSERT_EQ(g.values(array).size(), 5u);
        for (const Value& v : g.values(array)) EXPECT_TRUE(v.Is(c.type));
    }
    // Member is dereferenced without a check. That holds because the assertions in the loop leave
    // the test unless each listed member exists and has five values, which also keeps the
    // subscripts up to 4 valid.
    auto items = [&](const char* member) { return g.values(g.Member(g.root(), member)->node); };
    EXPECT_EQ(items("ints")[4], Value::Int32(4));
    EXPECT_EQ(items("bools")[1], Value::Boolean(false));
    EXPECT_EQ(items("floats")[0], Value::Single(10.827f));
    EXPECT_EQ(items("doubles")[0], Value::Double(8.29));
    // A decimal travels as text, so the bits of the value are a string id to look up and not a
    // number.
    EXPECT_EQ(g.Str(static_cast<StrId>(items("decimals")[3].bits)), "103.10101010101");
    EXPECT_EQ(items("datetimes")[2], Value::DateTime(DateTimeRaw(1000030, DateTimeKind::Local)));
    // The kind sits in the top two bits, and 2 is Local.
    EXPECT_EQ(items("datetimes")[2].bits >> 62, 2u);
    EXPECT_EQ(items("timespans")[4], Value::TimeSpan(40));
}

TEST(NrbfSamples, MultiDimensionalJaggedAndOffsetArrays) {
    auto r = ReadSample("tvarney_binary_arrays.nrbf");
    ASSERT_TRUE(r.ok()) << r.error();
    const Graph& g = r.value();
    const NodeId root = g.root();
    const uint32_t layout = g.node(root).info;
    // Lengths and lower bounds have one number for each dimension. A jagged array is
    // one-dimensional here, since its rows are arrays of their own.
    const struct {
        const char* member;
        const char* declared;
        ArrayShape shape;
        std::vector<int32_t> lengths;
        std::vector<int32_t> lower;
    } cases[] = {
        {"rect", "System.Int32[,]", ArrayShape::Rectangular, {5, 5}, {0, 0}},
        {"rectOffset", "System.Int32[,]", ArrayShape::RectangularOffset, {5, 5}, {1, 1}},
        {"jagged", "System.Int32[][]", ArrayShape::Jagged, {5}, {0}},
        {"singleOffset", "System.Int32[]", ArrayShape::SingleOffset, {5}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // The declared name does not tell an offset array from a plain one: rect and rectOffset
        // are both System.Int32[,]. The shape and the lower bounds come from the array record.
        const TypeRef& declared = g.members(layout)[g.MemberIndex(layout, c.member)].type;
        EXPECT_EQ(declared.binary, BinaryType::SystemClass);
        EXPECT_EQ(g.Str(declared.class_name), c.declared);
        const NodeId a = g.Member(root, c.member)->node;
        EXPECT_EQ(g.ArrayOf(a)->shape, c.shape);
        EXPECT_EQ(std::vector<int32_t>(g.lengths(a).begin(), g.lengths(a).end()), c.lengths);
        EXPECT_EQ(std::vector<int32_t>(g.lower_bounds(a).begin(), g.lower_bounds(a).end()),
                  c.lower);
    }
    // Elements lie in row-major order and are counted from zero whatever the lower bounds are. Row
    // 3, column 2 is at 3 * 5 + 2 = 17 and holds 32 in both arrays.
    for (const char* member : {"rect", "rectOffset"}) {
        const auto items = g.values(g.Member(root, member)->node);
        ASSERT_EQ(items.size(), 25u);
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) EXPECT_EQ(items[i * 5 + j], Value::Int32(10 * i + j));
        }
    }
    // Position 4 is the last of five elements. With a lower bound of 1, the .NET index of that
    // element is 5.
    EXPECT_EQ(g.values(g.Member(root, "singleOffset")->node)[4], Value::Int32(4));

    const NodeId jagged = g.Member(root, "jagged")->node;
    EXPECT_EQ(g.ArrayOf(jagged)->element, TypeRef::PrimitiveArray(PrimitiveType::Int32));
    const auto rows = g.values(jagged);
    ASSERT_EQ(rows.size(), 5u);
    // Row i has i + 2 elements and ends in i + 1, so the rows grow from two elements ending in 1
    // to six ending in 5. The differing lengths show that each row kept its own values.
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i].IsObject());
        const auto row = g.values(rows[i].node);  // forward references to later records
        ASSERT_EQ(row.size(), i + 2);
        EXPECT_EQ(row.back(), Value::Int32(static_cast<int32_t>(i + 1)));
    }
}

TEST(NrbfSamples, GameDataWithStructGridAndSharedReferences) {
    auto r = ReadSample("tvarney_game_data.nrbf", true);
    ASSERT_TRUE(r.ok()) << r.error();
    const Graph& g = r.value();
    EXPECT_EQ(g.ClassName(g.root()), "TestData.GameData");
    const NodeId map = g.Member(g.root(), "map")->node;
    EXPECT_EQ(g.ClassName(map), "TestData.Map");
    EXPECT_EQ(*g.Member(map, "width"), Value::UInt32(10));
    EXPECT_EQ(*g.Member(map, "height"), Value::UInt32(10));

    const NodeId tiles = g.Member(map, "tiles")->node;
    const ArrayInfo* a = g.ArrayOf(tiles);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->shape, ArrayShape::Rectangular);
    EXPECT_EQ(a->element.binary, BinaryType::Class);
    EXPECT_EQ(g.Str(a->element.class_name), "TestData.Tile");
    EXPECT_EQ(g.library(a->element.library).id, 2);
    const auto grid = g.values(tiles);
    // Width times height, 10 by 10, flattened into one list.
    ASSERT_EQ(grid.size(), 100u);
    // Tiles are structs stored inline in the array, so their ids are negative. The first one
    // spells out the class layout and the next one, -8, only refers back to it.
    const NodeId first_tile = grid[0].node;
    EXPECT_EQ(g.node(first_tile).id, -7);
    EXPECT_EQ(RecordOf(g, -7), RecordType::ClassWithMembersAndTypes);
    EXPECT_EQ(RecordOf(g, -8), RecordType::ClassWithId);
    EXPECT_EQ(*g.Member(first_tile, "tile_id"), Value::Int32(5));
    // Gathers the entities in grid order, which matters because the comparison with the list
    // further down is ordered as well.
    std::vector<NodeId> tile_entities;
    for (const Value& t : grid) {
        ASSERT_TRUE(t.IsObject());
        EXPECT_TRUE(g.node(t.node).value_type);
        EXPECT_LT(g.node(t.node).id, 0);
        EXPECT_EQ(g.node(t.node).info, g.node(first_tile).info);
        // The member exists on each tile since they share one layout. An empty tile holds a null
        // value there, which IsObject filters out.
        const Value* e = g.Member(t.node, "entity");
        if (e->IsObject()) tile_entities.push_back(e->node);
    }

    const NodeId list = g.Member(g.root(), "entities")->node;
    // 34 is the length of the prefix on the right, up to and including the opening bracket.
    EXPECT_EQ(g.ClassName(list).substr(0, 34), "System.Collections.Generic.List`1[");
    // The list counts two items while its backing array has room for four. The unused slots are
    // stored too, as nulls.
    EXPECT_EQ(*g.Member(list, "_size"), Value::Int32(2));
    const NodeId items = g.Member(list, "_items")->node;
    const auto entities = g.values(items);
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_TRUE(entities[2].IsNull());  // ObjectNullMultiple256(2) expanded
    EXPECT_TRUE(entities[3].IsNull());
    EXPECT_EQ(g.node(entities[0].node).id, 31);
    EXPECT_EQ(g.node(entities[1].node).id, 86);
    // The tiles point at the very objects the list holds.
    EXPECT_EQ(tile_entities, (std::vector<NodeId>{entities[0].node, entities[1].node}));
    EXPECT_EQ(g.node(entities[1].node).info, g.node(entities[0].node).info);
    // Node ids are compared, not text, so this holds only if both entities point at one and the
    // same string object.
    EXPECT_EQ(g.Member(entities[0].node, "entityName")->node,
              g.Member(entities[1].node, "entityName")->node);
}

TEST(NrbfSamples, EmptyStringAndStringArray) {
    const std::vector<uint8_t> bytes = LoadSample("tvarney_empty_string.nrbf");
    ReadOptions options;
    options.keep_records = true;
    auto r = Read(bytes, options);
    ASSERT_TRUE(r.ok()) << r.error();
    const Graph& g = r.value();
    EXPECT_EQ(g.ClassName(g.root()), "TestData.Entity");
    // An empty string is a string object of its own and not a null reference, so StringOf has
    // something to return.
    EXPECT_EQ(g.StringOf(*g.Member(g.root(), "entityName")), "");
    EXPECT_EQ(*g.Member(g.root(), "level"), Value::Int32(1));
    EXPECT_EQ(*g.Member(g.root(), "xp"), Value::UInt64(2));
    EXPECT_EQ(bytes.size() - EndOfMessage(g), 1u);

    auto s = ReadSample("tvarney_string_array.nrbf");
    ASSERT_TRUE(s.ok()) << s.error();
    // The root of a stream need not be a class instance. Here it is the string array itself.
    const auto items = s->values(s->root());
    ASSERT_EQ(items.size(), 9u);
    const char* expected[] = {"Hello World", "This is a test string", nullptr, "", nullptr, nullptr,
                              nullptr,       "Hello World",           ""};
    // In the expected list nullptr stands for a null element and "" for an empty string, and the
    // two are checked in different ways.
    for (size_t i = 0; i < items.size(); ++i) {
        if (expected[i]) {
            EXPECT_EQ(s->StringOf(items[i]), expected[i]) << i;
        } else {
            EXPECT_TRUE(items[i].IsNull()) << i;
        }
    }
    EXPECT_EQ(items[7].node, items[0].node);  // MemberReference back to the first string
    EXPECT_EQ(items[8].node, items[3].node);
}

}  // namespace
}  // namespace nrbf
