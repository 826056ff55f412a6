// Graphs built in code survive write and read unchanged: primitives, class-record reuse,
// inline structs, reference cycles and arrays of every shape.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "nrbf_test_util.h"
#include "platform/nrbf/datetime.h"
#include "platform/nrbf/writer.h"

namespace nrbf {
namespace {

// Classes declared with this library are written with a library id, in contrast to those under
// kSystemLibrary.
const char* const kLibrary = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Writes, reads back (keeping records) and checks the read graph writes the same bytes.
Result<Graph> RoundTrip(const Graph& g) {
    // Writing the read graph again and comparing bytes catches losses that the tests do not look
    // for by name, such as a changed id, type or record choice.
    auto bytes = Write(g);
    // The prefix tells which stage failed, since callers print just the error.
    if (!bytes) return Error{"write: " + bytes.error()};
    ReadOptions options;
    // CountRecords works on the record list of the returned graph.
    options.keep_records = true;
    auto back = Read(bytes.value(), options);
    if (!back) return Error{"read: " + back.error()};
    auto again = Write(back.value());
    // The order matters: value() is reached just when the second write succeeded.
    if (!again || again.value() != bytes.value()) return Error{"rewrite differs"};
    return back;
}

size_t CountRecords(const Graph& g, RecordType type) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const RecordEntry& r : g.records()) n += r.type == type;
    return n;
}

// One class holds a member for each primitive type, mostly at the edge of its range, plus two
// boxed primitives. The table drives both the layout and the values, so member i always belongs to
// row i.
TEST(NrbfRoundTrip, EveryPrimitiveType) {
    Graph g;
    const int32_t lib = g.AddLibrary(kLibrary);
    const struct {
        const char* name;
        // A Decimal holds the id of a text interned in g, so g must exist before the table and the
        // value has meaning just in that graph.
        Value value;
    } cases[] = {
        {"bool", Value::Boolean(true)},
        {"byte", Value::Byte(255)},
        {"sbyte", Value::SByte(-128)},
        {"char", Value::Char(u'\u20AC')},  // three UTF-8 bytes
        {"decimal", Value::Decimal(g.Intern("-79228162514264337593543950335"))},
        {"double", Value::Double(-std::numeric_limits<double>::denorm_min())},
        {"nan", Value::Double(std::numeric_limits<double>::quiet_NaN())},
        {"int16", Value::Int16(-32768)},
        {"int32", Value::Int32(std::numeric_limits<int32_t>::min())},
        {"int64", Value::Int64(std::numeric_limits<int64_t>::min())},
        {"single", Value::Single(-0.0f)},
        {"timespan", Value::TimeSpan(-1)},
        {"datetime", Value::DateTime(DateTimeRaw(kMaxDateTimeTicks, DateTimeKind::Utc))},
        {"uint16", Value::UInt16(65535)},
        {"uint32", Value::UInt32(4294967295u)},
        {"uint64", Value::UInt64(18446744073709551615u)},
    };
    std::vector<MemberDef> members;
    for (const auto& c : cases) members.push_back({c.name, TypeRef::Primitive(c.value.type)});
    // Members declared as Object do not fix a primitive type, so the value has to carry its own
    // type in the stream.
    members.push_back({"boxed_int", TypeRef::Object()});
    members.push_back({"boxed_char", TypeRef::Object()});
    const NodeId root = g.AddClass(g.AddLayout("Primitives", lib, members));
    uint32_t i = 0;
    for (const auto& c : cases) g.Set(root, i++, c.value);
    // The counter runs on from the loop, so the boxed members take slots 16 and 17 after the 16
    // rows.
    g.Set(root, i++, Value::Int32(42));
    g.Set(root, i++, Value::Char(u'\u00E9'));
    g.set_root(root);

    auto back = RoundTrip(g);
    ASSERT_TRUE(back.ok()) << back.error();
    const Graph& b = back.value();
    for (const auto& c : cases) {
        const Value* v = b.Member(b.root(), c.name);
        ASSERT_NE(v, nullptr) << c.name;
        // String ids may differ between the two graphs, so a Decimal is compared by its text.
        if (c.value.type == PrimitiveType::Decimal) {
            EXPECT_EQ(b.Str(static_cast<StrId>(v->bits)), "-79228162514264337593543950335");
        } else {
            EXPECT_EQ(*v, c.value) << c.name;  // bit-exact, NaN and -0 included
        }
    }
    EXPECT_EQ(*b.Member(b.root(), "boxed_int"), Value::Int32(42));
    EXPECT_EQ(*b.Member(b.root(), "boxed_char"), Value::Char(u'\u00E9'));
    // One for each boxed member; the others have their type in the class record and are stored as
    // bare values.
    EXPECT_EQ(CountRecords(b, RecordType::MemberPrimitiveTyped), 2u);
}

