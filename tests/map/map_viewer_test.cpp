/*
 * Drives the full map and the minimap in a running scene with simulated keys, mouse, wheel, touch
 * and gamepad, and reads the outcome from their viewers. Input is either set at once or queued for
 * a frame counted from host().nextFrame(); queued input takes effect when Step, in frames, or Run,
 * in seconds, gets there. The viewer has target values, where the view is heading, and current
 * ones, which may lag behind, so tests run on for a while before they compare positions on screen.
 * Map positions go from -1 to 1 on both axes.
 */
#include "map/map_viewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "map/map_panels.h"
#include "map/map_renderer.h"
#include "map/map_ui.h"
#include "map/ui_panel.h"
#include "map_scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace map_test {
namespace {

using Zembla::MapUI;
using Zembla::MapViewer;

// The level's real map panels: the full map from its template and the minimap, with the
// controls, the manager and the player's car.
class MapViewerTest : public MapScene {
protected:
    void SetUp() override {
        MapScene::SetUp();
        // The level is centred on the origin and 1000 units wide, so a world position divided by
        // 500 gives the map position.
        settings_ = &AddSettings({0, 0, 0}, {1000, 1000}, {256, 256});
        AddControls(/*bridge=*/true);
        const game::MapViewSizes sizes{256, 128, 128, 64, 256};
        auto& manager = eng().CreateObject("MapManager");
        {
            // The batch spans both the component's creation and the two assignments, so the
            // templates are in place by the time it ends.
            engine::Engine::AwakeBatch batch(eng());
            auto& m = manager.AddComponent<Zembla::MapManager>();
            m.map_ui = game::MakeMapUiTemplate(sizes);
            m.event_system = game::MakeEventSystemTemplate();
        }
        game::BuildMinimap(eng(), sizes);
        car_ = &eng().CreateObject("Car");
        // On the map this is (0.5, -0.2): 250 / 500 and -100 / 500, with world z as the map's y.
        car_->transform().SetPosition({250, 0, -100});
        Zembla::MapIcon::Create(eng(), "Car", Picture(), car_->transform(),
                                Zembla::MapIconType::Player);
        host().Step(2);
    }
    // Both helpers dereference without a check, so they may be used only once the map panel has
    // been built.
    MapUI& Map() { return *MapUI::Get(); }
    MapViewer& Viewer() { return *Map().GetViewer(); }

