#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driving/drift_manager.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_catalogue.h"
#include "world/game_scenes.h"

namespace eventtest {

// The real city, headless, with the stored car and store values a test asks for.
class CityEvents : public ::testing::Test {
protected:
    void Load(int carIndex = 0, bool gamepadMode = false) {
        engine::SetLogEcho(false);
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        host = std::make_unique<engine::HeadlessHost>(o);
        engine::Engine& e = host->engine();
        e.prefs().SetInt("SelectedVexaVehicle", carIndex);
        // A returning player: the first-run tutorial would hold the car.
        e.prefs().SetInt("HasPlayedBefore", 1);
        e.prefs().SetInt("BT", gamepadMode ? 1 : 0);
        if (gamepadMode) host->input().SetGamepadPresentNow(true);
        if (const game::CatalogueCar* owned = game::CatalogueEntry(carIndex))
            e.prefs().SetInt(owned->ownedKey, 1);
        game::world::RegisterGameScenes(e);
        e.scenes().LoadScene(game::world::kCityScene);
        host->Step(2);
        // The city opens at the dealer's showroom: take the car on show.
        if (engine::GameObject* select = e.Find("SelectButton"))
            if (auto* button = select->GetComponent<engine::Button>()) button->onClick.Invoke();
        host->Step(1);
        car = vehicle::VehicleManager::Get(e).registeredPlayer();
        ASSERT_NE(car, nullptr);
        drift = e.FindObjectOfType<game::DriftManager>();
        ASSERT_NE(drift, nullptr);
    }
    void TearDown() override {
        host.reset();
        engine::SetLogEcho(true);
    }

    engine::Engine& e() { return host->engine(); }

    // Puts the car 16 m behind `point` facing it, and drives on with the throttle until
    // `until` holds (or 8 s pass); then brakes to a stop.
    template <class Pred>
    bool DriveUpTo(engine::Vec3 point, Pred until) {
        engine::Vec3 from{point.x, 0.8f, point.z - 16};
        car->rigidbody().SetVelocity({0, 0, 0});
        car->rigidbody().SetAngularVelocity({0, 0, 0});
        car->transform().SetPositionAndRotation(from, engine::Quat::Identity());
        host->input().SetKeyNow(engine::Key::W, true);
        bool reached = false;
        for (int i = 0; i < 60 * 8 && !(reached = until()); ++i) host->Step(1);
        host->input().SetKeyNow(engine::Key::W, false);
        host->input().SetKeyNow(engine::Key::S, true);
        host->RunFor(1.5);
        host->input().SetKeyNow(engine::Key::S, false);
        host->Step(1);
        return reached;
    }

    // A mouse click on the middle of a widget, through the event system.
    void Click(engine::GameObject& widget) {
        auto* rt = widget.GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        auto r = rt->ScreenRect();
        engine::Vec2 middle{(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2};
        host->input().ClickMouse(engine::MouseButton::Left, middle, host->nextFrame());
        host->Step(3);
    }

    // A child of a panel by its path, found also while the panel is hidden.
    static engine::GameObject* Child(engine::GameObject& panel, const std::string& path) {
        engine::Transform* t = panel.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }

    std::unique_ptr<engine::HeadlessHost> host;
    vehicle::Car* car = nullptr;
    game::DriftManager* drift = nullptr;
};

}  // namespace eventtest
