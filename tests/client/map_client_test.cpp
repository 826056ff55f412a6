#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "city/city_layout.h"
#include "city_fixture.h"
#include "core/preference_keys.h"
#include "map/fog_renderer.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_renderer.h"
#include "map/map_runtime.h"
#include "map/map_settings.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "map/map_zone.h"
#include "offscreen_city.h"
#include "platform/engine/log.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "test_support.h"
#include "world/game_scenes.h"

namespace {

namespace fs = std::filesystem;

// The fog colour of the city's map views.
bool FogColoured(engine::Color c) {
    return std::fabs(c.r - 0.07f) < 0.04f && std::fabs(c.g - 0.08f) < 0.04f &&
           std::fabs(c.b - 0.11f) < 0.04f;
}

fs::path ShotDir() {
    const char* dir = std::getenv("SIDESLIP_SHOTS");
    return dir ? fs::path(dir) : fs::path(::testing::TempDir());
}

// The share of fog-coloured pixels in a screen box.
float FogShare(const engine::Texture& frame, engine::Rect box) {
    int fog = 0, all = 0;
    for (int y = static_cast<int>(box.yMin()) + 2; y < static_cast<int>(box.yMax()) - 2; y += 2)
        for (int x = static_cast<int>(box.xMin()) + 2; x < static_cast<int>(box.xMax()) - 2;
             x += 2) {
            fog += FogColoured(frame.GetPixel(x, y));
            ++all;
        }
    return all ? static_cast<float>(fog) / all : 0.0f;
}

}  // namespace

// The city with its map through the real renderer offscreen: the minimap shows the ground
// around the car where the fog has lifted and fog further out; the full map opens with M over
// the whole screen, fog-covered where the car has not been, with the dealer's icon above it.
TEST(MapClient, MinimapAndFullMapOnScreen) {
    auto window = clienttest::OffscreenWindow(960, 540);
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    Zembla::ResetMapStatics();
    {
        engine::HostOptions ho = clienttest::InMemoryHost();
        ho.screenSize = {960, 540};
        engine::HeadlessHost host(ho);
        engine::Engine& e = host.engine();
        // The renderer is there from the start, as in the game, so the one capture of the city
        // from above is a real picture.
        engine::Renderer* renderer = engine::Renderer::Install(e, *window);
        ASSERT_NE(renderer, nullptr);
        clienttest::OpenCityAsReturningPlayer(host, 2);

        Zembla::MapManager* manager = Zembla::MapManager::Get();
        ASSERT_NE(manager, nullptr);
        vehicle::Car* car = testsupport::TakeShownCar(e);
        ASSERT_NE(car, nullptr);
        // Lift the fog around the spawn and along the avenue west of it, as a drive would.
        const engine::Vec3 start = car->transform().position();
        for (float dx = -30; dx <= 120; dx += 5)
            for (float dz = -30; dz <= 30; dz += 5)
                manager->RevealAt(start - engine::Vec3{dx, 0, dz}, 10);
        host.RunFor(0.5);

        auto frame = renderer->ReadPixels();
        ASSERT_TRUE(frame);
        engine::render::WritePng(*frame, ShotDir() / "map_minimap.png");
        auto* minimap = Zembla::Minimap::Get();
        ASSERT_NE(minimap, nullptr);
        const engine::Rect mini =
            minimap->GetComponent<engine::RectTransform>()->ScreenRect({960, 540});
        ASSERT_GT(mini.width, 50);
        // The middle of the minimap is the car's surroundings, revealed; its corners are fog.
        const engine::Vec2 c = mini.center();
        const float half = mini.width * 0.12f;
        EXPECT_LT(FogShare(*frame, engine::Rect{c.x - half, c.y - half, 2 * half, 2 * half}), 0.2f);
        const float corner = mini.width * 0.15f;
        EXPECT_GT(FogShare(*frame, engine::Rect{mini.xMax() - 8 - corner, mini.yMax() - 8 - corner,
                                                corner, corner}),
                  0.8f);

        host.input().TapKey(engine::Key::M, host.nextFrame());
        host.RunFor(0.6);
        auto* map = Zembla::MapUI::Get();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->IsFullyVisible());
        frame = renderer->ReadPixels();
        engine::render::WritePng(*frame, ShotDir() / "map_full.png");
        // Most of the full map is still fog; the window's middle (the car) is not.
        EXPECT_GT(FogShare(*frame, engine::Rect{100, 100, 760, 300}), 0.5f);
        EXPECT_FALSE(FogColoured(frame->GetPixel(480, 270 - 40)));

        host.input().TapKey(engine::Key::M, host.nextFrame());
        host.RunFor(0.5);
        EXPECT_FALSE(map->gameObject().activeSelf()) << "M closes the full map again";
    }
    Zembla::ResetMapStatics();
    engine::SetLogEcho(true);
}

