/*
 * Drives the title screen, the gamepad question, the pause menu and a small see-through scene, and
 * judges each by the colours of the pixels drawn. The fixture gives each test its own window, host
 * and renderer; a test then loads or builds a scene, sends input or invokes buttons, steps the
 * host and takes a shot. Most checks count matching pixels inside the screen rectangle of a named
 * UI object, so they depend on object names and colour thresholds rather than on exact images.
 * Frames have to be stepped between an input and its shot, or the picture would still show the
 * earlier state.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "camera/object_fader.h"
#include "camera/see_through_controller.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/resources.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "world/game_scenes.h"

namespace {

// The front end through the real renderer offscreen. Set SIDESLIP_SHOTS to a folder to keep
// the pictures.
class FrontEndClient : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowOptions wo;
        wo.offscreen = true;
        wo.vsync = false;
        wo.width = 640;
        wo.height = 360;
        window = engine::Window::Create(wo);
        // Skipping here leaves SetUp at once and the test body is not run, but TearDown still is,
        // with host still null.
        if (!window) GTEST_SKIP() << "No offscreen OpenGL 3.3 context can be made here";
        engine::SetLogEcho(false);
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        o.screenSize = {640, 360};
        host = std::make_unique<engine::HeadlessHost>(o);
        game::world::RegisterGameScenes(e());
        renderer = engine::Renderer::Install(e(), *window);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The host goes first, while the window its renderer was installed on still exists. After
        // a skipped SetUp this resets an empty pointer, which does nothing.
        host.reset();
        engine::SetLogEcho(true);
    }
    engine::Engine& e() { return host->engine(); }
    std::shared_ptr<engine::Texture> Shot(const char* name) {
        // Saving is an extra: the checks work on the pixels returned below whether or not the
        // variable is set.
        if (const char* dir = std::getenv("SIDESLIP_SHOTS"))
            renderer->SaveScreenshot(std::string(dir) + "/" + name);
        return renderer->ReadPixels();
    }
    // Pixels within a screen rectangle of an object that pass a test.
    int Count(const engine::Texture& f, const char* object, bool (*test)(engine::Color)) {
        engine::GameObject* o = e().Find(object);
        // A missing object gives -1 rather than 0, so a test can tell "not there" from "there but
        // without the colour". It also makes every "greater than" check on a missing object fail.
        if (!o) return -1;
        auto r = o->GetComponent<engine::RectTransform>()->ScreenRect(
            {static_cast<float>(f.width()), static_cast<float>(f.height())});
        int n = 0;
        // The rectangle is clamped to the frame because a UI object may reach past the screen
        // edge, and GetPixel should only be asked for pixels inside the picture.
        for (int y = std::max(0, int(r.yMin())); y < std::min(f.height(), int(r.yMax())); ++y)
            for (int x = std::max(0, int(r.xMin())); x < std::min(f.width(), int(r.xMax())); ++x)
                n += test(f.GetPixel(x, y));
        return n;
    }
    // Blue separates the two text colours: Yellow needs it below 0.4 and White above 0.85, so no
    // pixel counts as both.
    static bool Yellow(engine::Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }
    static bool White(engine::Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
    static bool Dark(engine::Color c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.2f; }

    // Members are destroyed in reverse order, so the window has to stay declared before the host
    // to outlive it.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Renderer* renderer = nullptr;
};

}  // namespace

// The title on its dark backdrop with the yellow logo; after a key, the loading bar.
TEST_F(FrontEndClient, TitleIsDarkBehindItsTextThenShowsTheLoadingBar) {
    e().scenes().LoadScene(game::world::kTitleScene);
    host->Step(2);
    auto title = Shot("title.png");
    ASSERT_TRUE(title);
    // Samples run along two rows, 4 pixels in from opposite edges and clear of the logo and
    // prompt. At 640 wide, x takes 4, 44, up to 604, which is 16 samples a row and 32 in all; the
    // limit of 28 lets four miss.
    int dark = 0;
    for (int x = 4; x < title->width(); x += 40) dark += Dark(title->GetPixel(x, 4));
    for (int x = 4; x < title->width(); x += 40)
        dark += Dark(title->GetPixel(x, title->height() - 4));
    EXPECT_GE(dark, 28) << "a dark background, not the sky";
    EXPECT_GT(Count(*title, "logo", Yellow), 200) << "the yellow logo";
    EXPECT_GT(Count(*title, "pressplay", White), 50) << "the white prompt";

    host->input().TapKey(engine::Key::Space, host->nextFrame());
    host->Step(3);
    auto loading = Shot("loading.png");
    ASSERT_TRUE(loading);
    EXPECT_GT(Count(*loading, "bar", Yellow), 100) << "the bar has grown";
    EXPECT_EQ(Count(*loading, "pressplay", White), -1) << "the prompt is gone";
}

// Gamepad mode stored, no pad: the question replaces the logos, and the button the keys select
// is drawn in the highlight colour.
TEST_F(FrontEndClient, GamepadQuestionWithTheSelectedButtonHighlighted) {
    e().prefs().SetInt("BT", 1);
    e().scenes().LoadScene(game::world::kTitleScene);
    host->Step(2);
    host->input().TapKey(engine::Key::Space, host->nextFrame());
    // Down comes two frames after Space, so that the question is already up to receive it. The
    // four steps below cover both taps and leave one more frame after Down.
    host->input().TapKey(engine::Key::Down, host->nextFrame() + 2);
    host->Step(4);
    auto shot = Shot("gamepad-gone.png");
    ASSERT_TRUE(shot);
    auto orange = [](engine::Color c) {
        return c.r > 0.8f && c.g > 0.4f && c.g < 0.7f && c.b < 0.3f;
    };
    EXPECT_GT(Count(*shot, "KeepGamepad", orange), 500) << "the selected button stands out";
    EXPECT_LT(Count(*shot, "KillGamepad", orange), 20);
    EXPECT_EQ(Count(*shot, "logo", Yellow), -1) << "the logos make room";
}

// The pause menu and the settings over the city.
TEST_F(FrontEndClient, PauseMenuAndSettingsAreDrawn) {
    // Marks a returning player, so the first-run tutorial stays out of the way.
    e().prefs().SetInt("HasPlayedBefore", 1);
    e().scenes().LoadScene(game::world::kCityScene);
    host->Step(3);
    // Invoking onClick runs the button's handlers directly, without a pointer position. Each click
    // in this test opens what the next one needs, so their order matters.
    e().Find("Options")->GetComponent<engine::Button>()->onClick.Invoke();
    host->Step(2);
    auto pause = Shot("pause.png");
    ASSERT_TRUE(pause);
    EXPECT_GT(Count(*pause, "Heading", Yellow), 100) << "PAUSED";
    EXPECT_GT(Count(*pause, "Resume", White), 8);
    e().Find("DeepOptions")->GetComponent<engine::Button>()->onClick.Invoke();
    host->Step(2);
    auto settings = Shot("settings.png");
    ASSERT_TRUE(settings);
    EXPECT_GT(Count(*settings, "trafficToggle", White), 8) << "the first page's rows";
    EXPECT_GT(Count(*settings, "GameTab", Yellow), 8) << "the shown page's tab stands out";
    EXPECT_GT(Count(*settings, "DisplayTab", White), 8);
    EXPECT_GT(Count(*settings, "closeDeepOptions", White), 8);
    e().Find("DisplayTab")->GetComponent<engine::Button>()->onClick.Invoke();
    host->Step(2);
    auto display = Shot("settings-display.png");
    ASSERT_TRUE(display);
    EXPECT_GT(Count(*display, "qualityDropdown", White), 8) << "the quality shown";
}

// A red car behind a building: with the building faded, the car shows through it.
TEST_F(FrontEndClient, CarShowsThroughAFadedBuilding) {
    auto glass = std::make_shared<engine::Material>(engine::ShaderKind::LitTransparent, "Rain");
    // With plain blending at alpha 0.22 and before lighting, the red car behind this glass keeps
    // 0.9 * 0.78 + 0.62 * 0.22 = 0.84 red against 0.1 * 0.78 + 0.74 * 0.22 = 0.24 green. That gap
    // of about 0.6 leaves room above the 0.2 asked for at the end.
    glass->SetColor({0.62f, 0.74f, 0.86f, 0.22f});
    engine::Resources::Get(e()).Add(game::ObjectFader::kFadeMaterialPath, glass);
    e().CreateObject("Sun").AddComponent<engine::Light>();
    auto& cam = e().CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 3, -14});
    auto& camera = cam.AddComponent<engine::Camera>();
    auto& see = cam.AddComponent<game::SeeThroughController>();
    // A bit mask, not a layer number: bit 8 matches the building's layer 8 below, and the two have
    // to change together.
    see.fadeLayer = 1u << 8;
    auto box = engine::Mesh::Box({1, 1, 1});
    auto& car = e().CreateObject("Car");
    car.transform().SetPosition({0, 3, 8});
    car.transform().SetLocalScale({3, 2, 4});
    auto red = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Red");
    red->SetColor({0.9f, 0.1f, 0.1f, 1});
    car.AddComponent<engine::MeshRenderer>(box, red);
    auto& building = e().CreateObject("Building");
    building.layer = 8;
    building.transform().SetPosition({0, 3, 0});
    // Nearer to the camera and larger than the car on the same line of sight, so while solid it
    // covers the car completely.
    building.transform().SetLocalScale({8, 8, 4});
    auto grey = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Grey");
    grey->SetColor({0.55f, 0.55f, 0.55f, 1});
    building.AddComponent<engine::MeshRenderer>(box, grey);
    building.AddComponent<engine::BoxCollider>();
    building.AddComponent<game::ObjectFader>();

    auto probe = [&](const engine::Texture& f) {
        // Camera and car share x = 0 and y = 3, so the car's centre lands in the middle of the
        // frame, near (320, 180). Both shots are read at this same point.
        engine::Vec3 p = camera.WorldToScreenPoint(car.transform().position());
        return f.GetPixel(int(p.x), int(p.y));
    };
    see.fadeObjects = false;
    host->Step(2);
    auto hidden = Shot("building-solid.png");
    ASSERT_TRUE(hidden);
    engine::Color solid = probe(*hidden);
    // Red minus green tells the two apart whatever the brightness: the grey wall gives about 0,
    // while the bare car would give 0.8 before lighting.
    EXPECT_LT(solid.r - solid.g, 0.1f) << "the building hides the car";

    see.target = car;
    see.fadeObjects = true;
    host->Step(2);
    auto faded = Shot("building-faded.png");
    ASSERT_TRUE(faded);
    engine::Color through = probe(*faded);
    EXPECT_GT(through.r - through.g, 0.2f) << "the red car through the glassy building";
}