    // Set in SetUp and not owned here: both point to objects that belong to the scene.
    Zembla::MapLevelSettings* settings_ = nullptr;
    engine::GameObject* car_ = nullptr;
};

TEST_F(MapViewerTest, FullMapIsBuiltHiddenAndFadesInOnThePlayerAtItsZoom) {
    ASSERT_NE(MapUI::Get(), nullptr);
    // The suffix shows that the panel is an instance made from the template, not the template
    // itself.
    EXPECT_EQ(Map().gameObject().name, "MapUI(Clone)");
    EXPECT_NE(Map().gameObject().transform().Find("Close"), nullptr);
    EXPECT_FALSE(Map().gameObject().activeSelf()) << "hidden at start";

    // The callbacks hold references to these locals, so they are good only while this test runs.
    int opened = 0, closed = 0;
    Zembla::MapManager::Get()->onOpenMap = [&] { ++opened; };
    Zembla::MapManager::Get()->onCloseMap = [&] { ++closed; };
    // Set before opening, because the view has to start at this zoom and not glide towards it.
    Map().map_zoom = 0.3f;
    Zembla::MapManager::Get()->OpenMap();
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(Viewer().GetCurrentZoom(), 0.3f) << "no smoothing on opening";
    EXPECT_NEAR(Viewer().GetCurrentPos().x, 0.5f, 1e-5f);
    EXPECT_NEAR(Viewer().GetCurrentPos().y, -0.2f, 1e-5f);
    // display_speed 4: a fade of 0.25 s.
    EXPECT_FALSE(Map().IsFullyVisible());
    // 0.2 s at speed 4 brings the fade to 0.8. The 0.07 s after it make 1.08, past the end.
    Run(0.2);
    EXPECT_FALSE(Map().IsFullyVisible());
    Run(0.07);
    EXPECT_TRUE(Map().IsFullyVisible());

    Zembla::MapManager::Get()->CloseMap();
    EXPECT_EQ(closed, 1) << "at the start of the fade";
    // The close callback comes at once, but the object stays active until the fade is over, or
    // there would be nothing left to fade.
    EXPECT_TRUE(Map().gameObject().activeSelf());
    Run(0.3);
    EXPECT_FALSE(Map().gameObject().activeSelf());

    // Below 0.01 showing and hiding are instant.
    Map().display_speed = 0.001f;
    Map().Show(false);
    // Taken as a real speed, 0.001 would need 1000 s. The alpha is full here without a single
    // frame having run.
    EXPECT_FLOAT_EQ(Map().GetAlpha(), 1);
    Map().Hide(false);
    EXPECT_FLOAT_EQ(Map().GetAlpha(), 0);
}

TEST_F(MapViewerTest, MapKeyCancelKeyAndCloseButtonOpenAndClose) {
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    // M appears as a way to close too, since the key toggles the map. The lambdas ask for the next
    // frame when they are called, not when the table is built, so their input lands after the map
    // has opened.
    const Case cases[] = {
        {"M", [&] { input().TapKey(engine::Key::M, host().nextFrame()); }},
        {"Backspace", [&] { input().TapKey(engine::Key::Backspace, host().nextFrame()); }},
        {"Close",
         [&] {
             Map()
                 .gameObject()
                 .transform()
                 .Find("Close")
                 ->gameObject()
                 .GetComponent<engine::Button>()
                 ->onClick.Invoke();
         }},
    };
    for (const Case& c : cases) {
        input().TapKey(engine::Key::M, host().nextFrame());
        Run(0.4);
        ASSERT_TRUE(Map().IsFullyVisible()) << c.how;
        c.close();
        Run(0.4);
        // Also what the next round needs: with the map still open, its first M would close it.
        EXPECT_FALSE(Map().gameObject().activeSelf()) << c.how;
    }
}

TEST_F(MapViewerTest, PanningAndZoomStayInRange) {
    Zembla::MapManager::Get()->OpenMap();
    Run(0.3);
    // Panning speed is in window units, so a small test picture pans slowly: start near a corner.
    Viewer().SetMapPosition(engine::Vec2{0.9f, 0.9f});
    // A key set this way stays down until it is set to false, so the three keys pan right, pan up
    // and zoom in together for the whole run.
    input().SetKeyNow(engine::Key::D, true);
    input().SetKeyNow(engine::Key::W, true);
    input().SetKeyNow(engine::Key::E, true);
    Run(6);
    EXPECT_FLOAT_EQ(Viewer().GetTargetPos().x, 1);
    EXPECT_FLOAT_EQ(Viewer().GetTargetPos().y, 1);
    EXPECT_FLOAT_EQ(Viewer().GetTargetZoom(), 1);
    // Released before the opposite keys go down, or the two directions would work against each
    // other.
    input().SetKeyNow(engine::Key::D, false);
    input().SetKeyNow(engine::Key::W, false);
    input().SetKeyNow(engine::Key::E, false);
    input().SetKeyNow(engine::Key::Q, true);
    input().SetKeyNow(engine::Key::A, true);
    Run(4);
    Viewer().SetMapPosition(engine::Vec2{-0.9f, 0});
    Run(4);
    EXPECT_FLOAT_EQ(Viewer().GetTargetZoom(), 0);
    EXPECT_FLOAT_EQ(Viewer().GetTargetPos().x, -1);
    input().SetKeyNow(engine::Key::Q, false);
    input().SetKeyNow(engine::Key::A, false);
    // A long mouse drag clamps the centre the same way.
    const auto f = host().nextFrame();
    // The move comes a frame before the press, so the drag starts at a known point.
    input().MoveMouse({640, 360}, f);
    input().PressMouse(engine::MouseButton::Left, f + 1);
    // The pointer goes 200 further right each frame, from 640 to 6440 at frame f + 31. The release
    // follows at f + 33, and the 35 steps cover it. The centre is already at the west edge, so the
    // drag pushes against the limit.
    for (int i = 0; i < 30; ++i) input().MoveMouse({640.0f + 200 * i, 360}, f + 2 + i);
    input().ReleaseMouse(engine::MouseButton::Left, f + 33);
    host().Step(35);
    EXPECT_FLOAT_EQ(Viewer().GetTargetPos().x, -1) << "dragging right shows the west edge";
    // The wheel zooms.
    input().Scroll({0, 3}, host().nextFrame());
    host().Step();
    EXPECT_GT(Viewer().GetTargetZoom(), 0);
}

TEST_F(MapViewerTest, ZoomZeroFitsTheMapHeightAndZoomOneMagnifies) {
    Zembla::MapManager::Get()->OpenMap();
    Viewer().SetMapZoom(0);
    const float panel = Viewer().GetPanelSize().y;
    const float S = Viewer().GetMapRenderSize().y;
    // At zoom 0 the scaled picture is exactly as high as the panel. A picture 256 high in a panel
    // 512 high, for example, would have a pixel scale of 2; at zoom 1 that is multiplied by
    // zoom_max.
    EXPECT_NEAR(Viewer().GetPixelScale() * S, panel, 1e-3f);
    Viewer().SetMapZoom(1);
    EXPECT_NEAR(Viewer().GetPixelScale() * S, panel * settings_->data->zoom_max, 1e-2f);
    EXPECT_NEAR(Viewer().GetFactorScale(), settings_->data->zoom_max, 1e-5f);
    // Map and window positions convert both ways.
    const engine::Vec2 m{0.3f, -0.4f};
    // Going there and back must give the same point, so the two conversions have to stay each
    // other's inverse.
    const engine::Vec2 back = Viewer().RectToMapPos(Viewer().MapToRectPos(m));
    EXPECT_NEAR(back.x, m.x, 1e-5f);
    EXPECT_NEAR(back.y, m.y, 1e-5f);
}

TEST_F(MapViewerTest, ClicksNeedOneFingerAtMostAndAPinchNeverDrags) {
    Zembla::MapManager::Get()->OpenMap();
    Run(0.3);
    int clicks = 0;
    Viewer().onClick = [&](engine::Vec2) { ++clicks; };
    auto f = host().nextFrame();
    input().ClickMouse(engine::MouseButton::Left, {640, 360}, f);
    host().Step(2);
    EXPECT_EQ(clicks, 1) << "a press and release in place";
    // A press that drags the map is no click.
    f = host().nextFrame();
    // One event per frame: move, press, drag by 60, release. Four steps run them all.
    input().MoveMouse({640, 360}, f);
    input().PressMouse(engine::MouseButton::Left, f + 1);
    input().MoveMouse({700, 360}, f + 2);
    input().ReleaseMouse(engine::MouseButton::Left, f + 3);
    host().Step(4);
    EXPECT_EQ(clicks, 1);
    // A tap is a click, a touch that slides is not.
    input().TouchBegan(0, {640, 360}, host().nextFrame());
    // The finger lifts one frame after it lands, at the same place, which makes it a tap.
    input().TouchEnded(0, host().nextFrame() + 1);
    host().Step(3);
    EXPECT_EQ(clicks, 2);
    f = host().nextFrame();
    input().TouchBegan(0, {640, 360}, f);
    input().TouchMoved(0, {660, 390}, f + 1);
    input().TouchEnded(0, f + 2);
    host().Step(4);
    EXPECT_EQ(clicks, 2);

    // Two fingers parting about a point, with the mouse events a touch screen adds: no click,
    // no drag; the map zooms in about the point between the fingers.
    Run(1);
    const engine::Vec2 centre{640, 360};
    // Measured after a second of rest, so that leftover smoothing isn't taken for an effect of the
    // pinch.
    const engine::Vec2 under = Viewer().ScreenToMapPos(centre);
    const float zoom = Viewer().GetTargetZoom();
    f = host().nextFrame();
    // The fingers start 100 apart and end 200 apart. Their midpoint stays at 640 throughout, so
    // any shift of the map point there would be an error.
    input().TouchBegan(0, {590, 360}, f);
    input().TouchBegan(1, {690, 360}, f);
    input().MoveMouse({640, 360}, f + 1);
    // The added mouse press and the move to 900 would pan the map by 260 if they counted as a
    // drag, and that would show in the comparison at the end.
    input().PressMouse(engine::MouseButton::Left, f + 1);
    input().MoveMouse({900, 360}, f + 2);
    input().TouchMoved(0, {540, 360}, f + 2);
    input().TouchMoved(1, {740, 360}, f + 2);
    input().ReleaseMouse(engine::MouseButton::Left, f + 3);
    input().TouchEnded(0, f + 4);
    input().TouchEnded(1, f + 4);
    host().Step(6);
    Run(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_GT(Viewer().GetTargetZoom(), zoom) << "the widening pinch zoomed in";
    const engine::Vec2 still = Viewer().ScreenToMapPos(centre);
    EXPECT_NEAR(still.x, under.x, 1e-3f) << "the point between the fingers stays put";
    EXPECT_NEAR(still.y, under.y, 1e-3f);
}

// A wheel notch or a shoulder press multiplies the magnification by 1.25 and keeps the map point
// under the pointer (or the crosshair) where it is; the steps stop at street level and at the
// whole map, which the widest zoom shows all of.
TEST_F(MapViewerTest, ZoomStepsByAQuarterAboutThePointerOrTheCrosshair) {
    settings_->data->zoom_max = 8;
    Zembla::MapManager::Get()->OpenMap();
    Run(0.3);
    // Starts at magnification 4 of at most 8, so there is room for steps both ways. The cases
    // build on each other: 4 becomes 5, then 3.2, then 4, then 3.2, and no step meets a limit.
    Viewer().SetMapZoom(MapViewer::ZoomForMagnification(4, 8));
    Viewer().SetMapPosition(engine::Vec2{0.1f, -0.1f});
    input().SetGamepadPresentNow(true);
    struct Case {
        const char* how;
        float notches;   // wheel
        int shoulder;    // +1 right, -1 left
        bool crosshair;  // the stick was used last, so the aim is the window's centre
        engine::Vec2 pointer;
        float factor;
    };
    const Case cases[] = {
        {"wheel up over the map", 1, 0, false, {800, 300}, 1.25f},
        {"two notches down", -2, 0, false, {500, 420}, 1 / (1.25f * 1.25f)},
        {"right shoulder at the pointer", 0, 1, false, {900, 250}, 1.25f},
        {"left shoulder at the crosshair", 0, -1, true, {900, 250}, 1 / 1.25f},
    };
    for (const Case& c : cases) {
        input().MoveMouse(c.pointer, host().nextFrame());
        Run(0.1);
        if (c.crosshair) {
            // A short push of the stick makes the crosshair the aim. It is let go two frames
            // later, and the long run lets the panning stop before anything is measured.
            input().SetLeftStick({0.3f, 0}, host().nextFrame());
            input().SetLeftStick({0, 0}, host().nextFrame() + 2);
            Run(2);
        }
        // Called before and after the step, so the same screen point is looked up under both
        // zooms.
        const auto aimed = [&] {
            return c.crosshair ? Viewer().GetMapAim() : Viewer().ScreenToMapPos(c.pointer);
        };
        const float before = Viewer().GetMagnification();
        const engine::Vec2 under = aimed();
        if (c.notches != 0) input().Scroll({0, c.notches}, host().nextFrame());
        if (c.shoulder != 0)
            input().TapPadButton(
                c.shoulder > 0 ? engine::PadButton::RightShoulder : engine::PadButton::LeftShoulder,
                host().nextFrame());
        // Long enough for the current zoom and position to reach their targets; the aimed point is
        // compared on the settled view.
        Run(2);
        EXPECT_NEAR(Viewer().GetMagnification(), before * c.factor, 1e-3f) << c.how;
        const engine::Vec2 still = aimed();
        EXPECT_NEAR(still.x, under.x, 1e-3f) << c.how;
        EXPECT_NEAR(still.y, under.y, 1e-3f) << c.how;
    }
    // From street level out to the whole map and no further, and back in to the top.
    for (int i = 0; i < 20; ++i) input().Scroll({0, -1}, host().nextFrame() + i);
    Run(2);
    EXPECT_FLOAT_EQ(Viewer().GetTargetZoom(), 0);
    // Zooming about a pointer moves the centre, but at the widest zoom it has to come back to the
    // middle.
    EXPECT_EQ(Viewer().GetTargetPos(), (engine::Vec2{0, 0})) << "the whole map in the window";
    for (int i = 0; i < 20; ++i) input().Scroll({0, 1}, host().nextFrame() + i);
    Run(2);
    EXPECT_FLOAT_EQ(Viewer().GetTargetZoom(), 1);
}

TEST_F(MapViewerTest, HoverFindsTheNearestShownIconAndRespectsTheFog) {
    Zembla::MapManager::Get()->OpenMap();
    Run(0.3);
    // The icons below lie at or near the world origin, so this brings them under the aim.
    Viewer().SetMapPosition(engine::Vec2{0, 0});
    auto& hidden = AddIcon("hidden", {0, 0, 0});
    hidden.title = "Garage";
    hidden.desc = "Upgrades";
    Run(0.3);
    EXPECT_EQ(Viewer().GetHoverIcon(), nullptr) << "undiscovered under the fog";
    // An important icon shows through the fog without having been discovered.
    hidden.type = Zembla::MapIconType::Important;
    Run(0.3);
    ASSERT_EQ(Viewer().GetHoverIcon(), &hidden);
    auto* text = Viewer().description.get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Garage: Upgrades");
    EXPECT_TRUE(Viewer().desc_box->IsVisible());
    // Two icons at the same distance: the one registered first stays.
    auto& east = AddIcon("east", {5, 0, 0});
    auto& west = AddIcon("west", {-5, 0, 0});
    // Both must be revealed, or the fog would keep them from being hovered at all.
    east.Reveal();
    west.Reveal();
    // This icon sits right at the centre and would win over the two that are 5 units away.
    eng().Destroy(&hidden.gameObject());
    Run(0.3);
    EXPECT_EQ(Viewer().GetHoverIcon(), &east);
    // Without fog, an undiscovered icon is hovered too.
    auto& plain = AddIcon("plain", {0, 0, 1});
    // The new icon is 1 unit from the centre, nearer than the other two, but was never revealed.
    // It can be picked only once the fog is off.
    settings_->data->fog = false;
    Run(0.3);
    EXPECT_EQ(Viewer().GetHoverIcon(), &plain);
}

TEST_F(MapViewerTest, MinimapFollowsThePlayerAndOpensTheFullMapOnClick) {
    auto* mini = Zembla::Minimap::Get();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsVisible());
    auto* viewer = mini->GetViewer();
    EXPECT_TRUE(viewer->locked);
    EXPECT_NEAR(viewer->GetCurrentPos().x, 0.5f, 1e-5f);
    car_->transform().SetPosition({-400, 0, 300});
    // One frame is enough: the minimap takes over the player's position directly, here -400 / 500
    // and 300 / 500.
    host().Step();
    EXPECT_NEAR(viewer->GetCurrentPos().x, -0.8f, 1e-5f);
    EXPECT_NEAR(viewer->GetCurrentPos().y, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(viewer->GetCurrentZoom(), mini->map_zoom);
    // A tap on the minimap goes through the event system to its button.
    const engine::Rect r = mini->GetComponent<engine::RectTransform>()->ScreenRect();
    // The tap is aimed at the middle of the minimap as it lies on the screen, so it has to find
    // its way to the button like a real touch.
    input().TouchBegan(0, r.center(), host().nextFrame());
    input().TouchEnded(0, host().nextFrame() + 1);
    Run(0.5);
    EXPECT_TRUE(Map().IsVisible());
}

}  // namespace
}  // namespace map_test
