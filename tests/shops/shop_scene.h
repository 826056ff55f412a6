#pragma once

#include <string_view>

#include "platform/host/headless_host.h"
#include "platform/ui/rect_transform.h"
#include "world/game_scenes.h"

// Helpers for driving the real city scene the way a player does.
namespace shoptest {

inline engine::HostOptions QuietHost() {
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    return o;
}

// Loads the city and runs its first frames: the dealer has spawned its cars and shows one.
inline void StartCity(engine::HeadlessHost& host) {
    game::world::RegisterGameScenes(host.engine());
    host.engine().scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
}

// The centre of a widget on the screen, in pixels.
inline engine::Vec2 ScreenCentre(const engine::GameObject& widget) {
    const engine::Rect r = widget.GetComponent<engine::RectTransform>()->ScreenRect();
    return {(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2};
}

// Clicks the named widget with the mouse: press and release over its centre. Returns false when
// no active object of that name exists.
inline bool Click(engine::HeadlessHost& host, std::string_view name) {
    engine::GameObject* o = host.engine().Find(name);
    if (!o) return false;
    host.input().ClickMouse(engine::MouseButton::Left, ScreenCentre(*o), host.nextFrame());
    host.Step(2);
    return true;
}

}  // namespace shoptest
