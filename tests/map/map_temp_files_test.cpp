// Temporary files of saves that were cut short (the game killed between writing and renaming)
// are cleared away the next time map data is loaded, unless a writer holds the save lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "map/map_data.h"
#include "map/save_system.h"
#include "map_test_util.h"

namespace {

using map_test::WriteBytes;
using Zembla::MapData;
using Zembla::SaveSystem;

class MapTempFiles : public map_test::MapFixture {
protected:
    void Leave(const std::string& name, std::chrono::seconds age) {
        WriteBytes(dir() / name, {1, 2, 3});
        std::filesystem::last_write_time(dir() / name,
                                         std::filesystem::file_time_type::clock::now() - age);
    }
};

TEST_F(MapTempFiles, LeftoversGoWhenMapDataLoadsAndEverythingElseStays) {
    using std::chrono::hours;
    using std::chrono::seconds;
    auto saved = MapData::NewGame("player");
    saved->GetSceneData("Town")->Reveal({2, 2}, 3);
    ASSERT_TRUE(MapData::Save("player", saved));
    MapData::Unload();

    const struct {
        const char* name;
        std::chrono::seconds age;
        bool removed;
    } files[] = {
        {".player.map.a1B2c3", hours(1), true},    // this save, killed mid-write
        {".slot2.map.ZZZZZZ", hours(48), true},    // another save's, from days ago
        {".player.map.q9W8e7", seconds(2), true},  // young, but no writer holds the lock
        {".player.map.a1B2", hours(1), false},     // not a name mkstemp makes
        {"player.map.a1B2c3", hours(1), false},    // not hidden: the player's own file
        {".player.txt.a1B2c3", hours(1), false},  {".player.map.a1-2c3", hours(1), false},
    };
    for (const auto& f : files) Leave(f.name, f.age);

    engine::LogCapture log;
    auto loaded = MapData::Load("player");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSceneData("Town")->fog_reveal.size(),
              saved->GetSceneData("Town")->fog_reveal.size());
    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(dir() / f.name), !f.removed) << f.name;
    EXPECT_EQ(log.CountContaining("Removed 3 temporary map file"), 1);

    // A load with nothing to clear says nothing; one without a save still clears.
    log.Clear();
    MapData::Unload();
    ASSERT_NE(MapData::Load("player"), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
    Leave(".gone.map.X1y2Z3", hours(2));
    MapData::Unload();
    EXPECT_EQ(MapData::Load("nosuchsave"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir() / ".gone.map.X1y2Z3"));
    EXPECT_TRUE(SaveSystem::DoesFileExist("player"));
}

// While another program holds the lock, its temporary file may be a save in the making: a load
// leaves it, and the next load after the lock is let go clears it.
TEST_F(MapTempFiles, AWritersTemporaryFileStaysWhileItHoldsTheLock) {
    const int other = ::open(dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    Leave(".player.map.w1R2t3", std::chrono::hours(1));
    EXPECT_EQ(MapData::Load("player"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir() / ".player.map.w1R2t3"));
    // A writer gives up after its wait rather than writing beside the other one.
    engine::LogCapture log;
    EXPECT_EQ(Zembla::SaveLock::Acquire(dir(), std::chrono::milliseconds(20)).outcome(),
              Zembla::SaveLock::Outcome::Busy);
    EXPECT_FALSE(SaveSystem::LockSave("player", std::chrono::milliseconds(0)).held());
    ::close(other);
    EXPECT_TRUE(SaveSystem::LockSave("player", std::chrono::milliseconds(0)).held());
    MapData::Unload();
    EXPECT_EQ(MapData::Load("player"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir() / ".player.map.w1R2t3"));
}

}  // namespace
