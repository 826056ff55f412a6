// The city's look through the real renderer offscreen: wheels that turn, brake lamps that light,
// haze that meets the sky, and every quality level drawing without a GL error. With
// SIDESLIP_LOOK_SHOTS set to a folder the tests also leave their pictures there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "city/city_layout.h"
#include "city/city_light.h"
#include "city_fixture.h"
#include "offscreen_city.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/quality_settings.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_lamps.h"
#include "platform/vehicle/vehicle_manager.h"
#include "test_support.h"
#include "world/game_scenes.h"

namespace {

using engine::Color;
using engine::Vec3;

void MaybeSave(engine::Renderer& r, const char* name) {
    if (const char* dir = std::getenv("SIDESLIP_LOOK_SHOTS"))
        r.SaveScreenshot(std::filesystem::path(dir) / name);
}

// The city scene with the player's car, and a camera of the test's own instead of the chase
// camera.
struct CityView {
    engine::HeadlessHost host{clienttest::InMemoryHost()};
    engine::Engine& e = host.engine();
    vehicle::Car* car = nullptr;
    engine::Camera* camera = nullptr;
    engine::Renderer* renderer = nullptr;

    explicit CityView(engine::Window& window, int quality) {
        engine::QualitySettings::SetQualityLevel(e, quality);
        game::world::RegisterGameScenes(e);
        e.scenes().LoadScene(game::world::kCityScene);
        host.Step(3);
        // The city opens at the dealer's showroom: take the car on show.
        car = testsupport::TakeShownCar(e);
        // The first-run tutorial holds the car; these pictures need none.
        host.Step(1);
        if (engine::GameObject* tutorial = e.Find("tutPanel")) {
            tutorial->SetActive(false);
            if (car) car->canControl = true;
        }
        renderer = engine::Renderer::Install(e, window);
    }
    // Puts a camera of our own in charge, looking from `eye` at `at`.
    void Look(Vec3 eye, Vec3 at) {
        if (!camera) {
            // A copy: each camera leaves the live list as it goes.
            const std::vector<engine::Camera*> cameras = engine::Camera::live(e).items();
            for (engine::Camera* c : cameras) c->gameObject().SetActive(false);
            auto& o = e.CreateObject("Test Camera");
            camera = &o.AddComponent<engine::Camera>();
            camera->fieldOfView = 40;
            camera->farClipPlane = 800;
        }
        camera->transform().SetPosition(eye);
        camera->transform().LookAt(at);
    }
    Vec3 WorldOf(const char* objectName, Vec3 local) {
        engine::Transform* t = car->transform().Find(objectName);
        return t ? t->localToWorldMatrix().MultiplyPoint(local) : Vec3{};
    }
};

// The brightest red of the pixels within `r` of a screen point.
Color Brightest(const engine::Texture& frame, Vec3 screen, int r) {
    Color best{0, 0, 0, 1};
    for (int y = static_cast<int>(screen.y) - r; y <= static_cast<int>(screen.y) + r; ++y)
        for (int x = static_cast<int>(screen.x) - r; x <= static_cast<int>(screen.x) + r; ++x) {
            if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
            Color c = frame.GetPixel(x, y);
            if (c.r - c.g > best.r - best.g) best = c;
        }
    return best;
}

}  // namespace

TEST(CityLook, EveryQualityLevelDrawsTheStreetWithoutGlErrors) {
    auto window = clienttest::OffscreenWindow(640, 360);
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    engine::LogCapture log;
    CityView view(*window, 0);
    ASSERT_NE(view.renderer, nullptr);
    ASSERT_NE(view.car, nullptr);
    view.host.Step(30);
    for (int level = 0; level < engine::QualitySettings::kLevelCount; ++level) {
        engine::QualitySettings::SetQualityLevel(view.e, level);
        view.host.Step(2);
        auto frame = view.renderer->ReadPixels();
        // Not one flat colour: the street has detail at every level.
        int differing = 0;
        const Color mid = frame->GetPixel(frame->width() / 2, frame->height() / 3);
        for (int x = 0; x < frame->width(); x += 16) {
            Color c = frame->GetPixel(x, frame->height() / 3);
            differing += std::fabs(c.r - mid.r) + std::fabs(c.g - mid.g) > 0.06f;
        }
        EXPECT_GT(differing, 3) << "level " << level;
        EXPECT_FALSE(log.Contains("OpenGL reported error")) << "level " << level;
        std::string name = "street-q" + std::to_string(level) + ".png";
        MaybeSave(*view.renderer, name.c_str());
    }
    engine::SetLogEcho(true);
}

