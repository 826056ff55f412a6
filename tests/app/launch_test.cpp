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

// Runs the built game as a separate process, each test in a temporary folder of its own. Play()
// writes case.scenario and calls Game(), which adds the program's path and starts it; the tests
// then judge the exit status and the captured stdout and stderr. Within one test every Play() uses
// the same data folder, so a later run finds what an earlier one stored.
class Launch : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::MakeTempFolder("sideslip-launch"); }
    void TearDown() override {
        // With an error_code, remove_all reports a failed delete there instead of throwing, so a
        // folder that cannot be cleared does not fail a test that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    testsupport::ProgramRun Game(std::vector<std::string> args) {
        // The program's path goes in front, so callers list only the options. `args` is taken by
        // value, which lets it be changed here and then moved on.
        args.insert(args.begin(), SIDESLIP_GAME_PATH);
        return testsupport::RunProgram(std::move(args), dir_ / "run");
    }
    // Writes a scenario and plays it on a data folder of this test.
    testsupport::ProgramRun Play(const std::string& text) {
        const fs::path file = dir_ / "case.scenario";
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before the game reads it. Opening it truncates, so each call replaces the
        // scenario of the one before.
        std::ofstream(file) << text;
        return Game({"--script", file.string(), "--data-dir", (dir_ / "data").string()});
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// Without a newline find() gives npos and substr() returns the whole text, so a one-line or empty
// stderr works too.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// A bad script is refused before anything runs, with exit 2 and one line naming the file, the
// line and what is wrong with it (control bytes shown escaped); nothing is left behind.
TEST_F(Launch, BadScriptsExitTwoNamingTheLine) {
    // Number cases sit on the wrong side of a limit: 1e39 is above the largest 32-bit float (about
    // 3.4e38), and 1e-50 is too small for one to hold. The over-long line is quoted only in part:
    // "keys " and 195 of its 5000 W's, 200 characters in all, then "...".
    struct Case {
        // A std::string, because one script holds a NUL byte: its explicit length of 8 keeps the
        // NUL and the newline after it, where a plain C string would end at "wait 1".
        std::string script;
        std::string first;  // the first line of stderr after "sideslip: FILE:"
    } cases[] = {
        {"wait 1\nfly 3\n", "2: unknown command \"fly\": fly 3"},
        {"# comment\n\nwait\n", "3: too few arguments; usage: wait SECONDS: wait"},
        {"wait 1 2\n", "1: too many arguments; usage: wait SECONDS: wait 1 2"},
        {"wait soon\n", "1: \"soon\" is not a number; usage: wait SECONDS: wait soon"},
        {"wait nan\n", "1: \"nan\" is not a number; usage: wait SECONDS: wait nan"},
        {"wait -1\n", "1: a time cannot be negative: wait -1"},
        {"wait 1e10\n", "1: a time is at most 86400 seconds (a day of game time): wait 1e10"},
        {"key W 1e12\n", "1: a time is at most 86400 seconds (a day of game time): key W 1e12"},
        {"drive-to 1 2 1e6\n",
         "1: a time is at most 86400 seconds (a day of game time): drive-to 1 2 1e6"},
        {"place 1e30 0 0 0\n", "1: numbers lie between -1000000 and 1000000: place 1e30 0 0 0"},
        {"wait 0.1\n\f\n",
         "2: control character \\x0C in the line (only spaces and tabs separate words): \\x0C"},
        {"\v\n",
         "1: control character \\x0B in the line (only spaces and tabs separate words): \\x0B"},
        {"expect-log \x1b]0;owned\x07\n",
         "1: control character \\x1B in the line (only spaces and tabs separate words): "
         "expect-log \\x1B]0;owned\\x07"},
        {std::string("wait 1\0\n", 8),
         "1: control character \\x00 in the line (only spaces and tabs separate words): "
         "wait 1\\x00"},
        {"key Hyper 1\n", "1: unknown key \"Hyper\"; usage: key NAME SECONDS: key Hyper 1"},
        {"keys W,,D 1\n", "1: unknown key \"\"; usage: keys NAME,NAME,... SECONDS: keys W,,D 1"},
        {"keys W,D,W 1\n",
         "1: key \"W\" is named twice; usage: keys NAME,NAME,... SECONDS: keys W,D,W 1"},
        {"keys A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q 1\n",
         "1: more than 16 keys at once; usage: keys NAME,NAME,... SECONDS: keys "
         "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q 1"},
        {"keys " + std::string(5000, 'W') + " 1\n",
         "1: the line is longer than 4096 characters: keys " + std::string(195, 'W') + "..."},
        {"pad Triangle 1\n",
         "1: unknown gamepad button \"Triangle\"; usage: pad BUTTON SECONDS: pad Triangle 1"},
        {"stick 2 0 1\n", "1: stick values lie between -1 and 1: stick 2 0 1"},
        {"trigger M 1 1\n",
         "1: the trigger is L or R, not \"M\"; usage: trigger L|R VALUE SECONDS: trigger M 1 1"},
        {"trigger R 1.5 1\n", "1: trigger values lie between 0 and 1: trigger R 1.5 1"},
        {"drive-to 1 2 0\n", "1: the time limit must be above 0: drive-to 1 2 0"},
        {"set-pref TotalCash int lots\n",
         "1: \"lots\" is not a 32-bit integer: set-pref TotalCash int lots"},
        {"set-pref TotalCash int 99999999999\n",
         "1: \"99999999999\" is not a 32-bit integer: set-pref TotalCash int 99999999999"},
        {"set-pref X float 1e39\n",
         "1: \"1e39\" is not a number in the range of a 32-bit float: set-pref X float 1e39"},
        {"set-pref X float 1e-50\n",
         "1: \"1e-50\" is not a number in the range of a 32-bit float: set-pref X float 1e-50"},
        {"set-pref TotalCash double 1\n",
         "1: the type is int, float or string, not \"double\"; usage: set-pref KEY "
         "int|float|string VALUE: set-pref TotalCash double 1"},
        {"expect-pref TotalCash ~ 1\n",
         "1: \"~\" is not one of = != < <= > >=; usage: expect-pref KEY =|!=|<|<=|>|>= VALUE: "
         "expect-pref TotalCash ~ 1"},
        {"expect-active TitleCanvas maybe\n",
         "1: expected yes or no, not \"maybe\"; usage: expect-active NAME yes|no: expect-active "
         "TitleCanvas maybe"},
        {"expect-log\n", "1: missing text; usage: expect-log TEXT: expect-log"},
        {"expect-near Car 1 2 3 -1\n",
         "1: the radius cannot be negative: expect-near Car 1 2 3 -1"},
        {"shot ../../outside.png\n",
         "1: a shot is a file name in the --shots folder, without \"/\": shot ../../outside.png"},
        {"click \"Main Camera\n",
         "1: a quoted name is not closed; usage: click NAME: click \"Main Camera"},
        {"wait \"1\"\n", "1: only a name may be quoted; usage: wait SECONDS: wait \"1\""},
        {"wait 1\nplatform android\n",
         "2: platform comes before every other command: platform android"},
        {"platform phone\n",
         "1: the platform is desktop or android, not \"phone\": platform phone"},
    };
    // Must be the same path that Play() writes to, since the game quotes the path it was given in
    // front of the line number.
    const std::string file = (dir() / "case.scenario").string();
    for (const Case& c : cases) {
        // Cut to 60 characters so that a failure in the 5000-letter case does not flood the test
        // output.
        SCOPED_TRACE(c.script.substr(0, 60));
        auto run = Play(c.script);
        EXPECT_EQ(run.status, 2) << run.err;
        // The whole line is compared, not a part of it. `first` starts with the line number, so
        // the first case expects the file's path followed by ":2: unknown command" and the rest.
        EXPECT_EQ(FirstLine(run.err), "sideslip: " + file + ":" + c.first);
        EXPECT_EQ(run.out, "") << "nothing runs from a bad script";
        // The folder is named on each command line but must not be created. All cases share it, so
        // once one case creates it, the later ones fail here as well; look at the first failure.
        EXPECT_FALSE(fs::exists(dir() / "data")) << "a bad script touches no data folder";
    }
    // Script paths that cannot be opened as a file: one that is missing and one that is a folder.
    // They go through Game() because Play() would create the file, and their messages carry no
    // line number.
    const struct {
        std::vector<std::string> args;
        std::string first;
    } files[] = {
        {{"--script", (dir() / "nowhere.scenario").string()},
         "sideslip: " + (dir() / "nowhere.scenario").string() + " does not exist"},
        {{"--script", dir().string()}, "sideslip: " + dir().string() + " is not a file"},
    };
    for (const auto& f : files) {
        auto run = Game(f.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(FirstLine(run.err), f.first);
    }
    // 1048577 bytes, one more than 1 MiB, in a single line of '#'. The expected message is about
    // the size, not about anything in the text.
    std::ofstream(dir() / "huge.scenario") << std::string((1 << 20) + 1, '#');
    auto huge = Game({"--script", (dir() / "huge.scenario").string()});
    EXPECT_EQ(huge.status, 2);
    EXPECT_EQ(FirstLine(huge.err),
              "sideslip: " + (dir() / "huge.scenario").string() +
                  ":1: the script is larger than the 1 MiB a scenario may have");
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
        // The second object of a name, in creation order: the title has one "logo".
        {"wait 0.1\nexpect-active logo#1 yes\nexpect-active logo#2 yes\n", "logo#2 is not active"},
        // A quoted name is taken whole, "#" and all.
        {"wait 0.1\nexpect-active logo yes\nexpect-active \"logo#1\" yes\n",
         "\"logo#1\" is not active"},
        // The title scene has no car to drive.
        {"wait 0.1\nprint-pref A\ndrive-to 0 0 1\n", "no player car"},
    };
    for (const Case& c : cases) {
        auto run = Play(c.script);
        EXPECT_EQ(run.status, 1) << c.script << run.err;
        EXPECT_NE(run.err.find(":3: failed:"), std::string::npos) << c.script << run.err;
        // `seen` is only a part of the message, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(run.err.find(c.seen), std::string::npos) << c.script << run.err;
    }
}

// Values written by a scenario land in the real store of its data folder and are there on the
// next run; a passing run exits 0.
TEST_F(Launch, ScenarioPrefsPersistInTheDataFolder) {
    // The string value is not quoted: it runs to the end of the line, space included. A failed
    // first run stops the test, since the second would then only report missing values.
    auto first = Play("set-pref TotalCash int 777\nset-pref Name string two words\nwait 0.1\n");
    ASSERT_EQ(first.status, 0) << first.err;
    // This Play() replaces the scenario file but leaves the data folder alone. It is a new process
    // that sets nothing itself, so 777 can only come from the store.
    auto second = Play(
        "expect-pref TotalCash = 777\nexpect-pref Name = two words\n"
        "print-pref TotalCash\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("TotalCash = 777 (int)"), std::string::npos) << second.out;
}

// A second copy of the game, started while this one holds the store's lock, plays with the
// stored cash and says once that its changes will not be saved.
TEST_F(Launch, ASecondCopyPlaysWithTheStoredValues) {
    // The echo setting belongs to this test process, not to the game it starts, and is switched
    // back on at the end for the tests that follow.
    engine::SetLogEcho(false);
    engine::Preferences running(dir() / "data" / "preferences.sqlite");
    running.SetInt("TotalCash", 4321);
    // Assigning an empty Preferences drops the first store after its value is written, so that
    // `holder` can open the same file and take the lock.
    running = engine::Preferences();
    engine::Preferences holder(dir() / "data" / "preferences.sqlite");
    // Without a real, locked store behind `holder` the game would not be a second copy, and the
    // checks below would prove nothing.
    ASSERT_TRUE(holder.IsPersistent());
    auto run = Play(
        "expect-pref TotalCash = 4321\nset-pref TotalCash int 5\n"
        "expect-log another copy of the game is using this data folder\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The game's set-pref to 5 was accepted, as its exit 0 shows, yet the value held here is still
    // 4321.
    EXPECT_EQ(holder.GetInt("TotalCash"), 4321);
    engine::SetLogEcho(true);
}

// Covers values outside the limits, missing and empty values, and unknown arguments. "nan" has its
// own case because NaN compares false with every number, so a check for "too small or too large"
// alone would let it through. Control bytes and U+202E, which reverses the direction of text, must
// come back escaped.
TEST_F(Launch, BadOptionsAreRefusedWithTheirLimits) {
    struct Case {
        std::vector<std::string> args;
        const char* first;  // the first line of stderr
    } cases[] = {
        {{"--demo", "--seconds", "nan"},
         "sideslip: --seconds takes a number of seconds above 0 and at most 86400"},
        {{"--demo", "--seconds", "inf"},
         "sideslip: --seconds takes a number of seconds above 0 and at most 86400"},
        {{"--demo", "--seconds", "-5"},
         "sideslip: --seconds takes a number of seconds above 0 and at most 86400"},
        {{"--demo", "--seconds", "0"},
         "sideslip: --seconds takes a number of seconds above 0 and at most 86400"},
        {{"--size", "10x10"},
         "sideslip: --size takes WIDTHxHEIGHT with each side from 64 to 16384, for example "
         "1280x720"},
        {{"--size", "1280x99999"},
         "sideslip: --size takes WIDTHxHEIGHT with each side from 64 to 16384, for example "
         "1280x720"},
        {{"--quality", "6"}, "sideslip: --quality takes a level from 0 (Very Low) to 5 (Ultra)"},
        {{"--script"}, "sideslip: --script needs a value"},
        {{"--script", ""}, "sideslip: --script needs a path, not an empty text"},
        {{"--data-dir", ""}, "sideslip: --data-dir needs a path, not an empty text"},
        {{"--size=1280x99999"},
         "sideslip: --size takes WIDTHxHEIGHT with each side from 64 to 16384, for example "
         "1280x720"},
        {{"--script="}, "sideslip: --script needs a path, not an empty text"},
        {{"--fly"}, "sideslip: unknown argument: --fly"},
        {{"--\x1b]0;owned\x07"}, "sideslip: unknown argument: --\\x1B]0;owned\\x07"},
        {{"\xe2\x80\xae--evil"}, "sideslip: unknown argument: \\u202E--evil"},
    };
    for (const Case& c : cases) {
        auto run = Game(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << " " << run.err;
        EXPECT_EQ(FirstLine(run.err), c.first);
        // Searched in all of stderr, because the usage text comes after the line that names the
        // mistake.
        EXPECT_NE(run.err.find("usage: sideslip"), std::string::npos) << run.err;
    }
}

TEST_F(Launch, HelpAndVersion) {
    auto help = Game({"--help"});
    EXPECT_EQ(help.status, 0);
    // Looks for a few words only, so the help text can be reworded or extended freely.
    for (const char* option : {"--offscreen", "--script", "--quality", "--version", "Quit"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    auto version = Game({"--version"});
    EXPECT_EQ(version.status, 0);
    // The literals are joined by the preprocessor's output, so SIDESLIP_VERSION must itself be a
    // string literal. Comparing for equality also rules out any other text on stdout.
    EXPECT_EQ(version.out, "sideslip " SIDESLIP_VERSION "\n") << "the version CMake gives";
    // GNU style: a value after '=', an unambiguous prefix, the window switches.
    auto gnu = Game({"--size=800x600", "--qual=2", "--windowed", "--fullscreen", "--version"});
    // A refused option ends with status 2, so exit 0 and the plain version line show that "--qual"
    // was taken for --quality and the other switches were accepted.
    EXPECT_EQ(gnu.status, 0) << gnu.err;
    EXPECT_EQ(gnu.out, version.out);
}

// Screenshots that cannot be written make the demo fail, even for root: a folder cannot be made
// below a plain file.
TEST_F(Launch, DemoWithAnUnwritableShotsFolderFails) {
    std::ofstream(dir() / "plain-file") << "x";
    auto run =
        Game({"--demo", "--seconds", "1", "--shots", (dir() / "plain-file" / "shots").string(),
              "--data-dir", (dir() / "data").string()});
    EXPECT_NE(run.status, 0) << run.out << run.err;
    // The run must not claim a screenshot it could not save.
    EXPECT_EQ(run.out.find("Wrote"), std::string::npos) << run.out;
}

// Without a sound card the sound library used to print several lines of its own before the
// game's warning; only the game's own lines reach the terminal.
TEST_F(Launch, TheSoundLibraryKeepsItsNoiseOffTheTerminal) {
    auto run = Game({"--demo", "--seconds", "0.5", "--data-dir", (dir() / "data").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // ALSA starts its own error lines with "ALSA lib". On a machine with a working sound card
    // there may be none to hide, and the check then passes trivially.
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    // Shows that the demo got as far as printing its drift total; a run that ended early could
    // have a quiet stderr too.
    EXPECT_NE(run.out.find("Banked drift total"), std::string::npos) << run.out;
}

}  // namespace
