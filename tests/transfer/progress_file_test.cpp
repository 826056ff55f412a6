#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/byte_io.h"
#include "platform/engine/checksum.h"
#include "progress_fixture.h"
#include "transfer/progress_bundle.h"
#include "transfer/progress_files.h"
#include "transfer/progress_import.h"
#include "transfer/progress_transfer.h"

namespace {

using namespace transfertest;
using game::transfer::ProgressBundle;

class ProgressFile : public ::testing::Test {
protected:
    void SetUp() override { root = testsupport::MakeTempFolder("progress"); }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// Everything moves: the store with its three kinds of values, every map save and every ghost;
// the folder it lands in ends up with exactly that, its own progress kept in the backup, which
// an import takes back.
TEST_F(ProgressFile, ExportAndImportCarryTheWholeProgressAndKeepWhatItReplaced) {
    const fs::path a = root / "a", b = root / "b", file = root / "moved.sideslip";
    MakeProgress(a, 5000, {"player"}, {"Race01", "PizzaBoi"});
    MakeProgress(b, 70, {"player", "other"}, {"Race03"});
    const FolderState original = ReadState(a), replaced = ReadState(b);

    const auto exported = game::transfer::ExportFolder(a, file);
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_NE(exported.message.find("cash $5,000, 1 car, 1 map save, 2 ghosts"), std::string::npos)
        << exported.message;
    const auto imported = game::transfer::ImportProgress(b, file);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(ReadState(b), original);
    EXPECT_FALSE(fs::exists(b / "other.map")) << "a map save the file does not hold goes";
    EXPECT_FALSE(fs::exists(b / "ghosts/Race03.ghost"));

    const fs::path backup = b / game::transfer::kBackupFileName;
    ASSERT_TRUE(fs::exists(backup));
    const auto back = game::transfer::ImportProgress(b, backup);
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_EQ(ReadState(b), replaced) << "the backup takes the old progress back";
}

// A bad file is refused with its reason before anything is touched: the folder stays as it was,
// byte for byte, and no backup is written.
TEST_F(ProgressFile, ADamagedTruncatedOversizedOrNewerFileChangesNothing) {
    const fs::path a = root / "a", b = root / "b", good = root / "good.sideslip";
    MakeProgress(a, 5000, {"player"}, {"Race01"});
    MakeProgress(b, 70, {"player"}, {});
    ASSERT_TRUE(game::transfer::ExportFolder(a, good).ok);
    const std::vector<std::uint8_t> bytes = ReadBytes(good);

    // Files whose checksum holds but whose insides are wrong, as a forged one would be.
    auto reseal = [](std::vector<std::uint8_t> v) {
        v.resize(v.size() - 4);
        const std::uint32_t crc = engine::Crc32(v);
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        return v;
    };
    ProgressBundle forged;
    forged.store = {{"TotalCash", 1}};
    forged.files.push_back({ProgressBundle::Kind::MapSave, "player", {1, 2, 3, 4}});
    ProgressBundle escaping;
    escaping.files.push_back(
        {ProgressBundle::Kind::Ghost, "../../evil", GhostBytes("Race01", 1, 1)});
    std::vector<std::uint8_t> newer = bytes;
    newer[8] = 9;
    std::vector<std::uint8_t> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"one flipped bit", flipped, "damaged or incomplete"},
        {"cut short",
         {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 3)},
         "damaged or incomplete"},
        {"a newer format", reseal(newer), "newer version of the game"},
        {"another kind of file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, "not a Sideslip"},
        {"a map save inside that does not read", game::transfer::EncodeProgress(forged),
         "map save \"player\" in the file is damaged"},
        {"a name that leaves the folder", game::transfer::EncodeProgress(escaping),
         "bad or repeated file name"},
    };
    const FolderState before = ReadState(b);
    for (const auto& c : cases) {
        WriteBytes(root / "bad.sideslip", c.bytes);
        const auto result = game::transfer::ImportProgress(b, root / "bad.sideslip");
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find(c.reason), std::string::npos)
            << c.what << ": " << result.message;
        EXPECT_NE(result.message.find("Nothing was changed"), std::string::npos) << c.what;
        EXPECT_EQ(ReadState(b), before) << c.what;
        EXPECT_FALSE(fs::exists(b / game::transfer::kBackupFileName)) << c.what;
        EXPECT_FALSE(fs::exists(root.parent_path() / "evil.ghost"));
    }

    // Far larger than any progress file: refused from its size, without reading it.
    {
        const int fd = ::open((root / "huge.sideslip").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(game::transfer::kMaxProgressBytes) + 1), 0);
        ::close(fd);
    }
    const auto huge = game::transfer::ImportProgress(b, root / "huge.sideslip");
    EXPECT_FALSE(huge.ok);
    EXPECT_NE(huge.message.find("larger than any progress file"), std::string::npos)
        << huge.message;
    EXPECT_EQ(ReadState(b), before);
}

// Progress files written by this version of the game keep importing in later ones.
TEST_F(ProgressFile, ImportsTheFilesThisVersionWrote) {
    const auto result = game::transfer::ImportProgress(
        root / "d", SIDESLIP_TEST_DATA "/progress/cash-car-map-ghost.sideslip");
    ASSERT_TRUE(result.ok) << result.message;
    const FolderState s = ReadState(root / "d");
    EXPECT_EQ(s.files.count("player.map"), 1u);
    EXPECT_EQ(s.files.count("ghosts/Race03.ghost"), 1u);
    const auto cash = std::find_if(s.store.begin(), s.store.end(),
                                   [](const auto& e) { return e.first == "TotalCash"; });
    ASSERT_NE(cash, s.store.end());
    EXPECT_EQ(std::get<std::int32_t>(cash->second), 5000);
}

// A damaged map save in the folder being exported is left out (with a word), so the file it
// makes is one every import accepts.
TEST_F(ProgressFile, AnExportLeavesOutADamagedFileOfTheFolder) {
    const fs::path a = root / "a", file = root / "out.sideslip";
    MakeProgress(a, 10, {"player", "broken"}, {});
    WriteBytes(a / "broken.map", {0, 1, 2, 3});
    const auto exported = game::transfer::ExportFolder(a, file);
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_NE(exported.message.find("1 damaged file was left out"), std::string::npos)
        << exported.message;
    const auto decoded = game::transfer::DecodeProgress(ReadBytes(file));
    ASSERT_TRUE(decoded.bundle) << decoded.problem;
    ASSERT_EQ(decoded.bundle->files.size(), 1u);
    EXPECT_EQ(decoded.bundle->files[0].name, "player");
}

}  // namespace
