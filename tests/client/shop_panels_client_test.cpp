#include <gtest/gtest.h>

#include <string>

#include "../shops/shop_scene.h"
#include "offscreen_city.h"
#include "platform/engine/log.h"
#include "platform/graphics/texture.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/text.h"
#include "platform/vehicle/dashboard.h"

namespace {

// Pixels of the widget's on-screen rectangle for which `match` holds.
template <typename Match>
int PixelsWhere(const engine::Texture& frame, const engine::GameObject& widget, Match match) {
    const engine::Rect r = widget.GetComponent<engine::RectTransform>()->ScreenRect(
        {static_cast<float>(frame.width()), static_cast<float>(frame.height())});
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
            n += match(frame.GetPixel(x, y));
        }
    return n;
}

// Pixels of the widget's rectangle close to a colour.
int PixelsNear(const engine::Texture& frame, const engine::GameObject& widget, engine::Color c) {
    return PixelsWhere(frame, widget, [c](engine::Color p) {
        return std::fabs(p.r - c.r) < 0.12f && std::fabs(p.g - c.g) < 0.12f &&
               std::fabs(p.b - c.b) < 0.12f;
    });
}

// Pixels of the widget's rectangle that are a dark red (whatever shows through the panel).
int DarkRedPixels(const engine::Texture& frame, const engine::GameObject& widget) {
    return PixelsWhere(frame, widget, [](engine::Color p) {
        return p.r < 0.5f && p.r > p.g + 0.06f && p.r > p.b + 0.04f;
    });
}

// The dealer's and the garage's panels through the real renderer: the car's name in gold, the
// Select button in green, the garage's Buy and too-poor buttons. The pictures are kept in the
// test folder for a person to look at.
TEST(ShopPanelsClient, DealerAndGaragePanelsAreDrawn) {
    auto window = clienttest::OffscreenWindow();
    if (!window) GTEST_SKIP() << clienttest::kNoOffscreenContext;
    engine::SetLogEcho(false);
    shoptest::Scene s(120);
    engine::Renderer* renderer = engine::Renderer::Install(s.engine(), *window);
    ASSERT_NE(renderer, nullptr);
    s.host.Step(30);  // the showroom camera circles the car
    const std::string dir = ::testing::TempDir();
    renderer->SaveScreenshot(dir + "sideslip-dealer-panel.png");
    auto frame = renderer->ReadPixels();
    ASSERT_TRUE(frame);
    EXPECT_GT(PixelsNear(*frame, *s.engine().Find("CarName"), {1.0f, 0.82f, 0.2f, 1}), 200)
        << "the car's name in gold";
    EXPECT_GT(PixelsNear(*frame, *s.engine().Find("SelectButton"), {0.1f, 0.6f, 0.25f, 1}), 2000)
        << "the green Select button";

    ASSERT_TRUE(s.Click("SelectButton"));
    shoptest::Place(*s.car(), {-214, 0.8f, -190}, 90, 6);
    s.host.RunFor(3.5);
    ASSERT_TRUE(s.Shows("Garage"));
    s.host.Step(2);
    renderer->SaveScreenshot(dir + "sideslip-garage-panel.png");
    frame = renderer->ReadPixels();
    ASSERT_TRUE(frame);
    EXPECT_GT(
        PixelsNear(*frame, *s.engine().Find("plus25aTorqueBuyButton"), {0.85f, 0.45f, 0.08f, 1}),
        1000)
        << "an affordable tier's orange Buy button";
    EXPECT_GT(DarkRedPixels(*frame, *s.engine().Find("plus50TorqueBuyButtonToPoor")), 1000)
        << "a dark red too-poor button";
    engine::SetLogEcho(true);
}

}  // namespace
