/*
 * Draws canvas widgets and world text into the offscreen frame and measures them by counting
 * pixels that differ from the background, or by sampling a few points. Widgets are sized in canvas
 * units, and RectTransform::ScreenRect turns them into the pixel rectangle to look at. Tests that
 * count ink use a black background and check both sides: ink where it belongs, and none where it
 * does not or before the change that brings it. The font size test needs no window, as it only
 * calls a static function.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/render/font.h"
#include "platform/ui/ui.h"
#include "render_test_scene.h"

namespace rendertest {
namespace {

using engine::Color;

// Plain pointers into the engine's scene: they own nothing and are valid only while the engine
// keeps the canvas.
struct CanvasScene {
    engine::GameObject* canvas;
    engine::Canvas* canvasComponent;
};

CanvasScene MakeCanvas(engine::Engine& e) {
    auto& go = engine::CreateUIObject(e, "Canvas", nullptr);
    auto& canvas = go.AddComponent<engine::Canvas>();
    return {&go, &canvas};
}

// Counts pixels in a screen rectangle that differ from the background.
int Inked(const engine::Texture& t, engine::Rect r, Color background) {
    // The edges are cut to whole pixels and the upper ones are left out. Nothing is clipped to the
    // texture here, so the rectangle has to lie inside the frame.
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            // The differences of the three channels are added up: a 0.2 grey on black gives 0.6
            // and counts, while a faint 0.05 edge gives 0.15 and does not.
            Color c = t.GetPixel(x, y);
            if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) +
                    std::fabs(c.b - background.b) >
                0.3f)
                ++n;
        }
    return n;
}

TEST_F(OffscreenRender, TextDrawsInkInsideItsRectOnly) {
    auto& cam = AddCamera();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    CanvasScene s = MakeCanvas(*engine_);
    auto& label = engine::CreateUIObject(*engine_, "Label", s.canvas);
    auto* rt = label.GetComponent<engine::RectTransform>();
    rt->sizeDelta = {900, 200};
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Drift 12,345";
    text.fontSize = 120;
    text.alignment = engine::TextAnchor::MiddleCenter;
    auto frame = Frame();
    const engine::Vec2 screen{320, 180};
    // The size above is in canvas units, so it must be converted for a 320 by 180 screen before it
    // can be compared with pixels. The strip checked next is the full width below this rectangle,
    // with a pixel to spare.
    engine::Rect r = rt->ScreenRect(screen);
    EXPECT_GT(Inked(*frame, r, {0, 0, 0, 1}), 200);
    // Nothing outside the label's rectangle.
    EXPECT_EQ(Inked(*frame, {0, 0, 320, r.yMin() - 1}, {0, 0, 0, 1}), 0);
    // Fading its group hides it.
    label.AddComponent<engine::CanvasGroup>().alpha = 0;
    EXPECT_EQ(Inked(*Frame(), r, {0, 0, 0, 1}), 0);
}

TEST_F(OffscreenRender, FilledImageShowsOnlyItsFilledPart) {
    AddCamera().clearFlags = engine::CameraClearFlags::SolidColor;
    CanvasScene s = MakeCanvas(*engine_);
    auto& bar = engine::CreateUIObject(*engine_, "Bar", s.canvas);
    auto* rt = bar.GetComponent<engine::RectTransform>();
    rt->sizeDelta = {1600, 400};
    auto& img = bar.AddComponent<engine::Image>();
    img.color = {1, 1, 1, 1};
    img.type = engine::ImageType::Filled;
    img.fillMethod = engine::FillMethod::Horizontal;
    // A quarter filled from one side: the sample at 10% of the width must be white, and those at
    // 50% and 90% must not.
    img.SetFillAmount(0.25f);
    auto frame = Frame();
    engine::Rect r = rt->ScreenRect({320, 180});
    // Takes a fraction of the bar's width, at half its height, so the samples stay right if the
    // bar is resized.
    auto white = [&](float fx) {
        Color c =
            frame->GetPixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.center().y));
        return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    };
    EXPECT_TRUE(white(0.1f));
    EXPECT_FALSE(white(0.5f));
    EXPECT_FALSE(white(0.9f));
}

TEST_F(OffscreenRender, SelectedButtonGetsAVisibleFrame) {
    auto& cam = AddCamera();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    CanvasScene s = MakeCanvas(*engine_);
    engine_->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    auto& go = engine::CreateUIObject(*engine_, "Play", s.canvas);
    go.GetComponent<engine::RectTransform>()->sizeDelta = {600, 200};
    go.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.2f, 1};
    auto& button = go.AddComponent<engine::Button>();
    engine::Rect r = go.GetComponent<engine::RectTransform>()->ScreenRect({320, 180});
    engine::Rect ring{r.x - 2, r.y - 2, r.width + 4, 2};  // just below the button
    // The strip must be empty before the button is selected, or ink found afterwards would prove
    // nothing about the frame.
    EXPECT_EQ(Inked(*Frame(), ring, {0, 0, 0, 1}), 0);
    button.Select();
    // The strip is two rows high and slightly wider than the button. For a width of 100 it holds
    // 208 pixels, and more than 50 must be inked.
    EXPECT_GT(Inked(*Frame(), ring, {0, 0, 0, 1}), static_cast<int>(r.width) / 2);
}

// 3D text coming nearer asks for every size on its way; a few atlases must serve all of them
// (each one is megabytes), each close enough to the size asked that the text stays sharp.
TEST(FontSizes, TextOfChangingSizeIsServedByAFewAtlases) {
    std::set<float> sizes;
    // Steps of 0.25 are exact in a float, so the loop meets the same sizes on every machine.
    for (float px = 4; px <= 400; px += 0.25f) {
        const float s = engine::render::Font::SteadySize(px);
        sizes.insert(s);
        // Up to 128 the chosen size may be at most about 10% too small, so glyphs are hardly
        // enlarged. Beyond that only the upper bound applies: a request for 100 may get about 91
        // to 170, and tiny text may get up to 12.
        if (px <= 128) {
            EXPECT_GE(s * 1.1f, px) << px;
        }
        EXPECT_LE(s, std::max(12.0f, px * 1.7f)) << px;
    }
    EXPECT_LE(sizes.size(), 8u);
}

TEST_F(OffscreenRender, TextMeshIsDrawnInTheWorld) {
    auto& cam = AddCamera({0, 0, -5});
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& sign = engine_->CreateObject("Sign");
    auto& tm = sign.AddComponent<engine::TextMesh>();
    tm.text = "500 m";
    tm.fontSize = 40;
    tm.characterSize = 0.5f;
    tm.anchor = engine::TextAnchor::MiddleCenter;
    tm.color = {1, 1, 0, 1};
    auto frame = Frame();
    // The sign stands at the origin, straight ahead of the camera, so this rectangle around the
    // middle of the picture, x 100 to 220 and y 60 to 120, must contain the text.
    EXPECT_GT(Inked(*frame, {100, 60, 120, 60}, {0, 0, 0, 1}), 100);
}

}  // namespace
}  // namespace rendertest
