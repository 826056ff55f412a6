#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "driving/autopilot.h"
#include "driving/drift_manager.h"
#include "events/timed_event.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "world/city_plan.h"

namespace eventtest {

// The phases a timed event goes through, one entry per change, looked at every frame.
class PhaseLog : public engine::Component {
public:
    engine::Ref<game::TimedEvent> event;
    std::vector<std::string> seen;

    void LateUpdate() override { Look(); }
    void Look() {
        const std::string now = event ? game::RunPhaseName(event->phase()) : "gone";
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    // The phases seen so far, separated by spaces.
    std::string Sequence() const {
        std::string out;
        for (const std::string& phase : seen) out += (out.empty() ? "" : " ") + phase;
        return out;
    }
};

inline PhaseLog& WatchPhases(game::TimedEvent& event) {
    auto& log = event.engine().CreateObject("PhaseLog").AddComponent<PhaseLog>();
    log.event = &event;
    log.Look();
    return log;
}

// The real city, headless, with the stored car and store values a test asks for.
class CityEvents : public ::testing::Test {
protected:
    void Load(int carIndex = 0, bool gamepadMode = false) {
        testsupport::GameStart start;
        start.selectedCar = carIndex;
        start.ownsSelectedCar = true;
        start.gamepadMode = gamepadMode;
        gameHost = std::make_unique<testsupport::GameHost>(start);
        host = &gameHost->host();
        gameHost->LoadCity();
        car = gameHost->TakeShownCar();
        ASSERT_NE(car, nullptr);
        drift = e().FindObjectOfType<game::DriftManager>();
        ASSERT_NE(drift, nullptr);
    }
    void TearDown() override {
        host = nullptr;
        gameHost.reset();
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

    // Drives into the event's zone and presses its start button with the mouse.
    void StartFromButton(game::TimedEvent& event) {
        ASSERT_TRUE(DriveUpTo(event.transform().position(), [&] {
            return event.raceStartButton->activeSelf();
        })) << "the start button shows while the car stands in the zone";
        Click(*event.raceStartButton);
    }

    // Slides around the plaza until the event's clock has run out, then lets go of the controls.
    void SlideOnThePlazaUntilTimeOut(game::TimedEvent& event) {
        const auto plaza = game::world::KeySpots()[0].position;
        game::Autopilot pilot(e(), game::Autopilot::SquareLoop(plaza, 14), 75);
        e().SetInputSource(&pilot);
        for (int i = 0; i < 60 * 70 && (event.timerIsRunning || event.secondsLeft() > 0); ++i)
            host->Step(1);
        e().SetInputSource(&host->input());
    }

    void WaitForEndPanelOf(game::TimedEvent& event) {
        for (int i = 0; i < 60 * 20 && !event.RaceEndMenu->activeSelf(); ++i) host->Step(1);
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

    std::unique_ptr<testsupport::GameHost> gameHost;
    engine::HeadlessHost* host = nullptr;
    vehicle::Car* car = nullptr;
    game::DriftManager* drift = nullptr;
};

}  // namespace eventtest
