// A campaign of kills while the game saves its map: every save that returned is there, the file
// always loads, and the temporary file a killed save leaves is gone after the next load.
#include <gtest/gtest.h>

#include <cstdio>

#include "kill_campaign.h"
#include "map/map_data.h"
#include "map/save_system.h"
#include "map_test_util.h"

namespace {

using Zembla::MapData;
using Zembla::SaveSystem;

class MapSaveKill : public map_test::MapFixture {};

// In the child: reveals one more point per save and reports each save that returned.
[[noreturn]] void SaveUntilKilled(int pipeOut) {
    auto data = MapData::NewGame("player");
    for (int i = 0;; ++i) {
        data->GetSceneData("Town")->Reveal({i, 0}, 5);
        if (!MapData::Save("player", data)) _exit(2);
        if (write(pipeOut, &i, sizeof i) != sizeof i) _exit(3);
    }
}

TEST_F(MapSaveKill, EverySaveThatReturnedIsKeptAndNoFileIsEverDamaged) {
    constexpr int kTrials = 150;
    testsupport::KillPoints points(777);
    long long checked = 0;
    int leftovers = 0;  // trials killed mid-save, whose temporary file the load removed
    for (int round = 0; round < kTrials; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Killed somewhere inside a later save: writing, flushing or renaming.
        const auto run = testsupport::KillAfter(SaveUntilKilled, static_cast<int>(points.Next(6)),
                                                points.Next(3000));
        ASSERT_TRUE(run.killed);
        const int last = run.last;

        MapData::Unload();
        engine::LogCapture log;
        const auto loaded = MapData::Load("player");
        ASSERT_NE(loaded, nullptr) << "the save no longer loads";
        ASSERT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
        const auto revealed = loaded->GetSceneData("Town")->fog_reveal.size();
        ASSERT_GE(revealed, static_cast<size_t>(last) + 1) << "a save that had returned was lost";
        ASSERT_EQ(Files(), std::vector<std::string>{"player.map"}) << "a leftover stayed";
        checked += last + 1;
        leftovers += log.CountContaining("temporary map file");
        SaveSystem::DeleteFile("player");
    }
    std::printf(
        "kill -9 campaign of the map save: %d trials (%d killed mid-write), %lld "
        "returned saves checked, 0 lost, 0 damaged\n",
        kTrials, leftovers, checked);
}

}  // namespace
