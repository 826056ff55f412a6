#pragma once

#include <string>
#include <string_view>

#include "city_fixture.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

// Helpers for driving the real city scene the way a player does.
namespace shoptest {

// The city's first frames as a shop test wants them: the dealer has spawned its cars and shows
// one.
inline void StartCity(testsupport::GameHost& city) {
    city.LoadCity(3);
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

inline vehicle::Car* ShownCar(engine::HeadlessHost& host) {
    return vehicle::VehicleManager::Get(host.engine()).activePlayer();
}

// Puts a car somewhere on the map facing `heading` (degrees about +y, 0 along +z), rolling
// forward at `speed` metres per second. Scenarios use it to skip the drive across town.
inline void Place(vehicle::Car& car, engine::Vec3 at, float heading, float speed) {
    const engine::Quat facing = engine::Quat::Euler(0, heading, 0);
    car.transform().SetPositionAndRotation(at, facing);
    car.rigidbody().SetAngularVelocity({});
    car.rigidbody().SetVelocity(facing * engine::Vec3{0, 0, speed});
}

inline bool Shown(engine::HeadlessHost& host, std::string_view name) {
    return host.engine().Find(name) != nullptr;
}

// The city scene running headless with the dealer started, and the ways a player looks at it.
struct Scene {
    explicit Scene(int cash = 0, int selected = -1) : gameHost(Selecting(selected)) {
        if (cash) prefs().SetInt("TotalCash", cash);
        StartCity(gameHost);
    }
    static testsupport::GameStart Selecting(int selected) {
        testsupport::GameStart start;
        start.selectedCar = selected;
        return start;
    }
    engine::Engine& engine() { return host.engine(); }
    engine::Preferences& prefs() { return host.engine().prefs(); }
    template <class T>
    T* Find() {
        return host.engine().template FindObjectOfType<T>(true);
    }
    bool Shows(std::string_view name) { return Shown(host, name); }
    std::string TextOf(std::string_view name);
    bool Click(std::string_view name) { return shoptest::Click(host, name); }
    vehicle::Car* car() { return ShownCar(host); }

    testsupport::GameHost gameHost;
    engine::HeadlessHost& host = gameHost.host();
};

}  // namespace shoptest

inline std::string shoptest::Scene::TextOf(std::string_view name) {
    engine::GameObject* o = host.engine().Find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<not shown>";
}