// Three items, each with an inline position and a link, where the links form a ring of two and a
// self-reference. This makes the reader resolve references to objects that are still being read,
// and makes the writer reuse class records.
TEST(NrbfRoundTrip, ClassRecordReuseInlineStructsAndCycles) {
    Graph g;
    const int32_t lib = g.AddLibrary(kLibrary);
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const uint32_t vec = g.AddLayout("Vec", lib, {{"x", int32}, {"y", int32}});
    const uint32_t item = g.AddLayout("Item", lib,
                                      {{"name", TypeRef::String()},
                                       {"pos", g.ClassType("Vec", lib)},
                                       {"next", g.ClassType("Item", lib)}});
    NodeId items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = g.AddClass(item);
        // Marked as a value type and stored in a member of that type, so it is written inside its
        // item.
        const NodeId pos = g.AddClass(vec, /*value_type=*/true);
        g.Set(pos, 0, Value::Int32(i));
        g.Set(pos, 1, Value::Int32(-i));
        g.Set(items[i], 0, Value::Object(g.AddString("item" + std::to_string(i))));
        g.Set(items[i], 1, Value::Object(pos));
    }
    g.Set(items[0], 2, Value::Object(items[1]));  // 0 -> 1 -> 0 and 2 -> 2
    g.Set(items[1], 2, Value::Object(items[0]));
    g.Set(items[2], 2, Value::Object(items[2]));
    // Items 0 and 2 are held here, while item 1 can be reached just through item 0.
    const NodeId holder = g.AddArray(TypeRef::Object(), 2);
    g.Set(holder, 0, Value::Object(items[0]));
    g.Set(holder, 1, Value::Object(items[2]));
    g.set_root(holder);

    auto back = RoundTrip(g);
    ASSERT_TRUE(back.ok()) << back.error();
    const Graph& b = back.value();
    const NodeId a = b.values(b.root())[0].node;
    const NodeId c = b.values(b.root())[1].node;
    const NodeId a_next = b.Member(a, "next")->node;
    // Following next twice must lead back to the same node, not to an equal copy.
    EXPECT_EQ(b.Member(a_next, "next")->node, a);
    EXPECT_EQ(b.Member(c, "next")->node, c);
    EXPECT_EQ(b.StringOf(*b.Member(a_next, "name")), "item1");
    for (NodeId n : {a, a_next, c}) {
        const NodeId pos = b.Member(n, "pos")->node;
        EXPECT_TRUE(b.node(pos).value_type);
        // Inline structs are told apart by negative ids, while objects with a record of their own
        // have positive ones.
        EXPECT_LT(b.node(pos).id, 0);
        // Instances of a class share one layout entry, even though the later ones came from
        // ClassWithId records.
        EXPECT_EQ(b.node(pos).info, b.node(b.Member(a, "pos")->node).info);
        EXPECT_EQ(b.node(n).info, b.node(a).info);
    }
    EXPECT_EQ(*b.Member(b.Member(c, "pos")->node, "y"), Value::Int32(-2));
    EXPECT_EQ(CountRecords(b, RecordType::ClassWithMembersAndTypes), 2u);  // Item and Vec once
    // Three items and three positions make six instances; the first of each kind carries the full
    // class record, which leaves four.
    EXPECT_EQ(CountRecords(b, RecordType::ClassWithId), 4u);
    // Both classes name the same library, which is written once.
    EXPECT_EQ(CountRecords(b, RecordType::BinaryLibrary), 1u);
}

