#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui_test_util.h"

namespace engine {
namespace {

using uitest::UiScene;

// A 3x3 grid of 100x50 buttons, 200 apart across and 100 apart down; "B<row><column>", row 0
// at the top, created row by row.
struct Grid : UiScene {
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
    Grid() {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const std::string name = "B" + std::to_string(r) + std::to_string(c);
                Button& b = MakeButton(name, {500.0f + 200 * c, 700.0f - 100 * r});
                b.onClick.AddListener([this, name] { ++clicks[name]; });
                buttons[name] = &b;
            }
    }
    std::string Selected() const {
        GameObject* o = events.currentSelectedGameObject();
        return o ? o->name : "";
    }
};

struct NavCase {
    const char* from;
    MoveDirection dir;
    std::vector<std::string> disabled, inactive, unnavigable;
    const char* expected;  // the selection afterwards
};

TEST(UiNavigation, PicksTheNearestUsableWidgetInTheDirection) {
    using D = MoveDirection;
    const NavCase cases[] = {
        {"B11", D::Left, {}, {}, {}, "B10"},
        {"B11", D::Right, {}, {}, {}, "B12"},
        {"B11", D::Up, {}, {}, {}, "B01"},
        {"B11", D::Down, {}, {}, {}, "B21"},
        {"B00", D::Right, {}, {}, {}, "B01"},
        {"B00", D::Left, {}, {}, {}, "B00"},  // nothing further left
        {"B22", D::Down, {}, {}, {}, "B22"},
        // The near diagonal beats the far straight line ...
        {"B10", D::Right, {"B11"}, {"B01"}, {}, "B21"},
        // ... until nothing else is usable.
        {"B10", D::Right, {"B01", "B21"}, {"B11"}, {}, "B12"},
        // Straight ahead two rows up beats the diagonal one row up.
        {"B20", D::Up, {"B10"}, {}, {}, "B00"},
        {"B11", D::Right, {}, {"B22"}, {"B12"}, "B02"},
    };
    for (const NavCase& c : cases) {
        Grid g;
        for (const auto& n : c.disabled) g.buttons[n]->interactable = false;
        for (const auto& n : c.inactive) g.buttons[n]->gameObject().SetActive(false);
        for (const auto& n : c.unnavigable) g.buttons[n]->navigation.mode = Navigation::Mode::None;
        g.events.SetSelectedGameObject(&g.buttons[c.from]->gameObject());
        const bool moved = g.events.Navigate(c.dir);
        EXPECT_EQ(g.Selected(), c.expected) << "from " << c.from;
        EXPECT_EQ(moved, std::string(c.from) != c.expected) << "from " << c.from;
    }
}

TEST(UiNavigation, AngleCountsAsWellAsDistance) {
    UiScene s;
    Button& from = s.MakeButton("From", {0, 500});  // right edge at (100, 525)
    s.MakeButton("Ahead", {130, 500});              // centre 80 straight ahead
    s.MakeButton("Aside", {140, 560}, {20, 20});    // centre 67 away, at 42 degrees
    from.Select();
    ASSERT_TRUE(s.events.Navigate(MoveDirection::Right));
    EXPECT_EQ(s.events.currentSelectedGameObject()->name, "Ahead");
}

TEST(UiNavigation, ExplicitTargetsAndModes) {
    Grid g;
    Button& b00 = *g.buttons["B00"];
    b00.navigation.mode = Navigation::Mode::Explicit;
    b00.navigation.selectOnRight = g.buttons["B22"];
    b00.navigation.selectOnDown = g.buttons["B12"];
    g.buttons["B12"]->interactable = false;
    b00.Select();
    EXPECT_FALSE(g.events.Navigate(MoveDirection::Down));  // its target is not usable
    EXPECT_FALSE(g.events.Navigate(MoveDirection::Left));  // no target given
    EXPECT_TRUE(g.events.Navigate(MoveDirection::Right));
    EXPECT_EQ(g.Selected(), "B22");

    g.buttons["B22"]->navigation.mode = Navigation::Mode::Vertical;
    EXPECT_FALSE(g.events.Navigate(MoveDirection::Left));
    EXPECT_TRUE(g.events.Navigate(MoveDirection::Up));
    EXPECT_EQ(g.Selected(), "B02");  // over the disabled B12
    // A disabled widget can still be left by navigation.
    g.events.SetSelectedGameObject(&g.buttons["B12"]->gameObject());
    EXPECT_TRUE(g.events.Navigate(MoveDirection::Down));
    EXPECT_EQ(g.Selected(), "B22");
}

TEST(UiNavigation, SubmitPressesTheSelectedWidget) {
    Grid g;
    EXPECT_FALSE(g.events.Submit());  // nothing selected
    g.events.SetSelectedGameObject(&g.buttons["B11"]->gameObject());
    EXPECT_TRUE(g.events.Submit());
    EXPECT_EQ(g.clicks, (std::map<std::string, int>{{"B11", 1}}));

    GameObject& t = g.Box("BTToggle", {100, 100}, {50, 50});
    auto& toggle = t.AddComponent<Toggle>();
    int changes = 0;
    toggle.onValueChanged.AddListener([&](bool) { ++changes; });
    g.events.SetSelectedGameObject(&t);
    EXPECT_TRUE(g.events.Submit());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(changes, 1);

    // A hidden selection keeps its place but takes no presses.
    g.events.SetSelectedGameObject(&g.buttons["B00"]->gameObject());
    g.buttons["B00"]->gameObject().SetActive(false);
    EXPECT_EQ(g.Selected(), "B00");
    EXPECT_FALSE(g.events.Submit());
    EXPECT_EQ(g.clicks.count("B00"), 0u);
}

TEST(UiNavigation, FirstSelectedStartsNavigation) {
    Grid g;
    g.events.firstSelectedGameObject = &g.buttons["B01"]->gameObject();
    g.engine.Step(1.0f / 60);  // the event system's first frame
    EXPECT_EQ(g.Selected(), "B01");
    g.events.SetSelectedGameObject(nullptr);
    EXPECT_TRUE(g.events.Navigate(MoveDirection::Down));
    EXPECT_EQ(g.Selected(), "B01");
}

}  // namespace
}  // namespace engine
