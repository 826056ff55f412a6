#include <gtest/gtest.h>

#include <string>

#include "ui_test_util.h"

namespace engine {
namespace {

using uitest::UiScene;

// Two buttons on top of each other: Back (0..200) made first, Front (50..150) made later and so
// drawn over it.
struct Overlap : UiScene {
    Button& back = MakeButton("Back", {0, 0}, {200, 200});
    Button& front = MakeButton("Front", {50, 50}, {100, 100});
    std::string clicked;
    Overlap() {
        back.onClick.AddListener([this] { clicked += "back "; });
        front.onClick.AddListener([this] { clicked += "front "; });
    }
};

TEST(UiPointer, ClickGoesToTheTopMostWidget) {
    Overlap s;
    EXPECT_TRUE(s.events.PointerClick({100, 100}));
    EXPECT_TRUE(s.events.PointerClick({10, 10}));
    EXPECT_FALSE(s.events.PointerClick({500, 500}));
    EXPECT_EQ(s.clicked, "front back ");
    EXPECT_EQ(s.events.RaycastAll({100, 100}),
              (std::vector<GameObject*>{&s.front.gameObject(), &s.back.gameObject()}));
    // A press selects its widget only while it is held: a finished click leaves no focus.
    EXPECT_EQ(s.events.currentSelectedGameObject(), nullptr);
    s.events.PointerDown(1, {10, 10});
    EXPECT_EQ(s.events.currentSelectedGameObject(), &s.back.gameObject());
    s.events.PointerUp(1, {10, 10});
    EXPECT_EQ(s.events.currentSelectedGameObject(), nullptr);
    // Focus given by code stays when its widget is clicked; a press elsewhere drops it.
    s.events.SetSelectedGameObject(&s.back.gameObject());
    s.events.PointerClick({10, 10});
    EXPECT_EQ(s.events.currentSelectedGameObject(), &s.back.gameObject());
    s.events.PointerClick({500, 500});
    EXPECT_EQ(s.events.currentSelectedGameObject(), nullptr);
}

TEST(UiPointer, WhatLetsThePointerThrough) {
    {
        Overlap s;  // a group that does not block raycasts lets the pointer through
        s.front.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
        s.events.PointerClick({100, 100});
        EXPECT_EQ(s.clicked, "back ");
    }
    {
        Overlap s;  // so does a hidden widget
        s.front.gameObject().SetActive(false);
        s.events.PointerClick({100, 100});
        EXPECT_EQ(s.clicked, "back ");
    }
    {
        Overlap s;  // and a graphic that is not a raycast target, on a widget-less object
        GameObject& glass = s.Box("Glass", {0, 0}, {200, 200});
        glass.AddComponent<Image>().raycastTarget = false;
        s.events.PointerClick({100, 100});
        EXPECT_EQ(s.clicked, "front ");
    }
}

TEST(UiPointer, WhatStopsThePointer) {
    {
        Overlap s;  // a disabled widget on top still takes the hit
        s.front.interactable = false;
        EXPECT_FALSE(s.events.PointerClick({100, 100}));
        EXPECT_EQ(s.clicked, "");
    }
    {
        Overlap s;  // a panel's background shields the buttons below it
        s.Box("PausePanel", {0, 0}, {1920, 1080}).AddComponent<Image>();
        EXPECT_FALSE(s.events.PointerClick({100, 100}));
        EXPECT_EQ(s.clicked, "");
    }
    {
        Overlap s;  // a disabled canvas is neither drawn nor hit
        s.canvas.SetEnabled(false);
        EXPECT_FALSE(s.events.PointerClick({100, 100}));
    }
}

TEST(UiPointer, LabelsClickTheirWidget) {
    Overlap s;
    GameObject& label = s.Box("Text", {0, 0}, {100, 100}, &s.front.gameObject());
    label.AddComponent<Text>().text = "START";
    EXPECT_EQ(s.events.RaycastTop({100, 100}), &label);
    s.events.PointerClick({100, 100});
    EXPECT_EQ(s.clicked, "front ");
}

TEST(UiPointer, CanvasSortOrderBeatsCreationOrder) {
    Overlap s;
    s.canvas.sortingOrder = 10;
    GameObject& hud = CreateUIObject(s.engine, "HudCanvas", nullptr);
    hud.AddComponent<Canvas>().sortingOrder = 5;
    Button& low = s.MakeButton("HudButton", {0, 0}, {200, 200}, &hud);
    low.onClick.AddListener([&] { s.clicked += "hud "; });
    s.events.PointerClick({100, 100});
    hud.GetComponent<Canvas>()->sortingOrder = 20;
    s.events.PointerClick({100, 100});
    EXPECT_EQ(s.clicked, "front hud ");
}

TEST(UiPointer, ReleaseMustBeOverThePressedWidget) {
    Overlap s;
    s.events.PointerDown(1, {100, 100});
    EXPECT_TRUE(s.front.IsPressed());
    EXPECT_FALSE(s.events.PointerUp(1, {10, 10}));  // released over Back
    EXPECT_FALSE(s.front.IsPressed());
    // Wandering off and back before the release still clicks.
    s.events.PointerDown(2, {100, 100});
    s.events.PointerMove(2, {500, 500});
    EXPECT_TRUE(s.events.PointerUp(2, {110, 110}));
    // A release with no press is nothing.
    EXPECT_FALSE(s.events.PointerUp(3, {100, 100}));
    EXPECT_EQ(s.clicked, "front ");
}

}  // namespace
}  // namespace engine