// A holder class has one member for each array form. The arrays are filled with predictable
// values, go through the round trip, and are then checked for shape, lengths, bounds, contents and
// the null records chosen.
TEST(NrbfRoundTrip, ArraysOfEveryShape) {
    Graph g;
    const int32_t lib = g.AddLibrary(kLibrary);
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const uint32_t vec = g.AddLayout("Vec", lib, {{"x", int32}, {"y", int32}});
    const uint32_t holder = g.AddLayout("Arrays", lib,
                                        {{"ints", TypeRef::PrimitiveArray(PrimitiveType::Int32)},
                                         {"offset", g.SystemClassType("System.Int32[*]")},
                                         {"cube", g.SystemClassType("System.Int32[,,]")},
                                         {"cube_offset", g.SystemClassType("System.Int16[,]")},
                                         {"jagged", g.SystemClassType("System.Int32[][]")},
                                         {"strings", TypeRef::StringArray()},
                                         {"objects", TypeRef::ObjectArray()},
                                         {"chars", TypeRef::PrimitiveArray(PrimitiveType::Char)},
                                         {"structs", g.ClassType("Vec[]", lib)},
                                         {"empty", g.SystemClassType("System.Int32[,]")}});
    const NodeId root = g.AddClass(holder);
    // Numbers the elements from 0 in storage order, so an element's value is its flat index, and
    // returns the reference to store in the holder.
    auto fill = [&](NodeId a) {
        int32_t i = 0;
        for (Value& v : g.values(a)) v = Value::Int32(i++);
        return Value::Object(a);
    };
    // Lengths and lower bounds are given per dimension. A one-dimensional array with a lower bound
    // other than 0 is a shape of its own, as is a rectangular one.
    const int32_t cube_len[] = {2, 3, 4};
    const int32_t sq_len[] = {2, 2};
    const int32_t sq_lb[] = {-1, 3};
    const int32_t one_len[] = {3};
    const int32_t one_lb[] = {5};
    const int32_t empty_len[] = {0, 3};
    g.Set(root, 0, fill(g.AddArray(int32, 4)));
    g.Set(root, 1, fill(g.AddArray(int32, one_len, one_lb)));
    g.Set(root, 2, fill(g.AddArray(int32, cube_len)));
    const NodeId square = g.AddArray(TypeRef::Primitive(PrimitiveType::Int16), sq_len, sq_lb);
    // Negating an unsigned i wraps around, and the cast brings it back: i = 3 gives -3.
    for (uint32_t i = 0; i < 4; ++i) g.Set(square, i, Value::Int16(static_cast<int16_t>(-i)));
    g.Set(root, 3, Value::Object(square));
    const int32_t rows_len[] = {2};
    // The element type is itself an array; the flag asks for the jagged shape.
    const NodeId jagged = g.AddArray(TypeRef::PrimitiveArray(PrimitiveType::Int32), rows_len, {},
                                     /*jagged=*/true);
    g.Set(jagged, 0, fill(g.AddArray(int32, 3)));  // row 1 stays null
    g.Set(root, 4, Value::Object(jagged));

    // Null runs of 1, 3 and 300 take each null record kind.
    const NodeId x = g.AddString("x");
    // Gives 308 slots: strings at 0, 2, 6 and 307, with nulls at 1, 3 to 5 and 7 to 306. The run
    // of 300 does not fit the one-byte count of ObjectNullMultiple256.
    const NodeId strings = g.AddArray(TypeRef::String(), 1 + 1 + 1 + 3 + 1 + 300 + 1);
    g.Set(strings, 0, Value::Object(x));
    g.Set(strings, 2, Value::Object(g.AddString("y")));
    g.Set(strings, 6, Value::Object(x));
    g.Set(strings, 307, Value::Object(x));
    g.Set(root, 5, Value::Object(strings));

    // Mixes a boxed primitive, a string already used in another array, a boxed struct and a slot
    // left null.
    const NodeId objects = g.AddArray(TypeRef::Object(), 4);
    const NodeId boxed = g.AddClass(vec, /*value_type=*/true);
    g.Set(boxed, 0, Value::Int32(1));
    g.Set(boxed, 1, Value::Int32(2));
    g.Set(objects, 0, Value::Int32(7));
    g.Set(objects, 1, Value::Object(x));
    g.Set(objects, 2, Value::Object(boxed));  // a struct in an object slot is boxed: own record
    g.Set(root, 6, Value::Object(objects));

    // Five UTF-16 units: one each for the first three characters and a surrogate pair for the
    // last. Each unit is stored as a separate Char, so the two halves must survive on their own.
    const char16_t text[] = u"a\u00E9\u20AC\U0001F600";
    const NodeId chars = g.AddArray(TypeRef::Primitive(PrimitiveType::Char), 5);
    for (uint32_t i = 0; i < 5; ++i) g.Set(chars, i, Value::Char(text[i]));
    g.Set(root, 7, Value::Object(chars));

    // Unlike the struct in the object array, these elements have the declared type Vec and so are
    // stored inline.
    const NodeId structs = g.AddArray(g.ClassType("Vec", lib), 3);
    for (uint32_t i = 0; i < 3; ++i) {
        const NodeId v = g.AddClass(vec, /*value_type=*/true);
        g.Set(v, 0, Value::Int32(static_cast<int32_t>(i)));
        g.Set(v, 1, Value::Int32(static_cast<int32_t>(i * i)));
        g.Set(structs, i, Value::Object(v));
    }
    g.Set(root, 8, Value::Object(structs));
    // A zero length in one dimension makes the array empty, yet the other length, 3, has to be
    // kept.
    g.Set(root, 9, Value::Object(g.AddArray(int32, empty_len)));
    g.set_root(root);

    auto back = RoundTrip(g);
    ASSERT_TRUE(back.ok()) << back.error();
    const Graph& b = back.value();
    auto array = [&](const char* m) { return b.Member(b.root(), m)->node; };
    const struct {
        const char* member;
        ArrayShape shape;
        std::vector<int32_t> lengths;
        std::vector<int32_t> lower;
    } shapes[] = {
        {"ints", ArrayShape::Single, {4}, {0}},
        {"offset", ArrayShape::SingleOffset, {3}, {5}},
        {"cube", ArrayShape::Rectangular, {2, 3, 4}, {0, 0, 0}},
        {"cube_offset", ArrayShape::RectangularOffset, {2, 2}, {-1, 3}},
        {"jagged", ArrayShape::Jagged, {2}, {0}},
        {"structs", ArrayShape::Single, {3}, {0}},
        {"empty", ArrayShape::Rectangular, {0, 3}, {0, 0}},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.member);
        const NodeId a = array(s.member);
        EXPECT_EQ(b.ArrayOf(a)->shape, s.shape);
        // The spans are copied into vectors so that they can be compared and printed on failure.
        EXPECT_EQ(std::vector<int32_t>(b.lengths(a).begin(), b.lengths(a).end()), s.lengths);
        EXPECT_EQ(std::vector<int32_t>(b.lower_bounds(a).begin(), b.lower_bounds(a).end()),
                  s.lower);
    }
    // The last element of 2 by 3 by 4: 1 * 12 + 2 * 4 + 3 = 23.
    EXPECT_EQ(b.values(array("cube"))[23], Value::Int32(23));
    // Storage indexes start at 0 whatever the lower bounds are; slot 3 is the element addressed as
    // [0, 4].
    EXPECT_EQ(b.values(array("cube_offset"))[3], Value::Int16(-3));
    EXPECT_TRUE(b.values(array("jagged"))[1].IsNull());
    EXPECT_EQ(b.values(b.values(array("jagged"))[0].node)[2], Value::Int32(2));

    const auto s = b.values(array("strings"));
    // Must hold before slot 307 is read.
    ASSERT_EQ(s.size(), 308u);
    // The same node, not just equal text: a string used several times stays one object.
    EXPECT_EQ(s[6].node, s[0].node);
    EXPECT_EQ(s[307].node, s[0].node);
    EXPECT_EQ(b.StringOf(s[2]), "y");
    for (size_t i : {1u, 3u, 4u, 5u, 7u, 306u}) EXPECT_TRUE(s[i].IsNull()) << i;
    EXPECT_EQ(CountRecords(b, RecordType::ObjectNull), 3u);  // strings[1], jagged[1], objects[3]
    EXPECT_EQ(CountRecords(b, RecordType::ObjectNullMultiple256), 1u);
    EXPECT_EQ(CountRecords(b, RecordType::ObjectNullMultiple), 1u);

    const auto o = b.values(array("objects"));
    EXPECT_EQ(o[0], Value::Int32(7));
    EXPECT_EQ(o[1].node, s[0].node);
    // A positive id shows that the boxed struct got its own record.
    EXPECT_GT(b.node(o[2].node).id, 0);
    EXPECT_TRUE(o[3].IsNull());

    const auto c = b.values(array("chars"));
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(c[i], Value::Char(text[i])) << i;
    EXPECT_EQ(*b.Member(b.values(array("structs"))[2].node, "y"), Value::Int32(4));
}

