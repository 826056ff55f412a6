#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "map/map_data.h"
#include "map/save_system.h"
#include "map_test_util.h"

namespace {

using map_test::ReadBytes;
using map_test::WriteBytes;
using Zembla::MapData;
using Zembla::SaveSystem;
using namespace std::string_literals;

class MapSave : public map_test::MapFixture {
protected:
    std::string LastSaveKey() { return eng().prefs().GetString("last_save_map", "<none>"); }
};

TEST_F(MapSave, FirstRunStartsAnEmptyMapNamedPlayerAndWritesNothing) {
    auto data = MapData::LoadLast();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->filename, "player");
    EXPECT_EQ(data->version, "1.00");
    EXPECT_TRUE(data->scenes_data.empty());
    EXPECT_EQ(MapData::file_loaded, "player");
    EXPECT_EQ(MapData::Get(), data);
    EXPECT_TRUE(MapData::IsLoaded());
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(LastSaveKey(), "<none>");
}

TEST_F(MapSave, SavedRevealIsLoadedByTheNextRun) {
    auto data = MapData::NewGame("slot1");
    data->GetSceneData("Town")->Reveal({3, 4}, 10);
    ASSERT_TRUE(MapData::Save("slot1", data));
    EXPECT_EQ(LastSaveKey(), "slot1");
    EXPECT_EQ(Files(), std::vector<std::string>{"slot1.map"});

    MapData::Unload();  // a new run of the program
    EXPECT_FALSE(MapData::IsLoaded());
    auto loaded = MapData::LoadLast();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, data);
    EXPECT_EQ(loaded->filename, "slot1");
    EXPECT_EQ(MapData::file_loaded, "slot1");
    EXPECT_TRUE(loaded->GetSceneData("Town")->IsRevealed({3, 4}));
    // The scene of the first visit elsewhere starts empty and is kept from then on.
    auto other = loaded->GetSceneData("Desert");
    EXPECT_TRUE(other->fog_reveal.empty());
    EXPECT_EQ(loaded->GetSceneData("Desert"), other);

    // Loading the name that is already current reads nothing.
    std::filesystem::remove(SavePath("slot1"));
    EXPECT_EQ(MapData::Load("slot1"), loaded);
}

TEST_F(MapSave, AutoLoadKeepsTheCurrentMapAndFallsBackToANewOne) {
    auto current = MapData::NewGame("first");
    EXPECT_EQ(MapData::AutoLoad("second"), current);  // whatever its name
    EXPECT_EQ(MapData::file_loaded, "first");

    // Load of a name whose file is missing leaves no current map, even though one was current.
    EXPECT_EQ(MapData::Load("missing"), nullptr);
    EXPECT_EQ(MapData::Get(), nullptr);
    EXPECT_EQ(MapData::file_loaded, "first");
    auto fresh = MapData::AutoLoad("missing");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->filename, "missing");
    EXPECT_EQ(MapData::file_loaded, "missing");
    EXPECT_TRUE(Files().empty());
}

TEST_F(MapSave, DottedNameBecomesCurrentButWritesNothing) {
    eng().prefs().SetString("last_save_map", "earlier");
    engine::LogCapture log;
    auto data = std::make_shared<MapData>("x");
    data->GetSceneData("Town")->Reveal({1, 1}, 5);
    EXPECT_FALSE(MapData::Save("my.save", data));
    EXPECT_EQ(MapData::Get(), data);
    EXPECT_EQ(MapData::file_loaded, "my.save");
    EXPECT_EQ(data->filename, "my.save");
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(LastSaveKey(), "earlier");
    EXPECT_TRUE(log.Contains("my.save"));
}

TEST_F(MapSave, SaveNamesAreFoundInAFolderOfMixedFiles) {
    for (const char* name : {"a.map", "x.y.map", "a.map.bak", "b.txt", "a.old.map", ".hidden.map"})
        WriteBytes(dir() / name, {1, 2, 3});
    std::filesystem::create_directory(dir() / "folder.map");
    auto saves = SaveSystem::GetAllSave();
    std::sort(saves.begin(), saves.end());
    // x.y.map ends with ".map" and gives the part before its first "."; a.old.map repeats a.
    EXPECT_EQ(saves, (std::vector<std::string>{"a", "x"}));
    EXPECT_TRUE(SaveSystem::DoesFileExist("a"));
    EXPECT_FALSE(SaveSystem::DoesFileExist("x.y"));     // not a valid name
    EXPECT_FALSE(SaveSystem::DoesFileExist("folder"));  // not a file
}

