/*
 * Checks three separate engine services: which addresses the application passes to its URL opener,
 * how the data folder is picked from the environment, and what the random generator promises. The
 * URL test swaps in an opener that only records, so no browser starts. The folder test changes
 * process-wide variables and puts XDG_DATA_HOME back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine_test_util.h"
#include "platform/engine/log.h"

TEST(Application, OpensOnlyWebAddressesAndNeverThroughAShell) {
    engine::Engine e(enginetest::TestOptions());
    std::vector<std::string> opened;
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
    // Eight of the eleven addresses are refused, with one warning each; the three accepted ones
    // log none.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 8);
}

TEST(Application, DataFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer getenv returned.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(engine::Application::DefaultDataPath(), "/tmp/xdg-test/sideslip");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(engine::Application::DefaultDataPath(),
                  std::filesystem::path(home) / ".local/share/sideslip");
    }
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(Random, SeededGeneratorsRepeatAndStayInRange) {
    // Equal seeds must give equal sequences; the integer upper bound is exclusive, so Range(0, 6)
    // yields 0 to 5.
    engine::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 6);
        EXPECT_EQ(x, b.Range(0, 6));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 6);
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
    float f = a.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
}
