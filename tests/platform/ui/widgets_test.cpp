/*
 * Exercises the UI widgets inside a UiScene: toggle, dropdown, button, slider, canvas group,
 * selectable tints and the mesh of a filled image. Tests with handlers collect the calls and
 * compare them with the exact sequence expected, so a missing or repeated notification fails just
 * as a wrong value does. Input comes from direct calls or through the scene's event system, which
 * passes submit and navigation to the selected object and pointer events to the one that was hit.
 * MeshArea and MeshCovers serve the image test, which runs a table of FillCase entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui_test_util.h"

namespace engine {
namespace {

using uitest::UiScene;

TEST(UiToggle, CodeFiresTheHandlerOnlyOnAChange) {
    UiScene s;
    GameObject& box = s.Box("TrafficToggle", {0, 0}, {50, 50});
    auto& toggle = box.AddComponent<Toggle>();
    auto& check = s.Box("Checkmark", {0, 0}, {50, 50}, &box).AddComponent<Image>();
    toggle.SetGraphic(&check);
    std::vector<bool> calls;
    toggle.onValueChanged.AddListener([&](bool on) { calls.push_back(on); });

    EXPECT_FALSE(check.enabled());  // off: no check mark
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    EXPECT_TRUE(check.enabled());

    // Changes the state and the check mark but not the call list. The next SetIsOn(true) is
    // therefore a real change and adds a second true.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    toggle.SetIsOn(true);
    EXPECT_EQ(calls, (std::vector<bool>{true, true}));

    // A click flips it only while it is interactable.
    toggle.interactable = false;
    toggle.OnPointerClick();
    EXPECT_TRUE(toggle.isOn());
    toggle.interactable = true;
    toggle.OnPointerClick();
    EXPECT_EQ(calls, (std::vector<bool>{true, true, false}));
}

TEST(UiDropdown, ValueChangesNotifyAndMoveTheCaption) {
    UiScene s;
    GameObject& box = s.Box("Quality", {100, 500}, {300, 60});
    auto& caption = s.Box("Label", {0, 0}, {300, 60}, &box).AddComponent<Text>();
    auto& dd = box.AddComponent<Dropdown>();
    dd.captionText = caption;
    dd.AddOptions({"Very Low", "Low", "Medium"});
    EXPECT_EQ(caption.text, "Very Low");
    std::vector<int> calls;
    dd.onValueChanged.AddListener([&](int v) { calls.push_back(v); });

    dd.SetValue(2);
    dd.SetValue(2);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_EQ(caption.text, "Medium");

    LogCapture log;
    dd.SetValue(7);  // no such option: the last one, which is already chosen
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(log.CountContaining("has no option 7"), 1);

    dd.SetValueWithoutNotify(0);
    EXPECT_EQ(caption.text, "Very Low");
    EXPECT_EQ(calls.size(), 1u);

    dd.ClearOptions();
    EXPECT_EQ(dd.value(), 0);
    EXPECT_EQ(caption.text, "");
}

TEST(UiDropdown, GamepadOpensTheListAndPicksAnOption) {
    UiScene s;
    GameObject& box = s.Box("Quality", {100, 500}, {300, 60});
    auto& dd = box.AddComponent<Dropdown>();
    dd.AddOptions({"Low", "Medium", "High"});
    dd.SetValueWithoutNotify(1);
    std::vector<int> calls;
    dd.onValueChanged.AddListener([&](int v) { calls.push_back(v); });
    // Submit and Navigate act on the selected object, so the dropdown has to be selected first.
    s.events.SetSelectedGameObject(&box);

    ASSERT_TRUE(s.events.Submit());
    ASSERT_TRUE(dd.IsExpanded());
    GameObject* list = dd.listObject();
    ASSERT_EQ(list->children().size(), 3u);
    // The list hangs below the dropdown, its chosen entry selected.
    const Rect listRect = list->GetComponent<RectTransform>()->ScreenRect();
    // Three entries of 40 units make 120, and the list's top edge meets the dropdown's lower edge
    // at y = 500, so it starts at 380.
    EXPECT_EQ(listRect, (Rect{100, 500 - 120, 300, 120}));
    EXPECT_EQ(s.events.currentSelectedGameObject(), list->children()[1]);
    EXPECT_EQ(s.events.currentSelectedGameObject()->name, "Item 1: Medium");

    // Moves from entry 1 to entry 2, the last. Submit then picks 2, closes the list and hands the
    // selection back to the dropdown.
    EXPECT_TRUE(s.events.Navigate(MoveDirection::Down));
    EXPECT_FALSE(s.events.Navigate(MoveDirection::Down));  // the list does not lead out
    ASSERT_TRUE(s.events.Submit());
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(s.events.currentSelectedGameObject(), &box);
    // IsExpanded is already false, but the child count is checked only after a frame has run. The
    // one child left is the dropdown itself.
    s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.canvasObject.children().size(), 1u);  // the list and its blocker are gone

    // Clicking beside the open list closes it and changes nothing.
    EXPECT_TRUE(s.events.PointerClick({200, 530}));
    ASSERT_TRUE(dd.IsExpanded());
    EXPECT_TRUE(s.events.PointerClick({1500, 900}));
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(calls.size(), 1u);
}

TEST(UiDropdown, ListOpensAboveWhenThereIsNoRoomBelow) {
    UiScene s;
    GameObject& box = s.Box("Quality", {100, 20}, {300, 60});
    auto& dd = box.AddComponent<Dropdown>();
    dd.AddOptions({"Low", "High"});
    dd.Show();
    ASSERT_TRUE(dd.IsExpanded());
    // Two entries need 80 units and only 20 are free below, so the list starts at the dropdown's
    // upper edge, 20 + 60 = 80.
    EXPECT_EQ(dd.listObject()->GetComponent<RectTransform>()->ScreenRect(),
              (Rect{100, 80, 300, 80}));
    // Hiding the dropdown's object closes its list with it.
    box.SetActive(false);
    EXPECT_FALSE(dd.IsExpanded());
    // The scene may also end while the list is open.
    box.SetActive(true);
    dd.Show();
    EXPECT_TRUE(dd.IsExpanded());
}

TEST(UiButton, InvokeRunsEveryListenerWhateverTheState) {
    UiScene s;
    Button& b = s.MakeButton("OptionsButton", {0, 0});
    std::string order;
    b.onClick.AddListener([&] { order += "a"; });
    const int second = b.onClick.AddListener([&] { order += "b"; });
    b.onClick.AddListener([&] {
        order += "c";
        b.onClick.RemoveListener(second);  // takes effect from the next click
    });
    b.interactable = false;
    // The first Invoke runs a, b and c, and c removes b by its id. The second adds only "ac";
    // there c asks to remove an id that is already gone, which changes nothing.
    b.onClick.Invoke();
    EXPECT_EQ(order, "abc");
    b.onClick.Invoke();
    EXPECT_EQ(order, "abcac");

    // Submit and clicks respect the state that Invoke ignores.
    s.events.SetSelectedGameObject(&b.gameObject());
    EXPECT_FALSE(s.events.Submit());
    b.interactable = true;
    EXPECT_TRUE(s.events.Submit());
    EXPECT_EQ(order, "abcacac");
    b.onClick.RemoveAllListeners();
    b.onClick.Invoke();
    EXPECT_EQ(order, "abcacac");
}

TEST(UiSlider, RangeWholeNumbersAndFill) {
    UiScene s;
    GameObject& bar = s.Box("HeatBar", {0, 0}, {400, 20});
    auto& slider = bar.AddComponent<Slider>();
    GameObject& fill = CreateUIObject(s.engine, "Fill", &bar);
    fill.GetComponent<RectTransform>()->StretchToParent();
    slider.SetFillRect(fill.GetComponent<RectTransform>());
    std::vector<float> calls;
    slider.onValueChanged.AddListener([&](float v) { calls.push_back(v); });

    slider.SetMaxValue(300);
    EXPECT_TRUE(calls.empty());  // 0 is still in range
    // The fill takes the value's share of the track: 75 / 300 of 400 units is 100.
    slider.SetValue(75);
    EXPECT_EQ(fill.GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 100, 20}));
    slider.SetValue(500);
    EXPECT_EQ(slider.value(), 300);
    slider.SetMaxValue(200);  // shrinking the range pulls the value in, with notice
    EXPECT_EQ(calls, (std::vector<float>{75, 300, 200}));
    slider.SetWholeNumbers(true);
    slider.SetValue(10.6f);
    EXPECT_EQ(slider.value(), 11);

    LogCapture log;
    // NaN compares false with any bound, so a clamp by comparison would not catch it. The slider
    // keeps 11 and logs one warning.
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(slider.value(), 11);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);

    // Automatic navigation along a horizontal slider steps its value.
    s.events.SetSelectedGameObject(&bar);
    EXPECT_TRUE(s.events.Navigate(MoveDirection::Right));
    EXPECT_EQ(slider.value(), 12);
    // Dragging sets the value from the pointer's place along the track.
    s.events.PointerDown(7, {300, 10});
    EXPECT_EQ(slider.value(), 150);
    s.events.PointerMove(7, {1000, 10});
    EXPECT_EQ(slider.value(), 200);
    s.events.PointerUp(7, {1000, 10});
}

TEST(UiCanvasGroup, AlphaMultipliesAndLocksTheSubtree) {
    UiScene s;
    GameObject& panel = s.Box("Panel", {0, 0}, {500, 500});
    auto& outer = panel.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    GameObject& inner = s.Box("Inner", {0, 0}, {200, 200}, &panel);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Button& b = s.MakeButton("Resume", {0, 0}, {100, 50}, &inner);
    auto& img = *b.gameObject().GetComponent<Image>();
    img.color = {1, 0, 0, 0.8f};

    // Nested groups multiply to 0.5 * 0.5 = 0.25, and the image's own alpha of 0.8 brings the
    // drawn alpha to 0.2.
    EXPECT_FLOAT_EQ(img.GroupAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(img.DrawColor().a, 0.8f * 0.25f);
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Normal);

    outer.interactable = false;
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Disabled);
    // The image's own red is 1, so the drawn red equals that of the disabled tint.
    EXPECT_FLOAT_EQ(img.DrawColor().r, b.colors.disabledColor.r);

    // A group that ignores its parents shields the subtree from them.
    inner.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(b.IsInteractable());
    // Only the inner group's 0.5 is left; the outer alpha drops out along with its lock.
    EXPECT_FLOAT_EQ(img.GroupAlpha(), 0.5f);
}

TEST(UiSelectable, SelectedAndPressedStatesTintTheTarget) {
    UiScene s;
    Button& b = s.MakeButton("Start", {0, 0});
    b.colors.selectedColor = {0, 0, 1, 1};
    b.colors.pressedColor = {0, 1, 0, 1};
    auto& img = *b.gameObject().GetComponent<Image>();
    b.Select();
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Selected);
    EXPECT_EQ(img.DrawColor(), (Color{0, 0, 1, 1}));
    // Pressed overrides Selected only while the pointer is down; the selection itself is kept
    // underneath.
    s.events.PointerDown(1, {10, 10});
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Pressed);
    s.events.PointerUp(1, {10, 10});
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Selected);
    s.events.SetSelectedGameObject(nullptr);
    EXPECT_EQ(img.DrawColor(), Color::White());
}

// The meaning of origin depends on the method: 0 and 1 are left and right for Horizontal, bottom
// and top for Vertical, while in the Radial360 cases 0 is the bottom and 2 the top.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;            // as a fraction of the rectangle
    Vec2 inside, outside;  // fractions of the rectangle
};

// Adds up separate triangles of three vertices each. The absolute value makes winding irrelevant,
// and overlapping triangles count twice, so a mesh that overlaps itself comes out too large.
// Testing i + 2 < size, not i < size - 2, keeps the unsigned size of an empty mesh from wrapping.
float MeshArea(const std::vector<UiVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// A point is in a triangle when it lies on the same side of all three edges; either sign is
// accepted, so winding does not matter. Points on an edge count as covered, so the table's outside
// points must lie clear of the border.
bool MeshCovers(const std::vector<UiVertex>& v, Vec2 pt) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        auto side = [&](Vec2 a, Vec2 b) {
            return (b.x - a.x) * (pt.y - a.y) - (b.y - a.y) * (pt.x - a.x);
        };
        const float d1 = side(p, q), d2 = side(q, r), d3 = side(r, p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

TEST(UiImage, FilledMeshCoversTheFilledPart) {
    // The radial sweep is measured on the rectangle stretched to a square. In the corner case on
    // 200x100 it therefore runs from the bottom centre to the lower-left corner, a triangle of 100
    // * 50 / 2 = 2500, which is an eighth of 20000. A true 45-degree ray would meet the bottom
    // edge at x = 50 and cover only 1250.
    const FillCase cases[] = {
        {"left to right", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {"right to left", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {"bottom up", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"top down", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        // From six o'clock, clockwise runs through the lower-left quarter first.
        {"quarter clockwise from bottom",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         0.25f,
         {0.25f, 0.25f},
         {0.75f, 0.25f}},
        {"quarter anticlockwise from bottom",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         0.25f,
         {0.75f, 0.25f},
         {0.25f, 0.25f}},
        {"eighth ends in a corner",
         FillMethod::Radial360,
         0,
         true,
         0.125f,
         0.125f,
         {0.3f, 0.1f},
         {0.1f, 0.3f}},
        {"three quarters from the top",
         FillMethod::Radial360,
         2,
         true,
         0.75f,
         0.75f,
         {0.9f, 0.1f},
         {0.1f, 0.9f}},
        {"empty", FillMethod::Radial360, 0, true, 0, 0, {2, 2}, {0.5f, 0.5f}},
    };
    UiScene s;
    auto& img = s.Box("Gauge", {0, 0}, {200, 100}).AddComponent<Image>();
    img.type = ImageType::Filled;
    const Rect r{0, 0, 200, 100};
    for (const FillCase& c : cases) {
        // One image serves all the cases, so each case writes all four settings; otherwise it
        // would inherit some from the case before.
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.SetFillAmount(c.amount);
        const auto mesh = img.BuildMesh(r);
        EXPECT_NEAR(MeshArea(mesh), c.area * r.width * r.height, 0.5f) << c.name;
        // At amount 0 nothing is covered, so the empty entry's inside point is not tested.
        if (c.amount > 0) {
            EXPECT_TRUE(MeshCovers(mesh, {c.inside.x * 200, c.inside.y * 100})) << c.name;
        }
        EXPECT_FALSE(MeshCovers(mesh, {c.outside.x * 200, c.outside.y * 100})) << c.name;
    }
    img.SetFillAmount(7);
    EXPECT_EQ(img.fillAmount(), 1);
}

}  // namespace
}  // namespace engine
