#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "city/city_layout.h"
#include "city_fixture.h"
#include "core/preference_keys.h"
#include "driving/autopilot.h"
#include "map/fog_renderer.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_renderer.h"
#include "map/map_runtime.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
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

// Shares of a screen box's pixels: fog-coloured, road paint (white or yellow), and anything but
// fog and bare asphalt (roofs, pavements, trees).
struct Shares {
    float fog = 0, paint = 0, built = 0;
};
Shares SharesIn(const engine::Texture& frame, engine::Rect box) {
    int fog = 0, paint = 0, built = 0, all = 0;
    for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x) {
            const engine::Color c = frame.GetPixel(x, y);
            const bool white = c.r > 0.7f && c.g > 0.7f && c.b > 0.7f;
            const bool yellow = c.r > 0.6f && c.g > 0.5f && c.b < 0.4f;
            const bool asphalt = std::fabs(c.r - c.b) < 0.06f && c.r < 0.4f;
            const bool isFog = FogColoured(c);
            fog += isFog;
            paint += white || yellow;
            built += !isFog && !asphalt;
            ++all;
        }
    if (all == 0) return {};
    const auto share = [all](int n) { return static_cast<float>(n) / static_cast<float>(all); };
    return {share(fog), share(paint), share(built)};
}

// The screen box the full map shows a world box in (x and z ranges on the ground).
engine::Rect ScreenBoxOf(const Zembla::MapViewer& viewer, float x0, float x1, float z0, float z1) {
    const engine::Vec2 a = viewer.MapToScreenPos(Zembla::MapTool::WorldToMapPos({x0, 0, z0}));
    const engine::Vec2 b = viewer.MapToScreenPos(Zembla::MapTool::WorldToMapPos({x1, 0, z1}));
    return engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                std::max(a.y, b.y));
}

}  // namespace

// The city with its map through the real renderer offscreen, after a drive down one street of
// the old town (x = -441, southwards): the full map, opened with M on the car, shows that
// street's markings and the roofs of the blocks on both sides, and fog two streets away; the
// minimap shows the streets round the car.
TEST(MapClient, AfterADriveTheMapShowsTheStreetAndTheRoofsBesideIt) {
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
        vehicle::Car* car = testsupport::TakeShownCar(e);
        ASSERT_NE(car, nullptr);
        car->transform().SetPositionAndRotation({-441, 0.8f, 81}, engine::Quat::Euler(0, 180, 0));
        host.Step();
        game::Autopilot pilot(e, {{-441, 0.8f, -200}}, 50);
        e.SetInputSource(&pilot);
        for (int i = 0; i < 20 * 60 && car->transform().position().z > -120; ++i) host.Step();
        // The autopilot's gamepad stays plugged in: pulling it out would pause the game.
        host.input().SetGamepadPresentNow(true);
        e.SetInputSource(&host.input());
        const float carZ = car->transform().position().z;
        ASSERT_LT(carZ, -110) << "the car drove down the street";
        host.RunFor(1);

        auto frame = renderer->ReadPixels();
        ASSERT_TRUE(frame);
        engine::render::WritePng(*frame, ShotDir() / "map_minimap.png");
        auto* minimap = Zembla::Minimap::Get();
        ASSERT_NE(minimap, nullptr);
        const engine::Rect mini =
            minimap->GetComponent<engine::RectTransform>()->ScreenRect({960, 540});
        ASSERT_GT(mini.width, 50);
        const engine::Vec2 c = mini.center();
        const float half = mini.width * 0.3f;
        const Shares round = SharesIn(*frame, {c.x - half, c.y - half, 2 * half, 2 * half});
        EXPECT_LT(round.fog, 0.1f) << "the minimap shows the car's surroundings";
        EXPECT_GT(round.paint, 0.01f) << "with their road paint";

        host.input().TapKey(engine::Key::M, host.nextFrame());
        host.RunFor(0.8);
        auto* map = Zembla::MapUI::Get();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->IsFullyVisible());
        frame = renderer->ReadPixels();
        engine::render::WritePng(*frame, ShotDir() / "map_full.png");
        const Zembla::MapViewer& viewer = *map->GetViewer();
        // The street the car came down, behind it, and the blocks either side of it.
        const float z0 = carZ + 15, z1 = carZ + 60;
        const Shares street = SharesIn(*frame, ScreenBoxOf(viewer, -450, -432, z0, z1));
        const Shares west = SharesIn(*frame, ScreenBoxOf(viewer, -480, -458, z0, z1));
        const Shares east = SharesIn(*frame, ScreenBoxOf(viewer, -424, -402, z0, z1));
        const Shares far = SharesIn(*frame, ScreenBoxOf(viewer, -565, -545, carZ - 10, carZ + 20));
        EXPECT_LT(street.fog, 0.05f);
        EXPECT_GT(street.paint, 0.01f) << "the street's markings";
        for (const Shares& side : {west, east}) {
            EXPECT_LT(side.fog, 0.1f);
            EXPECT_GT(side.built, 0.6f) << "roofs and pavements, not fog or bare road";
        }
        EXPECT_GT(far.fog, 0.9f) << "two streets away the fog is whole";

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
