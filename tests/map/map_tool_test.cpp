/*
 * Runs the map tool as a separate program on files in a temporary data folder and checks its exit
 * status, its two output streams and the bytes it leaves behind. Saves written by the tool are
 * also loaded in this process through MapData, which shows that both sides agree on the format.
 * The tests hold the tool to one scheme: 0 for success, 1 for a problem with the file and 2 for
 * bad arguments, with errors on the error stream and nothing on the normal output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "map/map_data.h"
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
        // The program's own path goes first, ahead of the arguments given by the test.
        args.insert(args.begin(), SIDESLIP_MAPTOOL_PATH);
        ToolRun run =
            testsupport::RunProgram(std::move(args), dir().parent_path() / dir().filename());
        // A non-fatal check, so the run is still returned and the caller's own status check fails
        // with its error text.
        EXPECT_NE(run.status, -1) << "the tool did not run to its end";
        return run;
    }
    // The tool takes full paths, while MapData takes bare save names: File("player.map") and
    // Load("player") mean the same file.
    std::string File(const std::string& name) { return (dir() / name).string(); }
};

TEST_F(MapTool, RevealCreatesAndExtendsASaveTheGameReads) {
    auto run = Run({"reveal", File("player.map"), "Town", "3", "-7", "10"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"reveal", File("player.map"), "Town", "4", "5", "2.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"reveal", File("player.map"), "Town", "3", "-7", "4"});  // smaller: kept at 10
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run({"reveal-all", File("player.map"), "Harbour"});
    ASSERT_EQ(run.status, 0) << run.err;

    auto data = Zembla::MapData::Load("player");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->filename, "player");
    const auto town = data->GetSceneData("Town");
    // Three reveals but two entries: the third names the point (3, -7) again, so it can only
    // change that point's radius.
    EXPECT_EQ(town->fog_reveal.size(), 2u);
    EXPECT_EQ(*town->fog_reveal.Find({3, -7}), 10.0f);
    EXPECT_EQ(*town->fog_reveal.Find({4, 5}), 2.5f);
    // reveal-all stores a single point at the origin with a radius of 100000, large enough to
    // stand for the whole map.
    EXPECT_EQ(*data->GetSceneData("Harbour")->fog_reveal.Find({0, 0}), 100000.0f);

    run = Run({"info", File("player.map")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("save name: player\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("version: 1.00\n"), std::string::npos);
    EXPECT_NE(run.out.find("last save: "), std::string::npos);
    // The line ends are part of the searched text, so the plural here and the singular for
    // Harbour's one point are both checked exactly.
    EXPECT_NE(run.out.find("Town: 2 revealed points\n"), std::string::npos);
    EXPECT_NE(run.out.find("Harbour: 1 revealed point\n"), std::string::npos);

    run = Run({"dump", File("player.map")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.front(), '{');
    for (const char* part : {"\"Zembla.MapData\"", "\"Zembla.Vector2IData\"", "\"Harbour\"",
                             "ObjectEqualityComparer`1"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

TEST_F(MapTool, DumpReadsAnyStream) {
    // This stream holds a string dictionary and no map data. dump accepts it because it prints the
    // records as they are, whereas info must refuse the same file, as the damaged file test below
    // checks.
    const auto run = Run({"dump", std::string(SIDESLIP_TEST_DATA) +
                                      "/nrbf/dotnet_runtime_Dictionary_string_string.nrbf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("GenericEqualityComparer`1"), std::string::npos);
}

TEST_F(MapTool, BadArgumentsAreExplainedAndTouchNothing) {
    // A valid save has to exist first, so that a bad reveal has something it could spoil.
    ASSERT_EQ(Run({"reveal", File("player.map"), "Town", "1", "1", "1"}).status, 0);
    const auto before = ReadBytes(File("player.map"));
    // In order: no command, an unknown one, a missing file, a missing radius, a coordinate that is
    // no number, one past the 32-bit limit of 2147483647, a negative radius, a radius that is not
    // a number, an empty scene name, a save name with a dot in it, and a wrong extension.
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
    // The last two cases name files that did not exist, so the listing shows that a refused reveal
    // creates nothing either.
    EXPECT_EQ(Files(), std::vector<std::string>{"player.map"});
}

// Every kind of file problem exits 1 with one line that says what it is, whatever the command.
TEST_F(MapTool, FileProblemsExitOneWithOneLineSayingWhich) {
    // A folder with a save's name exists but can't be read as a file, which separates "is not a
    // file" from "does not exist".
    std::filesystem::create_directory(dir() / "folder.map");
    WriteBytes(File("damaged.map"), {'n', 'o', 'p', 'e'});
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"info", File("missing.map")}, "missing.map does not exist"},
        {{"dump", File("missing.map")}, "missing.map does not exist"},
        {{"reveal-all", File("no-such-folder/player.map"), "Town"}, "does not exist"},
        {{"reveal", File("no-such-folder/player.map"), "Town", "1", "1", "1"}, "does not exist"},
        {{"info", File("folder.map")}, "folder.map is not a file"},
        {{"dump", File("folder.map")}, "folder.map is not a file"},
        {{"reveal", File("folder.map"), "Town", "1", "1", "1"}, "folder.map is not a file"},
        {{"reveal-all", File("folder.map"), "Town"}, "folder.map is not a file"},
        {{"info", File("damaged.map")}, "damaged.map is not a readable map save"},
        {{"reveal", File("damaged.map"), "Town", "1", "1", "1"}, "damaged.map is damaged"},
        {{"reveal-all", File("damaged.map"), "Town"}, "damaged.map is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto run = Run(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Counting line ends catches both a message without one and a second line of explanation.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // A file past the game's size limit is refused by the tool too.
    {
        std::ofstream big(File("big.map"), std::ios::binary);
        // Seeking past the end and writing one byte makes a file of 67108866 bytes, two over 64
        // MiB, without writing the rest. The inner scope closes the stream, so the size is final
        // before the tool looks at it.
        big.seekp((64 << 20) + 1);
        big.put(0);
    }
    const auto big = Run({"info", File("big.map")});
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.err.find("more than the 64 MiB"), std::string::npos) << big.err;
}

TEST_F(MapTool, HelpListsTheExitStatusesAndRevealAllSaysWhatItDid) {
    const auto help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos) << help.out;
    const auto all = Run({"reveal-all", File("player.map"), "Town"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("revealed the whole map of scene \"Town\""), std::string::npos)
        << all.out;
    // The stored radius is an internal detail, so the message names the scene but must not show
    // the number.
    EXPECT_EQ(all.out.find("100000"), std::string::npos) << all.out;
}

TEST_F(MapTool, DamagedFileIsReportedAndLeftAsItIs) {
    auto good = ReadBytes(std::string(SIDESLIP_TEST_DATA) +
                          "/nrbf/dotnet_runtime_Dictionary_string_string.nrbf");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cases fail at different depths: the first is no such stream from its first byte, the
    // second starts properly but ends after 40 bytes, and the third is complete but holds the
    // wrong type.
    const Case cases[] = {
        {"not MS-NRBF at all", {'h', 'e', 'l', 'l', 'o'}},
        {"cut off", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"a stream of something else", good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File("player.map"), c.bytes);
        // The three commands run one after another on the same file. The reveal commands matter
        // most here, since they would write a new save if they took an unreadable one for a
        // missing one.
        for (std::vector<std::string> args : {std::vector<std::string>{"info", File("player.map")},
                                              {"reveal", File("player.map"), "Town", "1", "2", "3"},
                                              {"reveal-all", File("player.map"), "Town"}}) {
            const auto run = Run(args);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_NE(run.err.find("player.map"), std::string::npos) << run.err;
        }
        // Compared after all three commands, so a change made by one of them shows up here.
        EXPECT_EQ(ReadBytes(File("player.map")), c.bytes);
    }
    // dump tells a stream it cannot read from one it can.
    WriteBytes(File("player.map"), {'h', 'i'});
    EXPECT_EQ(Run({"dump", File("player.map")}).status, 1);
    // Also shows that no temporary or backup file was left beside the save.
    EXPECT_EQ(Files(), std::vector<std::string>{"player.map"});
}

}  // namespace