// Something under the save's name that is no save is named for what it is; the game starts with
// an empty map and leaves the thing alone.
TEST_F(MapSave, AFolderPipeOrDeviceUnderTheSaveNameIsReportedAndTheMapStartsEmpty) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* says;
    } cases[] = {
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"pipe", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a named pipe"},
        {"link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(SavePath("player"));
        c.make(SavePath("player"));
        MapData::Unload();
        engine::LogCapture log;
        const auto data = MapData::LoadLast();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->scenes_data.empty());
        ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Lines()[0].text, "Error Loading Data " + SavePath("player").string() + " " +
                                           c.says + ", not a map save");
        // Saving over it is refused the same way, and it stays what it was.
        EXPECT_FALSE(MapData::Save("player", data));
        EXPECT_EQ(log.CountContaining(std::string(c.says) + ", not a map save"), 2);
        EXPECT_FALSE(std::filesystem::is_regular_file(SavePath("player")));
    }
}

TEST_F(MapSave, UnreadableSaveIsReportedAsPermissionDenied) {
    auto data = MapData::NewGame("player");
    ASSERT_TRUE(MapData::Save("player", data));
    std::filesystem::permissions(SavePath("player"), std::filesystem::perms::none);
    std::filesystem::permissions(dir(), std::filesystem::perms::all);
    MapData::Unload();
    const std::string expected =
        "Error Loading Data cannot read " + SavePath("player").string() + ": permission denied";
    // Root reads through permission bits: the load runs in a child that is nobody.
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0 && !nobody) GTEST_SKIP() << "no user \"nobody\" to read the save as";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (nobody && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                       setuid(nobody->pw_uid) != 0))
            _exit(3);
        engine::LogCapture log;
        if (SaveSystem::LoadFile("player") != nullptr) _exit(1);
        _exit(log.Count(engine::LogLevel::Error, expected) == 1 ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not see \"" << expected << "\" (status " << status << ")";
    std::filesystem::permissions(SavePath("player"), std::filesystem::perms::owner_all);
}

// A save the player linked elsewhere is written where the link points, and the link stays; a
// save the player made read-only is never replaced.
TEST_F(MapSave, SavesGoThroughLinksAndNeverReplaceAReadOnlySave) {
    const auto elsewhere = dir() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_symlink("elsewhere/real.map", SavePath("player"));
    auto data = MapData::NewGame("player");
    data->GetSceneData("Town")->Reveal({1, 2}, 3);
    ASSERT_TRUE(MapData::Save("player", data));  // the link's target did not exist yet
    data->GetSceneData("Town")->Reveal({4, 5}, 6);
    ASSERT_TRUE(MapData::Save("player", data));
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath("player")));
    EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere / "real.map"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"elsewhere", "player.map"}));
    MapData::Unload();
    EXPECT_EQ(MapData::Load("player")->GetSceneData("Town")->fog_reveal.size(), 2u);

    std::filesystem::permissions(elsewhere / "real.map", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read);
    const auto before = ReadBytes(elsewhere / "real.map");
    engine::LogCapture log;
    data->GetSceneData("Town")->Reveal({7, 8}, 9);
    EXPECT_FALSE(MapData::Save("player", data));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error Saving Data " +
                                                     (elsewhere / "real.map").string() +
                                                     " is read-only (permission denied)"),
              1);
    EXPECT_EQ(ReadBytes(elsewhere / "real.map"), before);
    std::filesystem::permissions(elsewhere / "real.map", std::filesystem::perms::owner_all);
}

