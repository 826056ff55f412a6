/*
 * Runs the engine's address opening, data folder choice, text escaping and seeded random numbers
 * through small tables of cases and direct calls. The address test swaps in a recording opener and
 * counts the logged warnings. The data folder test changes a process-wide environment variable and
 * puts it back, since later tests in the same process would see it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine_test_util.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"

TEST(Application, OpensOnlyWebAddressesAndNeverThroughAShell) {
    engine::Engine e(enginetest::TestOptions());
    std::vector<std::string> opened;
    // Accepted addresses land in this list instead of being launched, so the loop can count one
    // call or none.
    e.app().SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://sideslip.example/discord", true},
        {"HTTP://example.org/a?b=c&d=e", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path-only", false},
        {"https://example.org/;$(id)&x=`y`", true},  // one argument, no shell: just text
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond line", false},
        {"", false},
        {"ftp://example.org", false},
    };
    engine::LogCapture log;
    engine::SetLogEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(e.app().OpenURL(c.url), c.accepted);
        EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u);
    }
    engine::SetLogEcho(true);
    // One warning for each refused address: 3 of the 11 cases are accepted, which leaves 8.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 8);
}

// Relative values are passed over (they would put the saves wherever the game was started) and
// an unset HOME falls back to the account's home from the password database.
TEST(Application, DataFolderFollowsTheXdgRuleThenHomeThenTheAccount) {
    // Empty and unset values are passed over silently, while relative ones leave a note, joined by
    // a semicolon if there are several. With "./x" and "here" both relative, the account's /a is
    // used and two notes come back. With nothing usable the folder is an empty path.
    const struct {
        const char *xdg, *home, *account;
        const char* folder;
        const char* ignored;
    } cases[] = {
        {"/x", "/h", "/a", "/x/sideslip", ""},
        {"", "/h", "/a", "/h/.local/share/sideslip", ""},
        {nullptr, "/h", "/a", "/h/.local/share/sideslip", ""},
        {"rel/data", "/h", "/a", "/h/.local/share/sideslip",
         "XDG_DATA_HOME \"rel/data\" is not an absolute path"},
        {nullptr, nullptr, "/a", "/a/.local/share/sideslip", ""},
        {"./x", "here", "/a", "/a/.local/share/sideslip",
         "XDG_DATA_HOME \"./x\" is not an absolute path; HOME \"here\" is not an absolute path"},
        {nullptr, nullptr, nullptr, "", ""},
        {nullptr, "", "relative", "", "the account's home \"relative\" is not an absolute path"},
    };
    for (const auto& c : cases) {
        std::string ignored;
        EXPECT_EQ(engine::Application::DataPathFrom(c.xdg, c.home, c.account, ignored),
                  std::filesystem::path(c.folder))
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
        EXPECT_EQ(ignored, c.ignored);
    }
    // The real environment goes through the same rule.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards oldXdg just
    // tells a set variable from an unset one.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(engine::Application::DefaultDataPath(), "/tmp/xdg-test/sideslip");
    if (oldXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// Bytes that would drive a terminal come out as escapes; text a player or a developer writes
// passes unchanged.
TEST(Printable, EscapesControlBytesBidiMarksAndBrokenUtf8Only) {
    // C2 9B decodes to U+009B and becomes one code point escape, while bytes that don't decode,
    // such as C0 AF, are escaped one by one.
    const struct {
        std::string raw, shown;
    } cases[] = {
        {"plain text, tabs\tand \\backslashes", "plain text, tabs\tand \\backslashes"},
        {"Größe — ドリフト 🚗", "Größe — ドリフト 🚗"},
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"clear\x1b[2J", "clear\\x1B[2J"},
        {"two\nlines\r", "two\\nlines\\r"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b", "c1 \\u009B"},
        {"bidi \xe2\x80\xae reversed \xe2\x81\xa6", "bidi \\u202E reversed \\u2066"},
        {"broken \xff\xc3", "broken \\xFF\\xC3"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Printable(c.raw), c.shown);
}

TEST(Random, SeededGeneratorsRepeatAndStayInRange) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 6);
        // b has to draw once per round to stay in step with a. The integer range excludes its
        // upper end, giving 0 to 5.
        EXPECT_EQ(x, b.Range(0, 6));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
    float f = a.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
}
