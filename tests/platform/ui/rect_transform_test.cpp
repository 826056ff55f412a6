/*
 * Checks how a RectTransform turns anchors, pivot, offsets and parents into rectangles in screen
 * pixels, and how screen points map back into its local space. The first test feeds a table of
 * placements through Apply and ExpectRectNear; the others build an object or two and change them
 * step by step. No UiScene is shared between tests or table entries. On a kHd screen one canvas
 * unit is one pixel, and coordinates start at the lower-left corner with y pointing up.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <optional>

#include "ui_test_util.h"

namespace engine {
namespace {

// The case table's braces follow this field order. Where the anchors coincide, size is the
// rectangle's own size; where they are apart it is added to the span between them, so negative
// values leave margins.
struct Placement {
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    float zDegrees = 0;
    Vec3 scale = Vec3::One();
};

// Without a parent the child sits directly on the canvas. canvasRect is compared only when given.
struct RectCase {
    const char* name;
    Vec2 screen;
    std::optional<Placement> parent;
    Placement child;
    Rect screenRect;
    std::optional<Rect> canvasRect;
};

void Apply(RectTransform& rt, const Placement& p) {
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.sizeDelta = p.size;
    rt.SetAnchoredPosition(p.pos);
    rt.transform().SetLocalEulerAngles({0, 0, p.zDegrees});
    rt.transform().SetLocalScale(p.scale);
}

// The tolerance absorbs float error from scales such as sqrt(1.25) and from rotations.
void ExpectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    constexpr float kTol = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.width, expected.width, kTol) << what;
    EXPECT_NEAR(actual.height, expected.height, kTol) << what;
}

constexpr Vec2 kHd{1920, 1080};
constexpr Vec2 kMid{0.5f, 0.5f};

TEST(UiRectTransform, LayoutFromAnchorsPivotAndParents) {
    // On a 2400x1080 screen the canvas scale blends the width and height ratios: sqrt(1.25).
    const float wide = 1.1180340f;
    // In the margins case the width is 1920 - 40 = 1880, centred, so x starts at 20. Under the
    // doubled parent the child's offset of 10 becomes 20 pixels, which puts its centre at 980 and
    // its left edge at 970. The rotated box turns anticlockwise about (960, 540): its width of 100
    // points up, its height of 50 points left, and the expected value is the upright rectangle
    // around it.
    const RectCase cases[] = {
        {"centred", kHd, {}, {kMid, kMid, kMid, {0, 0}, {100, 50}}, {910, 515, 100, 50}, {}},
        {"pivot at the top-left corner",
         kHd,
         {},
         {kMid, kMid, {0, 1}, {0, 0}, {100, 50}},
         {960, 490, 100, 50},
         {}},
        {"bottom-left anchor",
         kHd,
         {},
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         {10, 20, 100, 50},
         {}},
        {"top-right anchor",
         kHd,
         {},
         {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
         {1810, 1010, 100, 50},
         {}},
        {"stretched with margins",
         kHd,
         {},
         {{0, 0}, {1, 1}, kMid, {0, 0}, {-40, -20}},
         {20, 10, 1880, 1060},
         {}},
        {"bar along the bottom",
         kHd,
         {},
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}},
         {0, 0, 1920, 100},
         {}},
        {"4k screen doubles pixels, not canvas units",
         {3840, 2160},
         {},
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         {20, 40, 200, 100},
         Rect{10, 20, 100, 50}},
        {"wide screen keeps the corner",
         {2400, 1080},
         {},
         {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}},
         {2400 - 100 * wide, 1080 - 100 * wide, 100 * wide, 100 * wide},
         {}},
        {"child pinned in its parent's corner",
         kHd,
         Placement{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}},
         {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}},
         {450, 250, 50, 50},
         {}},
        {"child stretched inside a parent",
         kHd,
         Placement{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}},
         {{0, 0}, {1, 1}, kMid, {0, 0}, {-20, -20}},
         {110, 110, 380, 180},
         {}},
        {"parent scale applies about its pivot",
         kHd,
         Placement{kMid, kMid, kMid, {0, 0}, {200, 200}, 0, {2, 2, 1}},
         {kMid, kMid, kMid, {10, 0}, {10, 10}},
         {970, 530, 20, 20},
         {}},
        {"rotation turns about the pivot",
         kHd,
         {},
         {kMid, kMid, {0, 0}, {0, 0}, {100, 50}, 90},
         {910, 540, 50, 100},
         {}},
    };
    for (const RectCase& c : cases) {
        uitest::UiScene s;
        GameObject* parent = &s.canvasObject;
        if (c.parent) {
            parent = &CreateUIObject(s.engine, "Parent", parent);
            Apply(*parent->GetComponent<RectTransform>(), *c.parent);
        }
        GameObject& child = CreateUIObject(s.engine, "Child", parent);
        auto& rt = *child.GetComponent<RectTransform>();
        Apply(rt, c.child);
        ExpectRectNear(rt.ScreenRect(c.screen), c.screenRect, c.name);
        if (c.canvasRect) ExpectRectNear(rt.CanvasRect(c.screen), *c.canvasRect, c.name);
    }
}

TEST(UiRectTransform, AnchoredPositionIsTheLocalPosition) {
    uitest::UiScene s;
    GameObject& o = CreateUIObject(s.engine, "Label", &s.canvasObject);
    auto& rt = *o.GetComponent<RectTransform>();
    // The default anchors lie mid-canvas, so a local y of 500 puts the centre at 1040. The z of 3
    // shows that SetAnchoredPosition later replaces only x and y.
    o.transform().SetLocalPosition({0, 500, 3});
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{0, 500}));
    EXPECT_NEAR(rt.ScreenRect(kHd).center().y, 540 + 500, 1e-3);

    rt.SetAnchoredPosition({0, -57.14f});
    EXPECT_EQ(o.transform().localPosition(), (Vec3{0, -57.14f, 3}));
    EXPECT_NEAR(rt.ScreenRect(kHd).center().y, 540 - 57.14f, 1e-3);
}

TEST(UiRectTransform, OffsetsMoveOneCornerOnly) {
    uitest::UiScene s;
    auto& rt = *CreateUIObject(s.engine, "Panel", &s.canvasObject).GetComponent<RectTransform>();
    rt.StretchToParent();
    // The upper-right corner stays at (1920, 1080), so the width becomes 1920 - 100 = 1820.
    // SetOffsetMax then moves that corner to (1900, 1050).
    rt.SetOffsetMin({100, 50});
    EXPECT_EQ(rt.ScreenRect(kHd), (Rect{100, 50, 1820, 1030}));
    rt.SetOffsetMax({-20, -30});
    EXPECT_EQ(rt.ScreenRect(kHd), (Rect{100, 50, 1800, 1000}));
    EXPECT_EQ(rt.offsetMin(), (Vec2{100, 50}));
}

TEST(UiRectTransform, PointTestFollowsRotationAndScale) {
    uitest::UiScene s;
    auto& rt = *CreateUIObject(s.engine, "Diamond", &s.canvasObject).GetComponent<RectTransform>();
    rt.sizeDelta = {100, 100};
    // Half the diagonal of a 100-unit square is about 70.7, so a point 65 above the centre is
    // inside the tip. The point at (60, 60) is within the bounds but outside the diamond, because
    // 60 + 60 exceeds 70.7.
    rt.transform().SetLocalEulerAngles({0, 0, 45});
    const Vec2 centre{960, 540};
    EXPECT_TRUE(rt.ContainsScreenPoint(centre + Vec2{0, 65}, kHd));  // a tip of the diamond
    // The corner of the bounds lies outside the turned square.
    EXPECT_FALSE(rt.ContainsScreenPoint(centre + Vec2{60, 60}, kHd));
    // Undoing the 45-degree turn takes the upper tip back to the square's upper-right corner, (50,
    // 50) from the pivot.
    auto local = rt.ScreenPointToLocalPoint(centre + Vec2{0, 70.7107f}, kHd);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 50, 1e-3);
    EXPECT_NEAR(local->y, 50, 1e-3);

    // Scaled flat (a progress bar at 0): nothing is inside, and no point maps back.
    rt.transform().SetLocalRotation(Quat::Identity());
    rt.transform().SetLocalScale({0, 0.9f, 1});
    EXPECT_FALSE(rt.ContainsScreenPoint(centre, kHd));
    EXPECT_FALSE(rt.ScreenPointToLocalPoint(centre, kHd));
}

TEST(UiRectTransform, OffCanvasAndBadCanvasSettingsStaySafe) {
    uitest::UiScene s;
    s.canvas.referenceResolution = {0, 1080};
    LogCapture log;
    auto& rt = *CreateUIObject(s.engine, "Box", &s.canvasObject).GetComponent<RectTransform>();
    rt.sizeDelta = {100, 100};
    // The scale comes out as 2160 / 1080 = 2 in spite of the zero reference width. Asking again
    // for the same screen must not repeat the log message.
    EXPECT_EQ(rt.ScreenRect({3840, 2160}), (Rect{1820, 980, 200, 200}));
    rt.ScreenRect({3840, 2160});
    EXPECT_EQ(log.CountContaining("reference resolution"), 1);
    // A minimised window has no size; the layout collapses without dividing by zero.
    const Rect r = rt.ScreenRect({0, 0});
    // The box keeps its 100 units, so the scale here is 1 and not 0.
    EXPECT_EQ(r.width, 100);

    // Not on any canvas: laid out from its own transform, in plain units.
    GameObject& loose = CreateUIObject(s.engine, "Loose", nullptr);
    loose.GetComponent<RectTransform>()->sizeDelta = {10, 10};
    // The screen size passed in has no effect: the box is centred on its own origin, not on (960,
    // 540).
    EXPECT_EQ(loose.GetComponent<RectTransform>()->ScreenRect(kHd), (Rect{-5, -5, 10, 10}));
    EXPECT_EQ(loose.GetComponent<RectTransform>()->rootCanvas(), nullptr);
}

}  // namespace
}  // namespace engine
