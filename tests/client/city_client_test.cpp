#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "../shops/shop_scene.h"
#include "city/city_layout.h"
#include "driving/autopilot.h"
#include "driving/drift_manager.h"
#include "platform/engine/log.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"
#include "virtual_pad.h"
#include "world/city_plan.h"
#include "world/game_scenes.h"

extern char** environ;

namespace {

engine::HostOptions QuietHost() {
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    return o;
}

bool Bluish(engine::Color c) {
    return c.b > c.r + 0.1f && c.b > 0.45f;
}
bool Asphalt(engine::Color c) {
    return c.r < 0.45f && c.g < 0.45f && c.b < 0.5f && std::fabs(c.r - c.g) < 0.08f;
}

}  // namespace

// The city through the real renderer offscreen: sky above, road under the car, and the banked
// drift total drawn where the HUD puts it after the autopilot has drifted.
TEST(CityClient, OffscreenScreenshotShowsSkyRoadCarAndDriftTotal) {
    engine::WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    wo.width = 640;
    wo.height = 360;
    auto window = engine::Window::Create(wo);
    if (!window) GTEST_SKIP() << "No offscreen OpenGL 3.3 context can be made here";
    engine::SetLogEcho(false);
    engine::HeadlessHost host(QuietHost());
    engine::Engine& e = host.engine();
    game::world::RegisterGameScenes(e);
    // A returning player: the first-run tutorial would cover the view.
    e.prefs().SetInt("HasPlayedBefore", 1);
    e.scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    ASSERT_TRUE(shoptest::Click(host, "SelectButton")) << "the game opens at the showroom";

    auto& manager = vehicle::VehicleManager::Get(e);
    vehicle::Car* car = manager.registeredPlayer();
    ASSERT_NE(car, nullptr);
    const auto plaza = game::world::KeySpots()[0].position;
    car->transform().SetPositionAndRotation({plaza.x - 15, plaza.y + 0.3f, plaza.z - 8},
                                            engine::Quat::Identity());
    game::Autopilot pilot(e, game::Autopilot::SquareLoop(plaza, 15), 75);
    e.SetInputSource(&pilot);
    auto* drift = e.FindObjectOfType<game::DriftManager>();
    ASSERT_NE(drift, nullptr);
    for (int i = 0; i < 60 * 40 && drift->totalDriftScore < 50; ++i) host.Step(1);
    ASSERT_GT(drift->totalDriftScore, 50) << "the autopilot drifts and banks a score";
    // The pad stays connected: a pad that goes away while driving opens the pause menu.
    host.input().SetGamepadPresentNow(true);
    e.SetInputSource(&host.input());
    // The renderer joins only now: drawing every frame of the drive would only slow the test.
    engine::Renderer* renderer = engine::Renderer::Install(e, *window);
    ASSERT_NE(renderer, nullptr);
    host.Step(2);
    if (const char* dir = std::getenv("SIDESLIP_SHOTS"))
        renderer->SaveScreenshot(std::string(dir) + "/city.png");

    auto frame = renderer->ReadPixels();
    ASSERT_TRUE(frame);
    const int w = frame->width(), h = frame->height();
    int skyHits = 0;
    for (int x = 10; x < w; x += w / 16) skyHits += Bluish(frame->GetPixel(x, h - 4));
    EXPECT_GE(skyHits, 12) << "sky along the top edge";

    // Road: the bottom corners of the screen are asphalt in front of and beside the car.
    int roadHits = 0;
    for (int x : {8, w / 8, w - w / 8, w - 8}) roadHits += Asphalt(frame->GetPixel(x, h / 3));
    EXPECT_GE(roadHits, 2) << "road on the ground plane";

    // The car: the middle of the lower half is neither road nor sky.
    int carPixels = 0;
    for (int y = h / 5; y < h * 9 / 20; ++y)
        for (int x = w * 2 / 5; x < w * 3 / 5; ++x) {
            engine::Color c = frame->GetPixel(x, y);
            carPixels += !Asphalt(c) && !Bluish(c);
        }
    EXPECT_GT(carPixels, 200) << "the chase camera shows the car";

    // The drift total: white text pixels inside its rectangle.
    ASSERT_FALSE(drift->totalDriftScoreText->text.empty());
    auto rect = drift->totalDriftScoreText->rectTransform()->ScreenRect(
        {static_cast<float>(w), static_cast<float>(h)});
    int white = 0;
    for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()); ++y)
        for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x) {
            engine::Color c = frame->GetPixel(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(white, 30) << "the total drift score is drawn in the HUD";
    engine::SetLogEcho(true);
}

// A gamepad that SDL sees as a real controller drives the player's car through the event pump.
TEST(CityClient, GamepadEventsDriveThePlayersCar) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        GTEST_SKIP() << "SDL cannot start here: " << SDL_GetError();
    engine::SetLogEcho(false);
    {
        engine::HeadlessHost host(QuietHost());
        engine::Engine& e = host.engine();
        game::GiveCatalogueCars(e);
        auto& ground = e.CreateObject("Ground");
        ground.tag = "Road";
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({2000, 1, 2000});
        vehicle::Car* car = vehicle::VehicleManager::Get(e).Spawn(
            2, {0, 0.8f, 0}, engine::Quat::Identity(), true, true, true);
        ASSERT_NE(car, nullptr);
        engine::SdlEventPump pump(e.app());
        e.SetInputSource(&pump);
        clienttest::VirtualPad pad("Sideslip Test Pad");
        ASSERT_TRUE(pad.ok()) << SDL_GetError();
        host.Step(10);  // SDL reports only changes made after the pump opened the pad
        pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
        pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
        host.RunFor(3.0);
        ASSERT_NE(e.input().gamepad(), nullptr);
        EXPECT_GT(car->speed(), 25) << "the right trigger is the throttle";
        EXPECT_NEAR(car->transform().forward().x, 0, 0.05f) << "no steering yet";
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 26000);
        host.RunFor(0.5);
        EXPECT_GT(car->transform().forward().x, 0.1f) << "the stick steers right";
        e.SetInputSource(nullptr);
    }
    engine::SetLogEcho(true);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

// The real program on a machine without a sound card: the mixer falls back to a silent driver
// on its own and the game runs.
TEST(CityClient, GameStartsWithoutASoundDevice) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string dataDir = ::testing::TempDir() + "sideslip-nosound-" + std::to_string(getpid());
    const char* argv[] = {SIDESLIP_GAME_PATH, "--demo",        "--seconds", "2",
                          "--data-dir",       dataDir.c_str(), nullptr};
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        std::string var = *p;
        if (var.rfind("SDL_AUDIODRIVER=", 0) == 0 || var.rfind("ASAN_OPTIONS=", 0) == 0) continue;
        env.push_back(std::move(var));
    }
    // This test is about starting up; the sound and GL drivers' own allocations at exit are
    // not the game's, so a sanitizer build of the game does not check leaks here.
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SIDESLIP_GAME_PATH, &actions, nullptr,
                          const_cast<char* const*>(argv), envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) output.append(buf.data(), size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("Banked drift total:"), std::string::npos) << output;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
