// The JSON debugging dump: records and graph, cycles, long chains and hostile text.
#include "platform/nrbf/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nrbf_test_util.h"
#include "platform/nrbf/writer.h"

namespace nrbf {
namespace {

// Brackets balance outside strings and every string is closed: enough to catch a dump that
// loses or doubles a closing bracket.
bool Balanced(const std::string& json) {
    // The stack holds the closing brackets still due, innermost last. For {"a":[1} it holds } and
    // ] when the } arrives; that does not match the ] on top, so the text is rejected.
    std::string stack;
    bool in_string = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            if (c == '"') in_string = false;
            // JSON forbids raw control characters in strings. Without the cast, bytes from 0x80 up
            // would be negative where char is signed and would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            stack.push_back(c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            // The empty test must come first, since back() on an empty string is undefined.
            if (stack.empty() || stack.back() != c) return false;
            stack.pop_back();
        }
    }
    return stack.empty() && !in_string;
}

TEST(NrbfJson, SampleDumpListsRecordsAndGraph) {
    const std::string json = DumpJson(test::LoadSample("tvarney_string_array.nrbf"));
    EXPECT_TRUE(Balanced(json));
    // Offset 77 is the run of three nulls: header 17 bytes, array record 9, the two strings 17 and
    // 27, a single null 1 and the empty string 6.
    EXPECT_NE(json.find("{\"offset\":77,\"type\":\"ObjectNullMultiple256\"}"), std::string::npos);
    EXPECT_NE(json.find("\"root\":{\"$id\":1,\"array\":\"Single\",\"element\":\"String\""),
              std::string::npos);
    // The record list shows the run as one entry, but the graph part must spell out each null.
    EXPECT_NE(json.find("[\"Hello World\",\"This is a test string\",null,\"\",null,null,null,"
                        "\"Hello World\",\"\"]"),
              std::string::npos);

    const std::string game = DumpJson(test::LoadSample("tvarney_game_data.nrbf"));
    EXPECT_TRUE(Balanced(game));
    EXPECT_NE(game.find("\"_items\":{\"$id\":6,"), std::string::npos);
    EXPECT_NE(game.find("\"items\":[{\"$ref\":31},{\"$ref\":86},null,null]"), std::string::npos);
    // An inline struct has no object id of its own in the stream; it shows up with a negative one.
    EXPECT_NE(game.find("{\"$id\":-7,\"class\":\"TestData.Tile\",\"struct\":true"),
              std::string::npos);
}

TEST(NrbfJson, CyclesAndLongChainsPrintReferences) {
    Graph g;
    const uint32_t link = g.AddLayout(
        "Link", kSystemLibrary, {{"next", g.SystemClassType("Link")}, {"text", TypeRef::String()}});
    constexpr uint32_t kLinks = 200000;  // far deeper than any call stack could follow
    g.Reserve(kLinks, 2 * kLinks);
    // The links come first, so they get node numbers 0 to kLinks - 1 and can point forward in the
    // next loop; the string added later does not shift them.
    for (uint32_t i = 0; i < kLinks; ++i) g.AddClass(link);
    // The remainder closes the ring: the last link, 199999, points back to node 0.
    for (uint32_t i = 0; i < kLinks; ++i) g.Set(i, 0, Value::Object((i + 1) % kLinks));
    // A control character, a quote, a backslash and a byte that is not valid UTF-8. The space
    // after each hex escape also ends it for the C++ compiler.
    g.Set(0, 1, Value::Object(g.AddString("ctl\x01 quote\" back\\ bad\xff end")));
    g.set_root(0);

    const std::string built = DumpJson(g);
    EXPECT_TRUE(Balanced(built));
    EXPECT_NE(built.find("\"next\":{\"$ref\":\"node 0\"}"), std::string::npos);  // the cycle
    EXPECT_NE(built.find("\"ctl\\u0001 quote\\\" back\\\\ bad\\ufffd end\""), std::string::npos);

    auto bytes = Write(g);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    // Once read from a stream, objects have ids, so the reference that closes the ring is printed
    // as the number 1 and not as "node 0".
    const std::string read = DumpJson(bytes.value());
    EXPECT_TRUE(Balanced(read));
    EXPECT_NE(read.find("\"next\":{\"$ref\":1}"), std::string::npos);
}

}  // namespace
}  // namespace nrbf