// Geometry at the end of the draw distance wears the sky's horizon colour, so the far streets
// melt into the sky instead of ending at a line.
TEST(CityLook, HazeAtTheFarPlaneMatchesTheSkysHorizon) {
    auto window = clienttest::OffscreenWindow(320, 180);
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    {
        engine::HeadlessHost host(clienttest::InMemoryHost());
        engine::Engine& e = host.engine();
        engine::QualitySettings::SetQualityLevel(e, 3);
        engine::RenderSettings::Of(e).skybox = game::city::LateAfternoonSky();
        game::city::AddLateAfternoonSun(e);
        auto ground = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
        ground->SetColor({0.3f, 0.5f, 0.25f, 1});
        e.CreateObject("Ground").AddComponent<engine::MeshRenderer>(
            engine::Mesh::Plane(6000, 6000, 4), ground);
        auto& camGo = e.CreateObject("Main Camera");
        auto& cam = camGo.AddComponent<engine::Camera>();
        cam.farClipPlane = 3000;
        // Looking away from the sun, level with the ground.
        camGo.transform().SetPosition({0, 14, 0});
        camGo.transform().LookAt({-2000, 14, -2000});
        engine::Renderer* renderer = engine::Renderer::Install(e, *window);
        ASSERT_NE(renderer, nullptr);
        host.Step(2);
        auto frame = renderer->ReadPixels();
        MaybeSave(*renderer, "haze.png");
        const int x = frame->width() / 2, horizon = frame->height() / 2;
        const Color sky = frame->GetPixel(x, horizon + 2);
        const Color farGround = frame->GetPixel(x, horizon - 2);
        const Color nearGround = frame->GetPixel(x, 3);
        EXPECT_NEAR(farGround.r, sky.r, 0.04f);
        EXPECT_NEAR(farGround.g, sky.g, 0.04f);
        EXPECT_NEAR(farGround.b, sky.b, 0.04f);
        EXPECT_GT(std::fabs(nearGround.g - sky.g) + std::fabs(nearGround.b - sky.b), 0.2f)
            << "the near ground keeps its own colour";
    }
    engine::SetLogEcho(true);
}

// A car rolling slowly past a camera that rides along with it: two frames differ inside the rim
// of the rear wheel, where only the turning spokes are.
TEST(CityLook, WheelsAreDrawnAndTurn) {
    auto window = clienttest::OffscreenWindow(640, 360);
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    {
        CityView view(*window, 5);
        ASSERT_NE(view.car, nullptr);
        vehicle::Car& car = *view.car;
        view.host.input().HoldKey(engine::Key::W, view.host.nextFrame(), 25);
        view.host.Step(30);
        ASSERT_GT(car.speed(), 4);
        ASSERT_LT(car.speed(), 40) << "slow enough that the spokes do not alias";
        engine::Transform& wheel = *car.transform().Find("WheelRL");
        view.Look({}, {0, 0, 1});
        view.camera->transform().SetParent(&car.transform(), false);
        view.camera->transform().SetLocalPosition(wheel.localPosition() + Vec3{-3.2f, 0.3f, 0});
        view.camera->transform().SetLocalRotation(engine::Quat::Euler(5, 90, 0));
        view.host.Step(1);
        auto first = view.renderer->ReadPixels();
        MaybeSave(*view.renderer, "wheel-a.png");
        const Vec3 s = view.camera->WorldToScreenPoint(wheel.position());
        view.host.Step(1);
        auto later = view.renderer->ReadPixels();
        MaybeSave(*view.renderer, "wheel-b.png");
        const int rim = 18;
        int dark = 0, differing = 0;
        for (int y = static_cast<int>(s.y) - 45; y < static_cast<int>(s.y) + 45; ++y)
            for (int x = static_cast<int>(s.x) - 45; x < static_cast<int>(s.x) + 45; ++x) {
                Color a = first->GetPixel(x, y), b = later->GetPixel(x, y);
                dark += a.r < 0.12f && a.g < 0.12f && a.b < 0.12f;
                const bool inRim = std::abs(x - static_cast<int>(s.x)) < rim &&
                                   std::abs(y - static_cast<int>(s.y)) < rim;
                differing +=
                    inRim &&
                    std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f;
            }
        EXPECT_GT(dark, 300) << "the tyre is drawn where the wheel is";
        EXPECT_GT(differing, 30) << "the spokes turn between frames";
    }
    engine::SetLogEcho(true);
}

// Rolling forward, then braking: the tail lamps glow red only while the brakes are on.
TEST(CityLook, BrakeLampsLightWhileBraking) {
    auto window = clienttest::OffscreenWindow(640, 360);
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    {
        CityView view(*window, 5);
        ASSERT_NE(view.car, nullptr);
        vehicle::Car& car = *view.car;
        auto* lamps = car.GetComponentInChildren<vehicle::CarLamps>();
        ASSERT_NE(lamps, nullptr);
        auto* tail = car.transform()
                         .Find("Chassis/TailLamps")
                         ->gameObject()
                         .GetComponent<engine::MeshRenderer>();
        const engine::Bounds box = tail->mesh->bounds();
        const Vec3 lampLocal{box.center.x + box.extents.x * 0.75f, box.center.y,
                             box.center.z - box.extents.z};
        auto probe = [&](const char* shot) {
            const Vec3 lamp = view.WorldOf("Chassis/TailLamps", lampLocal);
            const Vec3 back = -car.transform().forward();
            view.Look(lamp + back * 3.0f + Vec3{0.6f, 0.5f, 0}, lamp);
            view.host.Step(1);
            auto frame = view.renderer->ReadPixels();
            MaybeSave(*view.renderer, shot);
            return Brightest(
                *frame,
                view.camera->WorldToScreenPoint(view.WorldOf("Chassis/TailLamps", lampLocal)), 6);
        };
        view.host.input().HoldKey(engine::Key::W, view.host.nextFrame(), 60);
        view.host.Step(59);
        ASSERT_GT(car.speed(), 10);
        const Color rolling = probe("lamps-off.png");
        EXPECT_FALSE(lamps->braking());
        view.host.input().HoldKey(engine::Key::S, view.host.nextFrame(), 30);
        view.host.Step(5);
        ASSERT_GT(car.forwardSpeed(), 1) << "still rolling forward while braking";
        const Color braking = probe("lamps-on.png");
        EXPECT_TRUE(lamps->braking());
        EXPECT_GT(braking.r, 0.85f);
        EXPECT_GT(braking.r - rolling.r, 0.1f) << "the lamp brightens";
    }
    engine::SetLogEcho(true);
}