TEST_F(MapSave, DamagedFileIsReportedKeptAndReplacedByANewMap) {
    const std::vector<uint8_t> garbage = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x42};
    WriteBytes(SavePath("player"), garbage);
    engine::LogCapture log;
    auto data = MapData::LoadLast();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->filename, "player");
    EXPECT_TRUE(data->scenes_data.empty());
    ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].text.rfind("Error Loading Data ", 0), 0u) << log.Lines()[0].text;
    EXPECT_EQ(ReadBytes(SavePath("player")), garbage);

    // The next save under that name replaces it.
    ASSERT_TRUE(MapData::Save("player", data));
    MapData::Unload();
    engine::LogCapture quiet;
    ASSERT_NE(MapData::Load("player"), nullptr);
    EXPECT_EQ(quiet.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(MapSave, NamesThatCouldLeaveTheDataFolderAreRefused) {
    const std::string_view refused[] = {
        "",
        "   ",
        "\t",
        "\xE3\x80\x80",  // blank, also in Unicode
        "a.b",
        "..",
        ".",
        "../x",
        "/etc/passwd",
        "a/b",
        "a\\b",
        "..\\x",
        std::string_view("a\0b", 3),
        "a\nb",
        "\x7F",
    };
    for (std::string_view name : refused) {
        SCOPED_TRACE(testing::Message() << "name of " << name.size() << " bytes: " << name);
        EXPECT_FALSE(SaveSystem::IsValidFilename(name));
        engine::LogCapture log;
        EXPECT_FALSE(SaveSystem::SaveFile(name, MapData("x")));
        EXPECT_EQ(SaveSystem::LoadFile(name), nullptr);
        SaveSystem::DeleteFile(name);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);    // save and delete say why
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);  // so does load
    }
    EXPECT_TRUE(Files().empty());
    for (std::string_view name : {"player", "Slot 1", "caf\xC3\xA9", "-x"})
        EXPECT_TRUE(SaveSystem::IsValidFilename(name)) << name;
}

TEST_F(MapSave, DeleteRemovesOnlySavesInTheDataFolder) {
    // A file next to the data folder that "../<folder>-victim" would reach.
    const auto outside = dir().parent_path() / (dir().filename().string() + "-victim.map");
    WriteBytes(outside, {7});
    WriteBytes(SavePath("keep"), {1});
    engine::LogCapture log;
    SaveSystem::DeleteFile("../" + dir().filename().string() + "-victim");
    SaveSystem::DeleteFile(outside.string().substr(0, outside.string().size() - 4));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
    std::filesystem::remove(outside);

    SaveSystem::DeleteFile("keep");
    EXPECT_FALSE(std::filesystem::exists(SavePath("keep")));
    SaveSystem::DeleteFile("keep");  // already gone: nothing to do, nothing to report
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
}

TEST_F(MapSave, DeletingTheCurrentSaveStartsItsMapOver) {
    auto data = MapData::NewGame("slot");
    data->GetSceneData("Town")->Reveal({1, 2}, 3);
    ASSERT_TRUE(MapData::Save("slot", data));
    MapData::Delete("slot");
    EXPECT_FALSE(std::filesystem::exists(SavePath("slot")));
    ASSERT_NE(MapData::Get(), nullptr);
    EXPECT_NE(MapData::Get(), data);
    EXPECT_EQ(MapData::Get()->filename, "slot");
    EXPECT_TRUE(MapData::Get()->scenes_data.empty());

    // Deleting another save leaves the current map alone.
    auto current = MapData::Get();
    MapData::Delete("other");
    EXPECT_EQ(MapData::Get(), current);
}

// Lowers the largest file this process may write, and ignores the signal that goes with it,
// for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    sighandler_t previous_;
};

TEST_F(MapSave, WriteThatFailsHalfwayLeavesTheOldSaveIntact) {
    auto data = MapData::NewGame("player");
    data->GetSceneData("Town")->Reveal({1, 1}, 10);
    ASSERT_TRUE(MapData::Save("player", data));
    const auto before = ReadBytes(SavePath("player"));

    for (int i = 0; i < 2000; ++i) data->GetSceneData("Town")->Reveal({i, i}, 10);
    engine::LogCapture log;
    {
        FileSizeLimit limit(before.size() + 100);  // the new file is far bigger than that
        EXPECT_FALSE(MapData::Save("player", data));
    }
    EXPECT_EQ(log.CountContaining("Error Saving Data "), 1);
    EXPECT_EQ(ReadBytes(SavePath("player")), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"player.map"});  // no temporary file left
    // The in-memory state moved on anyway, and the next good save writes it all.
    EXPECT_EQ(MapData::Get(), data);
    EXPECT_EQ(LastSaveKey(), "player");
    ASSERT_TRUE(MapData::Save("player", data));
    MapData::Unload();
    EXPECT_EQ(MapData::Load("player")->GetSceneData("Town")->fog_reveal.size(), 2000u);
}

TEST_F(MapSave, WithoutAnAttachedEngineSavesAreOffAndSaid) {
    Zembla::MapRuntime::Detach();
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::SaveFile("player", MapData("player")));
    EXPECT_EQ(SaveSystem::LoadFile("player"), nullptr);
    EXPECT_EQ(SaveSystem::GetLastSave(), "");
    EXPECT_EQ(MapData::LoadLast()->filename, "player");
    EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 2);
    EXPECT_TRUE(Files().empty());
}

}  // namespace
