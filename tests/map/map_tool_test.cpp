/*
 * Runs the map tool as a separate process and checks its exit status, its two output streams and
 * the files it leaves behind. Tests typically make a save with the tool itself, run further
 * commands on it, then read it back as raw bytes or through the game's own loader, so tool and
 * game have to agree on the format. The statuses expected are 0 for success, 1 for a problem with
 * a file or with the output, and 2 for bad arguments. Refused commands must also leave the folder
 * as it was.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "map/map_data.h"
#include "map/map_file.h"
#include "map/save_system.h"
#include "map_test_util.h"
#include "run_program.h"

namespace {

using map_test::ReadBytes;
using map_test::WriteBytes;

using ToolRun = testsupport::ProgramRun;

class MapTool : public map_test::MapFixture {
protected:
    // Runs the tool on a fixed argument list, no shell in between.
    ToolRun Run(std::vector<std::string> args) {
        // The program's path becomes argv[0]. args is taken by value, so the caller's list isn't
        // changed.
        args.insert(args.begin(), SIDESLIP_MAPTOOL_PATH);
        ToolRun run =
            testsupport::RunProgram(std::move(args), dir().parent_path() / dir().filename());
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_NE(run.status, -1) << "the tool did not run to its end";
        return run;
    }
    std::string File(const std::string& name) { return (dir() / name).string(); }
};

// The first reveal creates the file and the later ones extend it. The third names the same point
// as the first, so the scene ends with two points and not three.
TEST_F(MapTool, RevealCreatesAndExtendsASaveTheGameReads) {
    auto run = Run({"reveal", File("player.map"), "Town", "3", "-7", "10"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"reveal", File("player.map"), "Town", "4", "5", "2.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"reveal", File("player.map"), "Town", "3", "-7", "4"});  // smaller: kept at 10
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"reveal-all", File("player.map"), "Harbour"});
    ASSERT_EQ(run.status, 0) << run.err;

    // Load takes the bare save name: the engine's data folder is the fixture's folder, so "player"
    // is the player.map the tool has just written.
    auto data = Zembla::MapData::Load("player");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->filename, "player");
    const auto town = data->GetSceneData("Town");
    EXPECT_EQ(town->fog_reveal.size(), 2u);
    // The third run asked for radius 4 at this point; the larger radius 10 from the first run has
    // to survive it.
    EXPECT_EQ(*town->fog_reveal.Find({3, -7}), 10.0f);
    EXPECT_EQ(*town->fog_reveal.Find({4, 5}), 2.5f);
    // reveal-all is stored as an ordinary reveal: one point at the origin with a radius of 100000.
    EXPECT_EQ(*data->GetSceneData("Harbour")->fog_reveal.Find({0, 0}), 100000.0f);

    run = Run({"info", File("player.map")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("save name: player\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("version: 1.00\n"), std::string::npos);
    EXPECT_NE(run.out.find("last save: "), std::string::npos);
    // The count decides between "points" and "point", so a scene with two and a scene with one are
    // both checked.
    EXPECT_NE(run.out.find("Town: 2 revealed points\n"), std::string::npos);
    EXPECT_NE(run.out.find("Harbour: 1 revealed point\n"), std::string::npos);

    run = Run({"dump", File("player.map")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.front(), '{');
    // The dump shows the type names held in the stream as well as the values, such as the scene
    // name.
    for (const char* part : {"\"Zembla.MapData\"", "\"Zembla.Vector2IData\"", "\"Harbour\"",
                             "ObjectEqualityComparer`1"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

// dump works on the stream format and not on map saves alone: this file holds a string dictionary,
// which info and reveal refuse in the damaged file test below.
TEST_F(MapTool, DumpReadsAnyStream) {
    const auto run = Run({"dump", std::string(SIDESLIP_TEST_DATA) +
                                      "/nrbf/dotnet_runtime_Dictionary_string_string.nrbf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("GenericEqualityComparer`1"), std::string::npos);
}

TEST_F(MapTool, BadArgumentsAreExplainedAndTouchNothing) {
    // A good save has to be there first, so that a refused command has something it could spoil.
    ASSERT_EQ(Run({"reveal", File("player.map"), "Town", "1", "1", "1"}).status, 0);
    const auto before = ReadBytes(File("player.map"));
    // Each entry is wrong in one way: no command, an unknown one, a missing file, a missing
    // radius, an x that is no number, a y beyond 32 bits, a negative radius, a radius that isn't a
    // number, an empty scene name, a dot inside the save name and a wrong extension. "nan" needs
    // its own case because it parses as a float and compares false with everything, so a plain
    // "less than zero" test would let it through.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"explode", File("player.map")},
        {"info"},
        {"reveal", File("player.map"), "Town", "1", "1"},
        {"reveal", File("player.map"), "Town", "x", "1", "1"},
        {"reveal", File("player.map"), "Town", "1", "99999999999", "1"},
        {"reveal", File("player.map"), "Town", "1", "1", "-2"},
        {"reveal", File("player.map"), "Town", "1", "1", "nan"},
        {"reveal", File("player.map"), "", "1", "1", "1"},
        {"reveal", File("my.save.map"), "Town", "1", "1", "1"},
        {"reveal", File("player.txt"), "Town", "1", "1", "1"},
    };
    for (const auto& args : bad) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const auto run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_EQ(ReadBytes(File("player.map")), before);
    // Also shows that the refused names my.save.map and player.txt weren't created.
    EXPECT_EQ(Files(), std::vector<std::string>{"player.map"});
}

// Text without a newline comes back whole: find gives npos, and substr(0, npos) takes everything.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Every kind of file problem exits 1 with one line that says what it is, whatever the command,
// and leaves the file as it was.
TEST_F(MapTool, FileProblemsExitOneWithOneLineSayingWhich) {
    std::filesystem::create_directory(dir() / "folder.map");
    // 'n' is byte 110, the record type that the two messages about damaged.map quote below.
    WriteBytes(File("damaged.map"), {'n', 'o', 'p', 'e'});
    // Opening a pipe for reading normally blocks until a writer appears, so a tool that just
    // opened it would hang here instead of reporting.
    ASSERT_EQ(mkfifo(File("pipe.map").c_str(), 0644), 0);
    // The kind reported is that of the link's target: the message speaks of a device, not of a
    // link.
    std::filesystem::create_symlink("/dev/null", File("device.map"));
    ASSERT_EQ(Run({"reveal", File("locked.map"), "Town", "1", "1", "1"}).status, 0);
    // The write bits go only after the reveal above has created the file. What is left is mode
    // 0404, which still lets the owner read it.
    std::filesystem::permissions(File("locked.map"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::others_read);
    const auto locked = ReadBytes(File("locked.map"));
    const std::string d = dir().string();
    // The commands that would write add "it was left as it is" to the message; info and dump,
    // which only read, don't.
    const struct {
        std::vector<std::string> args;
        std::string first;  // the whole first line of stderr
    } cases[] = {
        {{"info", File("missing.map")}, d + "/missing.map does not exist"},
        {{"dump", File("missing.map")}, d + "/missing.map does not exist"},
        {{"reveal-all", File("no-such-folder/player.map"), "Town"},
         d + "/no-such-folder/player.map: the folder " + d + "/no-such-folder does not exist"},
        {{"info", File("folder.map")}, d + "/folder.map is a folder, not a map save"},
        {{"dump", File("folder.map")}, d + "/folder.map is a folder, not a map save"},
        {{"reveal", File("folder.map"), "Town", "1", "1", "1"},
         d + "/folder.map is a folder, not a map save; it was left as it is"},
        {{"info", File("pipe.map")}, d + "/pipe.map is a named pipe, not a map save"},
        {{"reveal-all", File("pipe.map"), "Town"},
         d + "/pipe.map is a named pipe, not a map save; it was left as it is"},
        {{"info", File("device.map")}, d + "/device.map is a device, not a map save"},
        {{"reveal", File("device.map"), "Town", "1", "1", "1"},
         d + "/device.map is a device, not a map save; it was left as it is"},
        {{"reveal", File("locked.map"), "Town", "2", "2", "2"},
         d + "/locked.map is read-only (permission denied); it was left as it is"},
        {{"info", File("damaged.map")},
         d + "/damaged.map is not a readable map save: not an MS-NRBF stream: the first record "
             "has type 110, not SerializedStreamHeader"},
        {{"reveal-all", File("damaged.map"), "Town"},
         d + "/damaged.map is damaged or not a map save (not an MS-NRBF stream: the first record "
             "has type 110, not SerializedStreamHeader); it was left as it is"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto run = Run(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(FirstLine(run.err), "sideslip-map: " + c.first);
        // Exactly one newline means that the first line, compared above, is the whole message.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_EQ(ReadBytes(File("locked.map")), locked);
    EXPECT_EQ(ReadBytes(File("damaged.map")), (std::vector<uint8_t>{'n', 'o', 'p', 'e'}));
    // A tool that replaced the file instead of refusing it would have put a regular file where the
    // link was.
    EXPECT_TRUE(std::filesystem::is_symlink(File("device.map")));
    // A file past the game's size limit is refused by the tool too.
    {
        std::ofstream big(File("big.map"), std::ios::binary);
        // 64 << 20 is 67108864 bytes. One byte written at offset 67108865 makes the file 67108866
        // bytes long, two over the limit, without writing 64 MiB of data. The enclosing block
        // closes the stream, so the byte is in the file before the tool looks at it.
        big.seekp((64 << 20) + 1);
        big.put(0);
    }
    const auto big = Run({"info", File("big.map")});
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(FirstLine(big.err),
              "sideslip-map: " + d + "/big.map is more than the 64 MiB a map save may have");
    // Output that cannot be written is a failure, not an empty success.
    const auto full = testsupport::RunProgram({SIDESLIP_MAPTOOL_PATH, "dump", File("locked.map")},
                                              dir() / "full", {.stdoutFile = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(FirstLine(full.err),
              "sideslip-map: cannot write the output: No space left on device");
}

// A save no one may read says so, as the user it belongs to would see it (root reads anything,
// so as root the tool runs as nobody).
TEST_F(MapTool, UnreadableSaveSaysPermissionDenied) {
    // The save has to be made before its permissions are taken away and, as root, before the tool
    // changes user.
    ASSERT_EQ(Run({"reveal", File("secret.map"), "Town", "1", "1", "1"}).status, 0);
    std::filesystem::permissions(File("secret.map"), std::filesystem::perms::none);
    testsupport::ProgramOptions as;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "no user \"nobody\" to run the tool as";
        // The other user must be able to get into the folder; otherwise the failure would come
        // from the folder and not from the save.
        std::filesystem::permissions(dir(), std::filesystem::perms::all);
        as.uid = static_cast<int>(nobody->pw_uid);
        as.gid = static_cast<int>(nobody->pw_gid);
    }
    const std::string file = File("secret.map");
    const std::string denied = "sideslip-map: cannot read " + file + ": permission denied";
    // One command that reads and one that writes: both give the same reason, and the writing one
    // adds that the file was left alone.
    for (const auto& [args, first] :
         {std::pair{std::vector<std::string>{"info", file}, denied},
          std::pair{std::vector<std::string>{"reveal-all", file, "Town"},
                    denied + "; it was left as it is"}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> argv = args;
        argv.insert(argv.begin(), SIDESLIP_MAPTOOL_PATH);
        // Calls RunProgram directly because Run has no way to pass a user. When the test isn't run
        // as root, the options keep their defaults and the tool runs as the current user.
        const auto run = testsupport::RunProgram(argv, dir().parent_path() / dir().filename(), as);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(FirstLine(run.err), first);
    }
    std::filesystem::permissions(File("secret.map"), std::filesystem::perms::owner_all);
}

// A save linked from elsewhere is updated where the link points, and the link stays a link.
TEST_F(MapTool, RevealWritesThroughALinkToItsTarget) {
    std::filesystem::create_directory(dir() / "real");
    // The target is relative to the link's own folder and doesn't exist yet, so the first reveal
    // has to create real/kept.map through a dangling link. The second one updates an existing
    // target.
    std::filesystem::create_symlink("real/kept.map", File("player.map"));
    ASSERT_EQ(Run({"reveal", File("player.map"), "Town", "1", "1", "1"}).status, 0);
    const auto run = Run({"reveal", File("player.map"), "Town", "2", "2", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The number in brackets is the scene's total, [1, 1] and [2, 2], not what this one run added.
    EXPECT_EQ(FirstLine(run.out), "updated " + File("player.map") +
                                      ": revealed [2, 2] with radius 2 in scene \"Town\" "
                                      "(2 reveals)");
    // Saving by renaming a new file over player.map would turn the link into a regular file and
    // leave the target behind.
    EXPECT_TRUE(std::filesystem::is_symlink(File("player.map")));
    // Nothing else may remain beside the link. Files doesn't look inside "real".
    EXPECT_EQ(Files(), (std::vector<std::string>{"player.map", "real"}));
    EXPECT_EQ(Zembla::MapData::Load("player")->GetSceneData("Town")->fog_reveal.size(), 2u);
}

// Reveals run at once on one save wait for each other: every one of them is kept.
TEST_F(MapTool, ParallelRevealsAllKeepTheirPoint) {
    constexpr int kRuns = 40;
    std::vector<pid_t> children;
    // All children are started before the first one is waited for, so their runs can overlap. Each
    // reveals its own x from 0 to 39, so an update lost between one run's read and its write shows
    // as a count below 40.
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string x = std::to_string(i);
            const std::string file = File("player.map");
            // Hides the success line of each run. Standard error stays open, so a failure can
            // still be seen.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            // The argument list must end with a null of pointer type; the cast makes sure of it in
            // a variadic call.
            execl(SIDESLIP_MAPTOOL_PATH, SIDESLIP_MAPTOOL_PATH, "reveal", file.c_str(), "Town",
                  x.c_str(), "0", "1", static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit ends the child at once, so it neither goes on
            // with the parent's tests nor flushes output buffers copied from it; 127 then counts
            // as a failed run.
            _exit(127);
        }
        children.push_back(pid);
    }
    int succeeded = 0;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Adds 1 for a normal exit with status 0. A child killed by a signal adds nothing.
        succeeded += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    EXPECT_EQ(succeeded, kRuns);
    const auto data = Zembla::MapData::Load("player");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetSceneData("Town")->fog_reveal.size(), static_cast<size_t>(kRuns));
    // No lock file or temporary file may be left once the last run has ended.
    EXPECT_EQ(Files(), std::vector<std::string>{"player.map"});
}

// Names from a save reach the terminal escaped: a scene name holding escape sequences can't
// retitle the window or clear the screen.
TEST_F(MapTool, ControlBytesFromASaveArePrintedEscaped) {
    // The escape sequence ESC ] 0 ; text BEL sets a terminal's window title. This name is stored
    // inside the save, so info shows it even though the file is called player.map.
    Zembla::MapData data("evil\x1b]0;owned\x07");
    // Asking for a scene that isn't there adds it, empty, which is why info lists it with 0
    // points. ESC [2J clears the screen, and the last three bytes are U+202E in UTF-8, which
    // reverses the direction of the text after it.
    data.GetSceneData("Town\x1b[2J\xe2\x80\xae");
    auto bytes = Zembla::map_file::Encode(data);
    ASSERT_TRUE(bytes);
    WriteBytes(File("player.map"), bytes.value());
    const auto run = Run({"info", File("player.map")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("save name: evil\\x1B]0;owned\\x07\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  Town\\x1B[2J\\u202E: 0 revealed points\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    const auto dump = Run({"dump", File("player.map")});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out.find('\x1b'), std::string::npos);
    EXPECT_NE(dump.out.find("Town\\u001b[2J\\u202E"), std::string::npos) << dump.out;
    // Text from the command line is echoed in the error message and gets the same escaping as text
    // from a save.
    const auto odd = Run({"\x1b[2Jexplode"});
    EXPECT_EQ(odd.status, 2);
    EXPECT_EQ(FirstLine(odd.err), "sideslip-map: unknown command \"\\x1B[2Jexplode\"");
}

TEST_F(MapTool, HelpListsTheExitStatusesAndRevealAllSaysWhatItDid) {
    const auto version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The literals are joined at compile time, and the whole output has to match, not just a part
    // of it.
    EXPECT_EQ(version.out, "sideslip-map " SIDESLIP_VERSION "\n") << "the game's one version";
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos) << help.out;
    const auto all = Run({"reveal-all", File("player.map"), "Town"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("revealed the whole map of scene \"Town\""), std::string::npos)
        << all.out;
    // The stored radius stands for "everything" and would mean little to the user, so the message
    // must not show it.
    EXPECT_EQ(all.out.find("100000"), std::string::npos) << all.out;
}

TEST_F(MapTool, DamagedFileIsReportedAndLeftAsItIs) {
    auto good = ReadBytes(std::string(SIDESLIP_TEST_DATA) +
                          "/nrbf/dotnet_runtime_Dictionary_string_string.nrbf");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The 40 byte piece begins like a good stream and then breaks off, and the last case is a
    // whole, valid stream that isn't a map save. Recognising the format is therefore not enough to
    // accept a file.
    const Case cases[] = {
        {"not MS-NRBF at all", {'h', 'e', 'l', 'l', 'o'}},
        {"cut off", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"a stream of something else", good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File("player.map"), c.bytes);
        // The first list spells out its type so that the element type can be deduced; the plain
        // braces after it then convert to it.
        for (std::vector<std::string> args : {std::vector<std::string>{"info", File("player.map")},
                                              {"reveal", File("player.map"), "Town", "1", "2", "3"},
                                              {"reveal-all", File("player.map"), "Town"}}) {
            const auto run = Run(args);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_NE(run.err.find("player.map"), std::string::npos) << run.err;
        }
        // Compared after all three commands, so a rewrite by either reveal is noticed.
        EXPECT_EQ(ReadBytes(File("player.map")), c.bytes);
    }
    // dump tells a stream it cannot read from one it can.
    WriteBytes(File("player.map"), {'h', 'i'});
    EXPECT_EQ(Run({"dump", File("player.map")}).status, 1);
    EXPECT_EQ(Files(), std::vector<std::string>{"player.map"});
}

}  // namespace
