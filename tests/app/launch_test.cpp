// The game's command line and its scenario runner, run as the real program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class Launch : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::MakeTempFolder("sideslip-launch"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    testsupport::ProgramRun Game(std::vector<std::string> args) {
        args.insert(args.begin(), SIDESLIP_GAME_PATH);
        return testsupport::RunProgram(std::move(args), dir_ / "run");
    }
    // Writes a scenario and plays it on a data folder of this test.
    testsupport::ProgramRun Play(const std::string& text) {
        const fs::path file = dir_ / "case.scenario";
        std::ofstream(file) << text;
        return Game({"--script", file.string(), "--data-dir", (dir_ / "data").string()});
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// A bad script is refused before anything runs, naming the line and what is wrong with it.
TEST_F(Launch, BadScriptsExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* line;  // ":N:" expected in the message
        const char* why;
    } cases[] = {
        {"wait 1\nfly 3\n", ":2:", "unknown command \"fly\""},
        {"# comment\n\nwait\n", ":3:", "too few arguments"},
        {"wait 1 2\n", ":1:", "too many arguments"},
        {"wait soon\n", ":1:", "is not a number"},
        {"wait nan\n", ":1:", "is not a number"},
        {"wait -1\n", ":1:", "cannot be negative"},
        {"key Hyper 1\n", ":1:", "unknown key \"Hyper\""},
        {"keys W,,D 1\n", ":1:", "unknown key"},
        {"pad Triangle 1\n", ":1:", "unknown gamepad button"},
        {"stick 2 0 1\n", ":1:", "between -1 and 1"},
        {"trigger M 1 1\n", ":1:", "L or R"},
        {"trigger R 1.5 1\n", ":1:", "between 0 and 1"},
        {"drive-to 1 2 0\n", ":1:", "above 0"},
        {"set-pref TotalCash int lots\n", ":1:", "not a 32-bit integer"},
        {"set-pref TotalCash int 99999999999\n", ":1:", "not a 32-bit integer"},
        {"set-pref TotalCash double 1\n", ":1:", "int, float or string"},
        {"expect-pref TotalCash ~ 1\n", ":1:", "is not one of"},
        {"expect-active TitleCanvas maybe\n", ":1:", "yes or no"},
        {"expect-log\n", ":1:", "missing text"},
        {"expect-near Car 1 2 3 -1\n", ":1:", "radius"},
    };
    for (const Case& c : cases) {
        auto run = Play(c.script);
        EXPECT_EQ(run.status, 2) << c.script << run.err;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << c.script << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << c.script << run.err;
        EXPECT_EQ(run.out, "") << "nothing runs from a bad script: " << c.script;
    }
    auto missing = Game({"--script", (dir() / "nowhere.scenario").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
}

// The first expectation that does not hold ends the run with status 1, its line and what the
// game showed instead; the lines before it ran.
TEST_F(Launch, AFailedExpectationExitsOneWithWhatWasSeen) {
    struct Case {
        const char* script;
        const char* seen;
    } cases[] = {
        {"set-pref TotalCash int 40\nwait 0.1\nexpect-pref TotalCash > 40\n",
         "TotalCash = 40 (int)"},
        {"wait 0.1\nprint-pref A\nexpect-active TitleCanvas no\n", "TitleCanvas is active"},
        {"wait 0.1\nprint-pref A\nexpect-log a line nobody wrote\n", "no log line holds"},
        {"wait 0.1\nprint-pref A\nexpect-near NoSuchThing 0 0 0 1\n", "no active object"},
        // The title scene has no car to drive.
        {"wait 0.1\nprint-pref A\ndrive-to 0 0 1\n", "no player car"},
    };
    for (const Case& c : cases) {
        auto run = Play(c.script);
        EXPECT_EQ(run.status, 1) << c.script << run.err;
        EXPECT_NE(run.err.find(":3: failed:"), std::string::npos) << c.script << run.err;
        EXPECT_NE(run.err.find(c.seen), std::string::npos) << c.script << run.err;
    }
}

// Values written by a scenario land in the real store of its data folder and are there on the
// next run; a passing run exits 0.
TEST_F(Launch, ScenarioPrefsPersistInTheDataFolder) {
    auto first = Play("set-pref TotalCash int 777\nset-pref Name string two words\nwait 0.1\n");
    ASSERT_EQ(first.status, 0) << first.err;
    auto second = Play(
        "expect-pref TotalCash = 777\nexpect-pref Name = two words\n"
        "print-pref TotalCash\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("TotalCash = 777 (int)"), std::string::npos) << second.out;
}

// A second copy of the game, started while this one holds the store's lock, plays with the
// stored cash and says once that its changes will not be saved.
TEST_F(Launch, ASecondCopyPlaysWithTheStoredValues) {
    engine::SetLogEcho(false);
    engine::Preferences running(dir() / "data" / "preferences.sqlite");
    running.SetInt("TotalCash", 4321);
    running = engine::Preferences();
    engine::Preferences holder(dir() / "data" / "preferences.sqlite");
    ASSERT_TRUE(holder.IsPersistent());
    auto run = Play(
        "expect-pref TotalCash = 4321\nset-pref TotalCash int 5\n"
        "expect-log changes will not be saved\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(holder.GetInt("TotalCash"), 4321);
    engine::SetLogEcho(true);
}

TEST_F(Launch, BadOptionsAreRefusedWithTheirLimits) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--demo", "--seconds", "nan"}, "above 0 and at most 86400"},
        {{"--demo", "--seconds", "inf"}, "above 0 and at most 86400"},
        {{"--demo", "--seconds", "-5"}, "above 0 and at most 86400"},
        {{"--demo", "--seconds", "0"}, "above 0 and at most 86400"},
        {{"--size", "10x10"}, "from 64 to 16384"},
        {{"--size", "1280x99999"}, "from 64 to 16384"},
        {{"--size", "wide"}, "from 64 to 16384"},
        {{"--quality", "6"}, "0 (Very Low) to 5 (Ultra)"},
        {{"--script"}, "--script needs a value"},
        {{"--fly"}, "unknown argument: --fly"},
    };
    for (const Case& c : cases) {
        auto run = Game(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << " " << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    }
}

TEST_F(Launch, HelpAndVersion) {
    auto help = Game({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--offscreen", "--script", "--quality", "--version", "Quit"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    auto version = Game({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("sideslip ", 0), 0u) << version.out;
}

// Screenshots that cannot be written make the demo fail, even for root: a folder cannot be made
// below a plain file.
TEST_F(Launch, DemoWithAnUnwritableShotsFolderFails) {
    std::ofstream(dir() / "plain-file") << "x";
    auto run =
        Game({"--demo", "--seconds", "1", "--shots", (dir() / "plain-file" / "shots").string(),
              "--data-dir", (dir() / "data").string()});
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Wrote"), std::string::npos) << run.out;
}

// Without a sound card the sound library used to print several lines of its own before the
// game's warning; only the game's own lines reach the terminal.
TEST_F(Launch, TheSoundLibraryKeepsItsNoiseOffTheTerminal) {
    auto run = Game({"--demo", "--seconds", "0.5", "--data-dir", (dir() / "data").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Banked drift total"), std::string::npos) << run.out;
}

}  // namespace
