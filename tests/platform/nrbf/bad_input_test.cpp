// Damaged, truncated and hostile streams fail with a clear message, never a crash, a hang or an
// allocation out of proportion to the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nrbf_test_util.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/writer.h"

namespace nrbf {
namespace {

using test::Bytes;
using test::LoadSample;

// Each sample must read without error when whole, because the truncation test first asserts that
// and then uses the position of the last record as the end of the message.
const char* const kSamples[] = {
    "dotnet_runtime_Dictionary_string_string.nrbf",
    "dotnet_runtime_Dictionary_int_int_capacity4.nrbf",
    "dotnet_runtime_Dictionary_TupleIntPoint_Graph_empty.nrbf",
    "tvarney_primitives.nrbf",
    "tvarney_primitive_arrays.nrbf",
    "tvarney_binary_arrays.nrbf",
    "tvarney_game_data.nrbf",
    "tvarney_string_array.nrbf",
};

// A class "N" with one object member, id 1, that the caller follows with the member value.
Bytes ClassWithObjectMember() {
    // Record type 4 is SystemClassWithMembersAndTypes, which carries no library id, so no
    // BinaryLibrary record has to come first. The final 2 is the binary type Object, which has no
    // extra type info, so the next byte the caller appends is already the record of the member
    // value.
    Bytes b;
    b.header().u8(4).i32(1).str("N").i32(1).str("next").u8(2);
    return b;
}

// Builds a chain in which the value of each "next" member is another instance of N. The class
// record with id 1 is the outermost object, so the stream holds levels + 1 nested objects.
Bytes Nested(int levels) {
    Bytes b = ClassWithObjectMember();
    // The new object gets id i + 2, since 1 is taken by the first class, and its metadata id 1
    // reuses the layout of N. Nested(2) thus nests ids 1, 2 and 3.
    for (int i = 0; i < levels; ++i) b.u8(1).i32(i + 2).i32(1);  // ClassWithId inline
    // A single ObjectNull ends the chain, as each object has one member and just the innermost is
    // still open; 11 is MessageEnd.
    b.u8(10).u8(11);
    return b;
}

// A proper prefix of a message lacks at least its MessageEnd, so each cut must be refused. The
// whole sample is read first with its records kept, because the record list tells where the
// message stops.
TEST(NrbfBadInput, TruncatedAtEveryOffset) {
    for (const char* name : kSamples) {
        const std::vector<uint8_t> bytes = LoadSample(name);
        ReadOptions options;
        options.keep_records = true;
        auto full = Read(bytes, options);
        ASSERT_TRUE(full.ok()) << name << ": " << full.error();
        // MessageEnd is a lone type byte, so the message ends one byte after its offset. Bytes
        // that follow it in the sample file are not part of the message, and cutting among them
        // would not be an error.
        const size_t end = full->records().back().offset + 1;
        for (size_t cut = 0; cut < end; ++cut) {
            auto r = Read(std::span(bytes.data(), cut));
            ASSERT_FALSE(r.ok()) << name << " cut at " << cut;
            // The message must give a position, whichever field or record the cut falls in.
            EXPECT_NE(r.error().find("offset"), std::string::npos) << r.error();
        }
        // With exactly end bytes the read succeeds, which shows that the loop stopped at the right
        // place and that nothing after MessageEnd is needed.
        EXPECT_TRUE(Read(std::span(bytes.data(), end)).ok()) << name;
    }
}

// Whether a damaged stream still parses depends on the byte hit: a changed letter in a string
// gives another valid graph, a changed record type often does not. The test therefore accepts both
// outcomes and checks what follows from each.
TEST(NrbfBadInput, DamagedBytesNeverCrash) {
    // Every byte of the message (not the stale tail) replaced by a few telling values.
    for (const char* name : {"tvarney_game_data.nrbf", "tvarney_primitive_arrays.nrbf"}) {
        std::vector<uint8_t> bytes = LoadSample(name);
        ReadOptions options;
        options.keep_records = true;
        auto full = Read(bytes, options);
        ASSERT_TRUE(full.ok()) << name << ": " << full.error();
        // Dropping the tail keeps the loop on bytes that belong to the message.
        bytes.resize(full->records().back().offset + 1);
        for (size_t i = 0; i < bytes.size(); ++i) {
            const uint8_t saved = bytes[i];
            // Zero, all bits set, one flipped bit and the next value up. A byte 0x06 becomes 0x00,
            // 0xFF, 0x16 and 0x07; for 0xFF the sum 256 wraps to 0 in the cast below.
            for (int v : {0x00, 0xFF, saved ^ 0x10, saved + 1}) {
                bytes[i] = static_cast<uint8_t>(v);
                auto r = Read(bytes);
                if (r.ok()) {
                    (void)Write(r.value());  // may refuse, must not crash
                } else {
                    EXPECT_FALSE(r.error().empty());
                }
            }
            // Restoring the byte means that each stream differs from the sample in one place, so
            // damage does not add up.
            bytes[i] = saved;
        }
    }
}

// Each row pairs a hand-made stream with a part of the message it must produce. Rows mostly start
// from a valid header and go wrong in one field, so the expected text shows which check stopped
// the read. Sizes are chosen to exceed what the stream can back: 0x10000 by 0x10000 is 2^32
// elements, which would wrap to 0 in 32-bit arithmetic.
TEST(NrbfBadInput, HostileStreamsFailCleanly) {
    const struct {
        const char* what;
        // Offsets in the expected messages follow from the layout: the header takes 17 bytes (one
        // type byte and four Int32), then a record type at 17 and an object id at 18 to 21, so a
        // length field that comes next starts at 22.
        Bytes stream;
        // Matched as a substring, so the message may say more around it.
        const char* error;
    } cases[] = {
        {"cut inside a length", Bytes().header().u8(15).i32(1),
         "truncated stream at offset 22 reading ArraySinglePrimitive length"},
        {"huge primitive array", Bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8),
         "needs more bytes than remain"},
        {"huge array of nulls",
         Bytes().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).u8(11),
         "more elements than the stream can hold"},
        {"huge rectangular array",
         Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(0x10000).i32(0x10000).u8(2),
         "more elements than the stream can hold"},
        {"string beyond the end", Bytes().header().u8(6).i32(1).u8(0x7F).raw({'a', 'b', 'c'}),
         "string length 127 at offset 22 runs past the end"},
        {"six-byte length prefix",
         Bytes().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         "longer than 5 bytes"},
        {"deep nesting", Nested(300), "nested deeper than 256"},
        {"reference to a missing id", ClassWithObjectMember().u8(9).i32(99).u8(11),
         "unresolved reference to object id 99"},
        {"garbage record type", Bytes().header().u8(0x42), "unknown record type 66"},
        {"duplicate ids", Bytes().header().u8(6).i32(1).str("a").u8(6).i32(1).str("b").u8(11),
         "duplicate object id 1"},
        {"duplicate library ids", Bytes().header().u8(12).i32(2).str("L").u8(12).i32(2).str("L"),
         "duplicate library id 2"},
        {"object id 0", Bytes().header().u8(6).i32(0).str("a").u8(11), "object id 0"},
        {"unknown metadata id", Bytes().header().u8(1).i32(1).i32(7), "metadata id 7"},
        {"metadata id of a string", Bytes().header().u8(6).i32(1).str("a").u8(1).i32(2).i32(1),
         "metadata id 1"},
        {"unknown library id", Bytes().header().u8(5).i32(1).str("C").i32(0).i32(5),
         "unknown library id 5"},
        {"no MessageEnd", Bytes().header().u8(6).i32(1).str("a"), "no MessageEnd"},
        {"missing root", Bytes().header(5).u8(6).i32(1).str("a").u8(11), "root object id 5"},
        {"not a stream", Bytes().raw({'P', 'K', 3, 4}), "not an MS-NRBF stream"},
        {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0),
         "unsupported format version 2.0"},
        {"null run in a member", ClassWithObjectMember().u8(13).u8(2), "outside an array"},
        {"null run past the array", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(3),
         "overruns the array"},
        {"empty null run", Bytes().header().u8(16).i32(1).i32(2).u8(14).i32(0), "null count 0"},
        {"primitive type 4", Bytes().header().u8(15).i32(1).i32(1).u8(4),
         "invalid primitive type 4"},
        {"String as primitive", Bytes().header().u8(15).i32(1).i32(1).u8(18),
         "invalid primitive type 18"},
        {"typed Null primitive", ClassWithObjectMember().u8(8).u8(17), "invalid primitive type 17"},
        {"bad Decimal text",
         Bytes().header().u8(4).i32(1).str("D").i32(1).str("d").u8(0).u8(5).str("12abc"),
         "invalid Decimal text"},
        {"bad UTF-8 Char", Bytes().header().u8(15).i32(1).i32(1).u8(3).raw({0xC3, 0x28}),
         "invalid UTF-8 in Char"},
        {"negative length", Bytes().header().u8(16).i32(1).i32(-1), "negative array length -1"},
        {"rank 0", Bytes().header().u8(7).i32(1).u8(0).i32(0), "array rank 0"},
        {"bad array type", Bytes().header().u8(7).i32(1).u8(6), "invalid BinaryArrayType 6"},
        {"bad binary type", Bytes().header().u8(4).i32(1).str("C").i32(1).str("m").u8(9),
         "invalid binary type 9"},
        {"member count", Bytes().header().u8(4).i32(1).str("C").i32(1000000),
         "member count 1000000"},
        {"method call", Bytes().header().u8(21), "unexpected MethodCall"},
        {"reference at top level", Bytes().header().u8(9).i32(1), "unexpected MemberReference"},
    };
    for (const auto& c : cases) {
        auto r = Read(c.stream.bytes());
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
        // The JSON dump takes the same bytes and must report the failure inside its output, as it
        // returns a plain string and not a Result.
        EXPECT_NE(DumpJson(c.stream.bytes()).find("{\"error\":"), std::string::npos) << c.what;
    }
    // Counterpart of the row with 300 levels: 201 nested objects stay under the limit of 256, so
    // depth as such is no error.
    EXPECT_TRUE(Read(Nested(200).bytes()).ok());  // deep but within the limit
}