// The map and fog painted by the real renderer into their targets: revealed ground shows the map
// picture, the rest is fog-coloured, an important icon is drawn above the fog and a default one
// stays hidden under it.
TEST(MapClient, FogAndIconLayersInTheMapTexture) {
    auto window = clienttest::OffscreenWindow(64, 64);
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    Zembla::ResetMapStatics();
    {
        engine::HeadlessHost host(clienttest::InMemoryHost());
        engine::Engine& e = host.engine();
        ASSERT_NE(engine::Renderer::Install(e, *window), nullptr);
        const engine::Color green{0.2f, 0.7f, 0.3f, 1}, fog{0, 0, 0.5f, 1};
        {
            engine::Engine::AwakeBatch batch(e);
            auto& zoneObject = e.CreateObject("MapZone");
            zoneObject.transform().SetLocalScale({1000, 1, 1000});
            auto& zone = zoneObject.AddComponent<Zembla::MapZone>();
            auto& s = e.CreateObject("MapLevelSettings").AddComponent<Zembla::MapLevelSettings>();
            s.zone = zone;
            s.data = std::make_shared<Zembla::MapSettingsData>();
            s.map = std::make_shared<engine::Texture>(16, 16);
            s.map->Fill(green);
            e.CreateObject("MapManager").AddComponent<Zembla::MapManager>();
            auto& o = engine::CreateUIObject(e, "MapRender", nullptr);
            o.AddComponent<engine::RawImage>();
            auto& fr = o.AddComponent<Zembla::FogRenderer>();
            fr.render_texture_size = 200;
            fr.fog_color = fog;
            fr.bg_material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
            fr.fog_material = std::make_shared<engine::Material>(engine::ShaderKind::SoftHole);
            auto& mr = o.AddComponent<Zembla::MapRenderer>();
            mr.render_texture_size = 200;
            mr.multi_resolution = false;
        }
        auto picture = [](engine::Color c) {
            auto t = std::make_shared<engine::Texture>(8, 8);
            t->Fill(c);
            return t;
        };
        // Icons in the fogged north-east: a default one and an important one.
        Zembla::MapIcon::Create(e, "shop", picture({1, 0, 0, 1}), engine::Vec3{250, 0, 250},
                                Zembla::MapIconType::Default);
        Zembla::MapIcon::Create(e, "dealer", picture({1, 1, 0, 1}), engine::Vec3{-250, 0, 250},
                                Zembla::MapIconType::Important);
        Zembla::MapManager::Get()->RevealAt({0, 0, 0}, 100);
        host.Step(2);
        auto* map = e.FindObjectOfType<Zembla::MapRenderer>();
        ASSERT_TRUE(map && map->IsRendered());
        auto pixels = engine::Graphics::ReadPixels(e, *map->GetTexture());
        ASSERT_EQ(pixels->width(), 200);
        // Texture rows run from the bottom: (100, 100) is the zone's centre, y grows north.
        auto near = [](engine::Color a, engine::Color b) {
            return std::fabs(a.r - b.r) < 0.06f && std::fabs(a.g - b.g) < 0.06f &&
                   std::fabs(a.b - b.b) < 0.06f;
        };
        EXPECT_TRUE(near(pixels->GetPixel(100, 100), green)) << "the revealed circle shows the map";
        EXPECT_TRUE(near(pixels->GetPixel(20, 20), fog)) << "unrevealed ground is fog";
        EXPECT_TRUE(near(pixels->GetPixel(150, 150), fog))
            << "the default icon stays under the fog";
        EXPECT_TRUE(near(pixels->GetPixel(50, 150), {1, 1, 0, 1})) << "the important one is above";
        // A soft edge: three quarters of the way out (the hole spans 20 pixels either way) the
        // map shows through part of the fog.
        const engine::Color rim = pixels->GetPixel(100 + 15, 100);
        EXPECT_GT(rim.g, fog.g + 0.1f);
        EXPECT_LT(rim.g, green.g - 0.1f);
    }
    Zembla::ResetMapStatics();
    engine::SetLogEcho(true);
}
