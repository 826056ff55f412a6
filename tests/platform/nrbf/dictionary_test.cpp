// Dictionary helpers: .NET's bucket counts, a full fog grid through write and read, and the
// errors of ReadDictionary.
#include "platform/nrbf/dictionary.h"

#include <gtest/gtest.h>

#include <vector>

#include "nrbf_test_util.h"
#include "platform/nrbf/writer.h"

namespace nrbf {
namespace {

// The rows sit on both sides of each step: 3 entries still fit 3 buckets, while the 4th forces
// growth to 7. Growth doubles the old size before it picks a prime, so 8 entries give 17 and not
// 11: a full 7 doubles to 14, and 17 is the next prime from there.
TEST(NrbfDictionary, BucketCountsFollowDotNetGrowth) {
    const struct {
        size_t entries;
        int32_t buckets;
    } cases[] = {{0, 0},         {1, 3},        {3, 3},       {4, 7},       {7, 7},
                 {8, 17},        {18, 37},      {38, 89},     {90, 197},    {198, 431},
                 {432, 919},     {920, 1931},   {1932, 4049}, {4050, 8419}, {8420, 17519},
                 {10201, 17519}, {17520, 36353}};
    for (const auto& c : cases) {
        EXPECT_EQ(DictionaryHashSize(c.entries), c.buckets) << c.entries;
    }
    EXPECT_EQ(HashPrime(4), 7);  // new Dictionary<,>(4)
    // The bound is inclusive: a prime from the table is returned as it is, and one more leaves the
    // table.
    EXPECT_EQ(HashPrime(7199369), 7199369);
    EXPECT_EQ(HashPrime(7199370), 7199371);  // past the table: next prime not 1 mod 101
}

// A grid of 101 by 101 struct keys gives 10201 entries. The dictionary is added to one graph,
// written, read into a second graph and decoded there, so the checks cover AddDictionary, the
// stream and ReadDictionary together.
TEST(NrbfDictionary, FullFogGridSurvivesWriteAndRead) {
    Graph g;
    const int32_t game =
        g.AddLibrary("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const uint32_t vec = g.AddLayout("Zembla.Vector2IData", game, {{"x", int32}, {"y", int32}});
    std::vector<KeyValue> entries;
    for (int x = 0; x < 101; ++x) {
        // With y in the inner loop, entry i has x = i / 101 and y = i % 101, which the checks at
        // the end rely on.
        for (int y = 0; y < 101; ++y) {
            const NodeId key = g.AddClass(vec, /*value_type=*/true);
            g.Set(key, 0, Value::Int32(x));
            g.Set(key, 1, Value::Int32(y));
            // The values are true on each third diagonal, so entries that lost their order or
            // their partner would show up as wrong values.
            entries.push_back({Value::Object(key), Value::Boolean((x + y) % 3 == 0)});
        }
    }
    const DictionaryDef def{g.ClassType("Zembla.Vector2IData", game),
                            TypeRef::Primitive(PrimitiveType::Boolean)};
    // AddDictionary returns the node of the new dictionary, which has to be made the root for the
    // writer to start from it.
    g.set_root(AddDictionary(g, def, entries));
    auto bytes = Write(g);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto back = Read(bytes.value());
    ASSERT_TRUE(back.ok()) << back.error();
    const Graph& b = back.value();

    auto d = ReadDictionary(b, b.root());
    ASSERT_TRUE(d.ok()) << d.error();
    // The version equals the number of insertions, one for each entry.
    EXPECT_EQ(d->version, 10201);
    // The same figure as in the growth table: 10201 lies above 8419, so the next size is 17519.
    EXPECT_EQ(d->hash_size, 17519);
    // The comparer's class name embeds the key type with its full assembly name, so this also
    // checks that the library text came back intact.
    EXPECT_EQ(b.ClassName(d->comparer),
              ObjectEqualityComparerName(
                  "Zembla.Vector2IData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
                  "PublicKeyToken=null"));
    // Stops the test on a size mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(d->entries.size(), entries.size());
    MemberFinder x("x"), y("y");
    for (size_t i = 0; i < entries.size(); ++i) {
        const NodeId key = d->entries[i].key.node;
        // Entry 205 must be the key (2, 3), as 205 = 2 * 101 + 3. Keys are compared by their
        // fields because node numbers belong to one graph and need not match in the other.
        ASSERT_EQ(x.Find(b, key)->AsInt32(), static_cast<int32_t>(i / 101));
        ASSERT_EQ(y.Find(b, key)->AsInt32(), static_cast<int32_t>(i % 101));
        ASSERT_EQ(d->entries[i].value, entries[i].value);
    }
}

// Each node gets one step further into ReadDictionary than a plain string does: right class name
// but missing members, then full members with a bad pair. The graph is examined directly and is
// not written.
TEST(NrbfDictionary, ReadRejectsWhatIsNoDictionary) {
    Graph g;
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const NodeId text = g.AddString("not a dictionary");
    // A proper dictionary name gets the nodes below past the class check, so their errors come
    // from the members.
    const std::string name = DictionaryTypeName("K", "V");
    const NodeId no_pairs = g.AddClass(
        g.AddLayout(name, kSystemLibrary,
                    {{"Version", int32}, {"Comparer", TypeRef::Object()}, {"HashSize", int32}}));
    // Version and HashSize are filled in, which leaves the absent KeyValuePairs as the one fault.
    // Slot 1, the comparer, stays null.
    g.Set(no_pairs, 0, Value::Int32(1));
    g.Set(no_pairs, 2, Value::Int32(3));
    const NodeId no_version = g.AddClass(g.AddLayout(name, kSystemLibrary, {{"HashSize", int32}}));
    g.Set(no_version, 0, Value::Int32(0));
    const uint32_t full = g.AddLayout(name, kSystemLibrary,
                                      {{"Version", int32},
                                       {"Comparer", TypeRef::Object()},
                                       {"HashSize", int32},
                                       {"KeyValuePairs", TypeRef::ObjectArray()}});
    const uint32_t pair = g.AddLayout("P", kSystemLibrary,
                                      {{"key", TypeRef::Object()}, {"value", TypeRef::Object()}});
    // Here the pair exists, but its key and value are left unset, so the key is null.
    const NodeId null_key = g.AddClass(full);
    const NodeId pairs = g.AddArray(TypeRef::Object(), 1);
    g.Set(pairs, 0, Value::Object(g.AddClass(pair, true)));
    g.Set(null_key, 0, Value::Int32(1));
    g.Set(null_key, 2, Value::Int32(3));
    g.Set(null_key, 3, Value::Object(pairs));
    const NodeId null_pair = g.AddClass(full);
    g.Set(null_pair, 0, Value::Int32(1));
    g.Set(null_pair, 2, Value::Int32(3));
    // The array has one slot that is left null, so there is no pair object at all, unlike the case
    // above.
    g.Set(null_pair, 3, Value::Object(g.AddArray(TypeRef::Object(), 1)));

    const struct {
        NodeId node;
        const char* error;
    } cases[] = {
        {text, "expected a Dictionary`2"},
        {kNoNode, "expected a Dictionary`2"},
        {no_pairs, "has no KeyValuePairs"},
        {no_version, "no Int32 Version"},
        {null_key, "null key"},
        {null_pair, "is not a key/value pair"},
    };
    for (const auto& c : cases) {
        auto d = ReadDictionary(g, c.node);
        ASSERT_FALSE(d.ok()) << c.error;
        EXPECT_NE(d.error().find(c.error), std::string::npos) << d.error();
    }
    // One entry with zero buckets cannot be a valid dictionary. AddDictionary signals this by
    // returning kNoNode, not by an error text.
    DictionaryDef no_buckets(int32, int32);
    no_buckets.hash_size = 0;
    EXPECT_EQ(
        AddDictionary(g, no_buckets, std::vector<KeyValue>{{Value::Int32(1), Value::Int32(2)}}),
        kNoNode);
}

}  // namespace
}  // namespace nrbf