// These graphs can be built without complaint; the mismatch between a declared type and the stored
// value is reported by Write. Each case has its own Graph, so one fault cannot hide another.
TEST(NrbfBadInput, WriterRefusesInconsistentGraphs) {
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    // Makes a class C with a single member m of the given type, stores v in it and sets it as
    // root, so that v is the one thing that can be wrong.
    auto one_member = [&](Graph& g, TypeRef type, Value v) {
        const NodeId n = g.AddClass(g.AddLayout("C", kSystemLibrary, {{"m", type}}));
        g.Set(n, 0, v);
        g.set_root(n);
    };
    Graph no_root;
    Graph null_int;
    one_member(null_int, int32, Value::Null());
    Graph wrong_primitive;
    one_member(wrong_primitive, int32, Value::Int64(1));
    Graph object_in_int;
    // Node 0 is the class instance itself, the first node added. The reference is valid, so the
    // refusal must come from the declared Int32 and not from a missing node.
    one_member(object_in_int, int32, Value::Object(0));
    Graph dangling;
    // The graph has a single node, so 77 refers to nothing.
    one_member(dangling, TypeRef::Object(), Value::Object(77));
    Graph self_struct;  // a struct that holds itself inline can never be written
    const uint32_t s =
        self_struct.AddLayout("S", kSystemLibrary, {{"me", self_struct.SystemClassType("S")}});
    // As a value type the node is written inside its holder, not as a reference. Since it holds
    // itself, that would go on without end, and the depth limit is what stops the writer.
    const NodeId inner = self_struct.AddClass(s, /*value_type=*/true);
    self_struct.Set(inner, 0, Value::Object(inner));
    one_member(self_struct, self_struct.SystemClassType("S"), Value::Object(inner));
    Graph bad_array;
    // Two elements, of which just the first is set. The second stays null, and an Int32 array has
    // no way to store a null.
    const NodeId ints = bad_array.AddArray(int32, 2);
    bad_array.Set(ints, 0, Value::Int32(1));
    bad_array.set_root(ints);

    const struct {
        const char* what;
        // A reference, so the graphs above must outlive the table.
        const Graph& graph;
        const char* error;
    } cases[] = {
        {"no root", no_root, "no root"},
        {"null Int32", null_int, "null in a member of primitive type"},
        {"Int64 in Int32", wrong_primitive, "Int64 value in a member declared Int32"},
        {"object in Int32", object_in_int, "an object in a member declared Int32"},
        {"dangling node", dangling, "node 77"},
        {"struct inside itself", self_struct, "nested deeper than 256"},
        {"null in an Int32 array", bad_array, "holds another value"},
    };
    for (const auto& c : cases) {
        auto r = Write(c.graph);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
    }
}

}  // namespace
}  // namespace nrbf
