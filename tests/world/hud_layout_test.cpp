#include <gtest/gtest.h>

#include <string>

#include "core/preference_keys.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/ui/rect_transform.h"
#include "world/game_scenes.h"

namespace {

// By name, active or not: the events' boxes wait hidden until a run starts.
engine::RectTransform* FindRect(engine::Engine& e, const std::string& name) {
    for (engine::RectTransform* rt : e.FindObjectsOfType<engine::RectTransform>(true))
        if (rt->gameObject().name == name) return rt;
    return nullptr;
}

// The HUD of the city shares the screen's corners between the pause button, the minimap and the
// events' boxes: none of them may hide another, or a race's time would sit under the minimap.
TEST(HudLayout, TheCornersOfTheCityHudDoNotOverlap) {
    engine::SetLogEcho(false);
    engine::HostOptions ho;
    ho.inMemoryPreferences = true;
    engine::HeadlessHost host(ho);
    engine::Engine& e = host.engine();
    game::world::RegisterGameScenes(e);
    e.prefs().SetInt(game::keys::kHasPlayedBefore, 1);
    e.scenes().LoadScene(game::world::kCityScene);
    host.Step(2);

    const char* names[] = {"Options", "Minimap", "RaceTimer", "PizzaLevel", "RaceTotalScore"};
    for (engine::Vec2 screen :
         {engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}, engine::Vec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        std::vector<std::pair<std::string, engine::Rect>> boxes;
        for (const char* name : names) {
            engine::RectTransform* rt = FindRect(e, name);
            ASSERT_NE(rt, nullptr) << name;
            boxes.emplace_back(name, rt->ScreenRect(screen));
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const engine::Rect& a = boxes[i].second;
                const engine::Rect& b = boxes[j].second;
                const bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() &&
                                     a.yMin() < b.yMax() && b.yMin() < a.yMax();
                EXPECT_FALSE(overlap) << boxes[i].first << " and " << boxes[j].first;
            }
    }
    engine::SetLogEcho(true);
}

}  // namespace
