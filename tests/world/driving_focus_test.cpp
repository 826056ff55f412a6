// Clicking a driving button with the mouse leaves no keyboard or gamepad focus behind: the
// driving keys keep driving, and the handbrake button never presses the button again.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "world/game_scenes.h"

namespace {

TEST(DrivingFocus, AClickedDrivingButtonTakesNoKeysOrGamepadButtons) {
    // A returning player: no first-run tutorial over the dashboard.
    testsupport::GameHost city;
    engine::HeadlessHost& host = city.host();
    engine::Engine& e = city.e();
    city.LoadCity(5);
    ASSERT_NE(city.TakeShownCar(), nullptr);

    for (const char* name : {"ResetCar", "Camera"}) {
        SCOPED_TRACE(name);
        engine::GameObject* object = e.Find(name);
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        auto* events = engine::EventSystem::Of(e);
        ASSERT_NE(events, nullptr);

        const engine::Vec2 centre =
            object->GetComponent<engine::RectTransform>()->ScreenRect().center();
        host.input().ClickMouse(engine::MouseButton::Left, centre, host.nextFrame());
        host.Step(3);
        EXPECT_EQ(clicks, 1) << "the click itself works";
        EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

        // Drive on: steer with W A S D, slide with the gamepad's South, and press Enter.
        const auto from = host.nextFrame();
        for (engine::Key k : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D})
            host.input().HoldKey(k, from, 40);
        host.input().TapKey(engine::Key::Enter, from + 45);
        host.input().TapPadButton(engine::PadButton::South, from + 50);
        host.input().SetLeftStick({1, 0}, from + 55);
        host.input().SetLeftStick({0, 0}, from + 70);
        host.Step(80);
        EXPECT_EQ(clicks, 1) << "neither Enter nor South pressed the button again";
        EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "no widget took the focus";
    }
}

}  // namespace
