#include <gtest/gtest.h>

#include <string>

#include "events/drift_race.h"
#include "events/pizza_boi_tigger.h"
#include "platform/engine/log.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/game_scenes.h"

namespace {

// The city with a renderer on an offscreen window, or nothing where no GL context can be made.
struct RenderedCity {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Renderer* renderer = nullptr;
    vehicle::Car* car = nullptr;

    bool Open(int carIndex, bool gamepadMode = false) {
        engine::WindowOptions wo;
        wo.offscreen = true;
        wo.vsync = false;
        wo.width = 640;
        wo.height = 360;
        window = engine::Window::Create(wo);
        if (!window) return false;
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        o.screenSize = {640, 360};
        host = std::make_unique<engine::HeadlessHost>(o);
        engine::Engine& e = host->engine();
        e.prefs().SetInt("SelectedVexaVehicle", carIndex);
        // A returning player: the first-run tutorial would hold the car.
        e.prefs().SetInt("HasPlayedBefore", 1);
        e.prefs().SetInt("BT", gamepadMode ? 1 : 0);
        if (gamepadMode) host->input().SetGamepadPresentNow(true);
        game::world::RegisterGameScenes(e);
        e.prefs().SetInt("OwnsYourFirstCar", 1);
        e.scenes().LoadScene(game::world::kCityScene);
        host->Step(3);
        // The city opens at the dealer's showroom: take the car on show.
        if (engine::GameObject* select = e.Find("SelectButton"))
            if (auto* button = select->GetComponent<engine::Button>()) button->onClick.Invoke();
        car = vehicle::VehicleManager::Get(e).registeredPlayer();
        return car != nullptr;
    }
    void Place(engine::Vec3 p, float heading) {
        car->rigidbody().SetVelocity({0, 0, 0});
        car->transform().SetPositionAndRotation(p, engine::Quat::Euler(0, heading, 0));
        host->Step(90);  // the car settles and the chase camera catches up
    }
    std::shared_ptr<engine::Texture> Frame(const std::string& name) {
        if (!renderer) renderer = engine::Renderer::Install(host->engine(), *window);
        host->Step(2);
        renderer->SaveScreenshot(::testing::TempDir() + name);
        return renderer->ReadPixels();
    }
};

int Count(const engine::Texture& t, int y0, int y1, bool (*match)(engine::Color)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t.width(); ++x) n += match(t.GetPixel(x, y));
    return n;
}

bool Orange(engine::Color c) {
    return c.r > 0.6f && c.g > 0.25f && c.g < 0.7f && c.b < 0.35f;
}
bool Gold(engine::Color c) {
    return c.r > 0.85f && c.g > 0.7f && c.b < 0.35f;
}

// The first race as a player finds it: from 90 m away its beacon stands out above the roofs;
// in the zone the start button shows; the course (cones ahead of the start line, barriers around
// the plaza) appears with the countdown, and the beacon goes.
TEST(EventClient, RaceBeaconFromAfarAndCourseWithTheCountdown) {
    engine::SetLogEcho(false);
    RenderedCity city;
    if (!city.Open(0)) GTEST_SKIP() << "No offscreen OpenGL 3.3 context can be made here";
    auto* race = city.host->engine().FindObjectOfType<game::Race01Trigger>();
    ASSERT_NE(race, nullptr);
    const engine::Vec3 at = race->transform().position();
    city.Place({at.x, 0.8f, at.z - 90}, 0);
    auto far = city.Frame("sideslip-race-beacon.png");
    ASSERT_TRUE(far);
    const int h = far->height();
    EXPECT_GT(Count(*far, h / 2, h, Orange), 150) << "the beacon above the horizon";

    city.Place({at.x, 0.8f, at.z}, 0);
    EXPECT_FALSE(race->racecourse->activeSelf());
    EXPECT_TRUE(race->raceStartButton->activeSelf());
    city.Frame("sideslip-race-zone.png");
    race->StartRace();
    city.host->Step(30);
    auto during = city.Frame("sideslip-race-countdown.png");
    ASSERT_TRUE(during);
    EXPECT_FALSE(race->raceicon->activeSelf()) << "the beacon is down during the race";
    // Orange cones on the ground between the car and the horizon.
    EXPECT_GT(Count(*during, h / 3, h * 3 / 5, Orange), 40);
    engine::SetLogEcho(true);
}

