#include <gtest/gtest.h>

#include <memory>

#include "city_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/mobile_controls.h"
#include "temp_folder.h"
#include "touch/touch_layout_editor.h"
#include "touch/touch_layout_keeper.h"

namespace {

using engine::Rect;
using engine::Vec2;
using vehicle::TouchControl;

class TouchEditor : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testsupport::MakeTempFolder("touch-editor");
        Start();
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(folder);
    }

    // The game on the test's data folder, in the city with the car taken.
    void Start() {
        game.reset();
        testsupport::GameStart start;
        start.dataDir = folder;
        start.selectedCar = 0;
        start.ownsSelectedCar = true;
        game = std::make_unique<testsupport::GameHost>(start);
        game->LoadCity();
        game->TakeShownCar();
        editor = e().FindObjectOfType<game::touch::TouchLayoutEditor>();
        ASSERT_NE(editor, nullptr);
    }

    engine::Engine& e() { return game->e(); }
    engine::ScriptedInput& in() { return game->host().input(); }
    void Step(int frames = 1) { game->host().Step(frames); }

    Rect Place(TouchControl c) const { return editor->pixels()[static_cast<int>(c)]; }
    // Where the real on-screen control is drawn.
    Rect Drawn(TouchControl c) {
        vehicle::MobileControls* controls = vehicle::Dashboard::Find(e())->mobileControls.get();
        return controls->control(c)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    // One finger from `from` to `to` over a few frames.
    void Drag(int id, Vec2 from, Vec2 to) {
        in().TouchBegan(id, from, game->host().nextFrame());
        Step();
        for (int k = 1; k <= 10; ++k) {
            in().TouchMoved(id, from + (to - from) * (k / 10.0f), game->host().nextFrame());
            Step();
        }
        in().TouchEnded(id, game->host().nextFrame());
        Step(2);
    }

    std::filesystem::path folder;
    std::unique_ptr<testsupport::GameHost> game;
    game::touch::TouchLayoutEditor* editor = nullptr;
};

// A finger drags the handbrake up; a pinch makes it bigger; the corner handle with the mouse,
// the keys and the pad do the same; Done keeps the places: the real button stands there, and there
// it is again after a restart. Reset brings back the stock place.
TEST_F(TouchEditor, MovedAndResizedControlsKeepTheirPlacesOverARestart) {
    const Rect stockHand = Drawn(TouchControl::Handbrake);
    bool closed = false;
    editor->Open([&] { closed = true; });
    Step();
    ASSERT_NE(e().Find("TouchLayoutEditor"), nullptr);
    const Rect start = Place(TouchControl::Handbrake);
    EXPECT_NEAR(start.x, stockHand.x, 1) << "the editor starts from the controls' places";

    Drag(1, start.center(), start.center() + Vec2{-300, 120});
    const Rect moved = Place(TouchControl::Handbrake);
    EXPECT_EQ(editor->selected(), TouchControl::Handbrake);
    EXPECT_NEAR(moved.x, start.x - 300, 1);
    EXPECT_NEAR(moved.y, start.y + 120, 1);

    // A pinch: the first finger on the control, a second one moving away from it.
    const Vec2 c = moved.center();
    in().TouchBegan(1, c + Vec2{-20, 0}, game->host().nextFrame());
    Step();
    in().TouchBegan(2, c + Vec2{20, 0}, game->host().nextFrame());
    Step();
    in().TouchMoved(2, c + Vec2{50, 0}, game->host().nextFrame());
    Step();
    in().TouchEnded(1, game->host().nextFrame());
    in().TouchEnded(2, game->host().nextFrame());
    Step(2);
    const Rect pinched = Place(TouchControl::Handbrake);
    EXPECT_NEAR(pinched.width, moved.width * 70 / 40, 1);
    EXPECT_NEAR(pinched.center().x, c.x, 1) << "a pinch sizes about the middle";

    // The corner handle, dragged with the mouse, makes it narrower again.
    const Vec2 corner{pinched.xMax() - 4, pinched.yMax() - 4};
    in().MoveMouse(corner, game->host().nextFrame());
    in().PressMouse(engine::MouseButton::Left, game->host().nextFrame());
    Step();
    in().MoveMouse(corner + Vec2{-60, 0}, game->host().nextFrame());
    Step();
    in().ReleaseMouse(engine::MouseButton::Left, game->host().nextFrame());
    Step(2);
    const Rect handled = Place(TouchControl::Handbrake);
    EXPECT_NEAR(handled.width, pinched.width - 60, 1);
    EXPECT_NEAR(handled.x, pinched.x, 1) << "the opposite corner stays";

    // Tab picks the next control (the steering pad is not in this layout); the arrows move it.
    in().TapKey(engine::Key::Tab, game->host().nextFrame());
    Step();
    EXPECT_EQ(editor->selected(), TouchControl::Left);
    const Rect left = Place(TouchControl::Left);
    in().HoldKey(engine::Key::Up, game->host().nextFrame(), 30);
    Step(31);
    EXPECT_GT(Place(TouchControl::Left).y, left.y + 50);

    // The pad: the right shoulder picks the next control, the stick moves it, the right trigger
    // makes it bigger, South is Done.
    in().SetGamepadPresentNow(true);
    Step();
    in().TapPadButton(engine::PadButton::RightShoulder, game->host().nextFrame());
    Step();
    EXPECT_EQ(editor->selected(), TouchControl::Right);
    const Rect right = Place(TouchControl::Right);
    in().SetLeftStickNow({0, 1});
    Step(20);
    in().SetLeftStickNow({0, 0});
    in().SetTriggersNow(0, 1);
    Step(15);
    in().SetTriggersNow(0, 0);
    Step();
    EXPECT_GT(Place(TouchControl::Right).y, right.y + 40);
    EXPECT_GT(Place(TouchControl::Right).width, right.width + 4);
    in().TapPadButton(engine::PadButton::South, game->host().nextFrame());
    Step(2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(e().prefs().GetString("TouchLayout0-18").empty());
    // The dashboard shows the controls again once the menus are closed; they stand where placed.
    const Rect drawn = Drawn(TouchControl::Handbrake);
    EXPECT_NEAR(drawn.x, handled.x, 1.5f);
    EXPECT_NEAR(drawn.width, handled.width, 1.5f);

    Start();
    const Rect again = Drawn(TouchControl::Handbrake);
    EXPECT_NEAR(again.x, handled.x, 1.5f) << "kept over a restart";
    EXPECT_NEAR(again.y, handled.y, 1.5f);

    editor->Open({});
    Step();
    in().TapKey(engine::Key::R, game->host().nextFrame());
    Step();
    EXPECT_NEAR(Place(TouchControl::Handbrake).x, stockHand.x, 1);
    editor->Done();
    Step(2);
    EXPECT_NEAR(Drawn(TouchControl::Handbrake).x, stockHand.x, 1);
    EXPECT_EQ(e().prefs().GetString("TouchLayout0-18"), "") << "back to the stock places";
}

}  // namespace
