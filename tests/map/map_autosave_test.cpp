#include "map/map_autosave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "city_fixture.h"
#include "map/map_data.h"
#include "map/map_manager.h"
#include "map/map_runtime.h"
#include "map/map_scene_data.h"
#include "map/save_system.h"
#include "platform/vehicle/car.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using FogSet = std::map<std::pair<int, int>, float>;

FogSet FogOf(const Zembla::MapSceneData& data) {
    FogSet fog;
    for (const auto& [p, r] : data.fog_reveal) fog[{p.x, p.y}] = r;
    return fog;
}

FogSet FogNow() {
    Zembla::MapManager* m = Zembla::MapManager::Get();
    return m ? FogOf(*m->GetMapSceneData()) : FogSet{};
}

game::MapAutosave& Autosave(engine::Engine& e) {
    return *e.FindObjectOfType<game::MapAutosave>();
}

// The fog the player lifts is saved while playing (every 30 s while it changes, at once when the
// game loses focus or the city reloads) and when the game quits, and the next start shows the
// very same fog.
TEST(MapAutosave, LiftedFogIsSavedWhilePlayingAndComesBackAfterARestart) {
    const fs::path dir = testsupport::MakeTempFolder("sideslip-autosave");
    const fs::path save = dir / "player.map";
    Zembla::ResetMapStatics();
    FogSet lifted;
    {
        testsupport::GameStart start;
        start.dataDir = dir;
        testsupport::GameHost city(start);
        city.LoadCity();
        vehicle::Car* car = city.TakeShownCar();
        ASSERT_NE(car, nullptr);
        engine::HeadlessHost& host = city.host();
        game::MapAutosave& autosave = Autosave(city.e());
        EXPECT_FALSE(fs::exists(save)) << "nothing to keep yet";

        // A few places visited: each slow update lifts the fog round the car.
        for (float x : {-300.0f, -370.0f, -441.0f}) {
            car->transform().SetPosition({x, 0.8f, 81});
            host.RunFor(0.6);
        }
        host.RunFor(30);
        ASSERT_EQ(autosave.saves(), 1) << "the periodic save";
        EXPECT_TRUE(fs::exists(save));
        host.RunFor(31);
        EXPECT_EQ(autosave.saves(), 1) << "nothing new, nothing written";

        car->transform().SetPosition({-441, 0.8f, -50});
        host.RunFor(0.6);
        city.e().SetApplicationPaused(true);
        EXPECT_EQ(autosave.saves(), 2) << "saved on losing focus";
        city.e().SetApplicationPaused(false);

        car->transform().SetPosition({-441, 0.8f, -120});
        host.RunFor(0.6);
        lifted = FogNow();
        ASSERT_GT(lifted.size(), 4u);
        EXPECT_EQ(Zembla::MapData::GetLastSave(), "player");
        // Quitting tears the city down, which saves the last of the fog.
    }
    Zembla::ResetMapStatics();  // a new run of the program knows nothing of the last
    {
        testsupport::GameStart start;
        start.dataDir = dir;
        testsupport::GameHost city(start);
        city.LoadCity();
        EXPECT_EQ(FogNow(), lifted) << "the same fog back";

        // The world end reloads the city: what was lifted since is saved on the way.
        vehicle::Car* car = city.TakeShownCar();
        car->transform().SetPosition({-573, 0.8f, -55});
        city.host().RunFor(0.6);
        const FogSet before = FogNow();
        ASSERT_GT(before.size(), lifted.size());
        city.e().scenes().ReloadActiveScene();
        city.host().Step(2);
        auto read = Zembla::SaveSystem::LoadFile("player");
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->scenes_data.size(), 1u);
        EXPECT_EQ(FogOf(*read->scenes_data.begin()->second), before);
    }
    Zembla::ResetMapStatics();
    fs::remove_all(dir);
}

}  // namespace