// The mission after "GO!": the level box, the message box and the arrow over the car.
TEST(EventClient, PizzaRunShowsLevelMessageAndArrow) {
    engine::SetLogEcho(false);
    RenderedCity city;
    if (!city.Open(2)) GTEST_SKIP() << "No offscreen OpenGL 3.3 context can be made here";
    auto* mission = city.host->engine().FindObjectOfType<game::PizzaBoiTigger>();
    ASSERT_NE(mission, nullptr);
    mission->StartRace();
    city.host->RunFor(3.5);
    ASSERT_TRUE(mission->timerIsRunning);
    ASSERT_TRUE(mission->arrow->activeSelf());
    auto frame = city.Frame("sideslip-pizza-run.png");
    ASSERT_TRUE(frame);
    const int w = frame->width(), h = frame->height();
    // The level number in its box at the top left.
    auto rect =
        mission->pizzaLevelTxt->gameObject().GetComponent<engine::RectTransform>()->ScreenRect(
            {static_cast<float>(w), static_cast<float>(h)});
    int gold = 0;
    for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()); ++y)
        for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x)
            gold += Gold(frame->GetPixel(x, y));
    EXPECT_GT(gold, 20) << "the level number is drawn";
    EXPECT_GT(Count(*frame, h / 3, h * 2 / 3, Gold), 200) << "the arrow and the message";
    engine::SetLogEcho(true);
}

// Played on the pad, the end panel shows which button holds the focus: the exit button the
// race handed it to turns gold, the retry button beside it keeps its orange; the d-pad moves
// the gold over.
TEST(EventClient, GamepadFocusShowsOnTheEndPanel) {
    engine::SetLogEcho(false);
    RenderedCity city;
    if (!city.Open(0, true)) GTEST_SKIP() << "No offscreen OpenGL 3.3 context can be made here";
    auto* race = city.host->engine().FindObjectOfType<game::Race01Trigger>();
    ASSERT_NE(race, nullptr);
    race->StartRace();
    for (int i = 0; i < 60 * 80 && !race->RaceEndMenu->activeSelf(); ++i) city.host->Step(1);
    ASSERT_TRUE(race->RaceEndMenu->activeSelf());
    engine::Transform* exit = race->RaceEndMenu->transform().Find("raceStart01ResumeButton");
    engine::Transform* retry = race->RaceEndMenu->transform().Find("RetryGame");
    ASSERT_TRUE(exit && retry);
    auto goldIn = [&](const engine::Texture& frame, engine::Transform& button) {
        auto r = button.gameObject().GetComponent<engine::RectTransform>()->ScreenRect(
            {static_cast<float>(frame.width()), static_cast<float>(frame.height())});
        int gold = 0, all = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++all)
                gold += Gold(frame.GetPixel(x, y));
        return all ? static_cast<float>(gold) / static_cast<float>(all) : 0.0f;
    };
    auto focused = city.Frame("sideslip-race-end-gamepad.png");
    ASSERT_TRUE(focused);
    EXPECT_GT(goldIn(*focused, *exit), 0.5f) << "the focused exit button is gold";
    EXPECT_LT(goldIn(*focused, *retry), 0.1f);
    city.host->input().TapPadButton(engine::PadButton::DpadLeft, city.host->nextFrame());
    city.host->Step(3);
    auto moved = city.Frame("sideslip-race-end-gamepad-retry.png");
    ASSERT_TRUE(moved);
    EXPECT_GT(goldIn(*moved, *retry), 0.5f) << "the focus moved to Retry";
    EXPECT_LT(goldIn(*moved, *exit), 0.1f);
    engine::SetLogEcho(true);
}

}  // namespace
