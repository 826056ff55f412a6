/*
 * Checks the rules that place touch controls on a screen, and the text form those places are saved
 * in. The rules tests start from the stock places turned into pixels, hand Move or Resize a wanted
 * rectangle for one control, and compare the rectangle that comes back with the screen and the
 * other controls. The store test needs no rules object: it encodes and decodes places and compares
 * the keys they are kept under.
 */
#include "touch/touch_layout_rules.h"

#include <gtest/gtest.h>

#include "touch/touch_layout_store.h"

namespace {

using engine::Rect;
using game::touch::TouchLayoutRules;
using vehicle::TouchControl;

constexpr engine::Vec2 kScreen{1280, 720};

vehicle::TouchPlaces StockPixels(const TouchLayoutRules& rules) {
    // Stock places come in the stored form, as shares of the screen, while Move, Resize and Clear
    // are given pixels here, so they are converted first.
    return rules.ToPixels(vehicle::StockTouchPlaces(kScreen, 720.0f / 1080.0f));
}

// The comparisons are strict, so two controls that merely share an edge do not overlap; a control
// stopped flush beside another passes.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Wherever the player drags a control, it ends inside the screen, under the top strip and clear
// of every other control the layout shows; dragged onto another one it stops beside it.
TEST(TouchLayoutRules, ADraggedControlStaysOnTheScreenAndApartFromTheOthers) {
    TouchLayoutRules rules{kScreen};
    const vehicle::TouchPlaces pixels = StockPixels(rules);
    const Rect gas = pixels[static_cast<int>(TouchControl::Gas)];
    const Rect brake = pixels[static_cast<int>(TouchControl::Brake)];
    const struct {
        const char* what;
        Rect wanted;
    } drags[] = {
        {"off the left edge", {-400, 100, gas.width, gas.height}},
        {"off the bottom", {600, -300, gas.width, gas.height}},
        {"into the top strip", {600, 700, gas.width, gas.height}},
        {"onto the brake", {brake.x + 10, brake.y + 10, gas.width, gas.height}},
        {"a long way out", {1e9f, -1e9f, gas.width, gas.height}},
    };
    for (const auto& d : drags) {
        const Rect got = rules.Move(pixels, TouchControl::Gas, d.wanted);
        EXPECT_GE(got.x, 0) << d.what;
        EXPECT_GE(got.y, 0) << d.what;
        EXPECT_LE(got.xMax(), kScreen.x + 0.01f) << d.what;
        // Y grows upwards, so the strip is the top fifth: on 720 pixels a control's upper edge may
        // reach 576.
        EXPECT_LE(got.yMax(), kScreen.y * 0.8f + 0.01f) << d.what;
        // Exact on purpose: near 1e9 floats lie 64 apart, so a width worked out again from the
        // far-off edges would come back changed.
        EXPECT_EQ(got.width, gas.width) << d.what << ": a drag keeps the size";
        EXPECT_TRUE(rules.Clear(pixels, TouchControl::Gas, got)) << d.what;
        for (int i = 0; i < vehicle::kTouchControlCount; ++i) {
            const auto other = static_cast<TouchControl>(i);
            // The dragged control is skipped because `pixels` still holds its old place, and
            // hidden controls because they block nothing.
            if (other == TouchControl::Gas || !vehicle::LayoutShows(rules.layout, other)) continue;
            EXPECT_FALSE(Overlap(got, pixels[static_cast<std::size_t>(i)])) << d.what;
        }
    }
    // Onto the brake it ends right beside it, not somewhere far off.
    const Rect beside = rules.Move(pixels, TouchControl::Gas, drags[3].wanted);
    EXPECT_LT(std::hypot(beside.x - drags[3].wanted.x, beside.y - drags[3].wanted.y), gas.width);
}

TEST(TouchLayoutRules, SizesStayBetweenAThumbAndAThirdOfTheScreen) {
    TouchLayoutRules rules{kScreen};
    const vehicle::TouchPlaces pixels = StockPixels(rules);
    const Rect hand = pixels[static_cast<int>(TouchControl::Handbrake)];
    const engine::Vec2 c = hand.center();
    const Rect tiny = rules.Resize(pixels, TouchControl::Handbrake, {c.x - 2, c.y - 2, 4, 4});
    EXPECT_NEAR(tiny.height, kScreen.y * rules.minSideShare, 0.5f);
    EXPECT_NEAR(tiny.center().x, c.x, 0.5f) << "about its centre";
    // Grown over the others it is refused: the control keeps its size.
    const Rect huge =
        rules.Resize(pixels, TouchControl::Handbrake, {c.x - 750, c.y - 750, 1500, 1500});
    // A 1500 pixel square is larger than the 1280 by 720 screen, and the refusal hands back the
    // old rectangle itself, hence the exact comparison.
    EXPECT_EQ(huge, hand);
    // The steering pad is not in the buttons' layout: the left button may be dragged over it.
    const Rect left = pixels[static_cast<int>(TouchControl::Left)];
    const Rect moved =
        rules.Move(pixels, TouchControl::Left, {left.x - 5, left.y + 5, left.width, left.height});
    EXPECT_NEAR(moved.x, left.x - 5, 1e-3f);
    EXPECT_NEAR(moved.y, left.y + 5, 1e-3f);
}

TEST(TouchLayoutStore, PlacesReadBackPerLayoutAndScreenShape) {
    const vehicle::TouchPlaces stock = vehicle::StockTouchPlaces(kScreen, 0.66f);
    auto back = game::touch::DecodeTouchPlaces(game::touch::EncodeTouchPlaces(stock));
    ASSERT_TRUE(back);
    for (int i = 0; i < vehicle::kTouchControlCount; ++i)
        EXPECT_NEAR((*back)[i].x, stock[i].x, 1e-4f);
    // The key joins the layout's number and the width over height in tenths, rounded: 1280/720 is
    // 1.78, giving 18, and 2048/1536 is 1.33, giving 13.
    EXPECT_EQ(game::touch::TouchLayoutKey(vehicle::MobileLayout::TouchButtons, {1280, 720}),
              "TouchLayout0-18");
    EXPECT_EQ(game::touch::TouchLayoutKey(vehicle::MobileLayout::Joystick, {2048, 1536}),
              "TouchLayout3-13");
    // 2400/1080 is 2.22 against 1.78, so the shapes differ in tenths.
    EXPECT_NE(game::touch::TouchLayoutKey(vehicle::MobileLayout::TouchButtons, {2400, 1080}),
              game::touch::TouchLayoutKey(vehicle::MobileLayout::TouchButtons, {1920, 1080}))
        << "a long phone keeps its own places";
    // Decoding is all or nothing. These fail for a missing number, missing controls, a right edge
    // at 0.9 + 0.5 = 1.4, past the screen, and a nan.
    for (const char* bad : {"", "Left=0.1,0.1,0.1", "Left=0.1,0.1,0.1,0.1", "garbage",
                            "Left=0.9,0.1,0.5,0.1;Right=0,0,0.1,0.1;Gas=0,0,0.1,0.1;"
                            "Brake=0,0,0.1,0.1;Handbrake=0,0,0.1,0.1;SteeringPad=0,0,0.1,0.1",
                            "Left=nan,0,0.1,0.1;Right=0,0,0.1,0.1;Gas=0,0,0.1,0.1;"
                            "Brake=0,0,0.1,0.1;Handbrake=0,0,0.1,0.1;SteeringPad=0,0,0.1,0.1"})
        EXPECT_FALSE(game::touch::DecodeTouchPlaces(bad)) << bad;
}

}  // namespace