// The kind sits in the top two bits and the ticks in the 62 below. Local is 2 in those bits, which
// gives the leading 8 in the hex value.
TEST(NrbfDateTime, RawValueTicksAndKind) {
    EXPECT_EQ(DateTimeRaw(1010101010, DateTimeKind::Local), 0x800000003C34EB12u);
    EXPECT_EQ(DateTimeTicks(0x800000003C34EB12u), 1010101010);
    EXPECT_EQ(DateTimeKindOf(0x800000003C34EB12u), DateTimeKind::Local);
    EXPECT_EQ(DateTimeKindOf(DateTimeRaw(5, DateTimeKind::Utc)), DateTimeKind::Utc);
    // Both top bits set also reads as Local.
    EXPECT_EQ(DateTimeKindOf(0xC000000000000000u), DateTimeKind::Local);
    // The largest tick count must not spill into the kind bits.
    EXPECT_EQ(DateTimeTicks(DateTimeRaw(kMaxDateTimeTicks, DateTimeKind::Local)),
              kMaxDateTimeTicks);

    using namespace std::chrono;
    EXPECT_EQ(TicksFromSystemTime(system_clock::time_point{}), kUnixEpochTicks);
    // 100 nanoseconds are one tick, the smallest step that survives the conversion both ways.
    const auto y2k = sys_days{year{2000} / January / 1} + hours{12} + nanoseconds{100};
    // Midnight of that day, plus 12 hours of 36000000000 ticks, plus the one tick.
    EXPECT_EQ(TicksFromSystemTime(y2k), 630822816000000000 + 12 * 36000000000 + 1);
    EXPECT_EQ(SystemTimeFromTicks(TicksFromSystemTime(y2k)), y2k);
    // Times before 1970 are negative for the system clock; one day earlier must be 864000000000
    // ticks less.
    const auto before_epoch = sys_days{year{1969} / December / 31};
    EXPECT_EQ(TicksFromSystemTime(before_epoch), kUnixEpochTicks - 864000000000);
    // The local offset depends on the machine that runs the test, so it is checked just against a
    // range.
    const int64_t offset = LocalTicksFromSystemTime(y2k) - TicksFromSystemTime(y2k);
    EXPECT_LE(std::abs(offset), 14 * 36000000000);  // a real time-zone offset
}

}  // namespace
}  // namespace nrbf
