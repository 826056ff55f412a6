/*
 * Builds one canvas that mixes scaling, nested group alpha, selected and disabled widgets and
 * hidden objects, then compares BuildDrawList with the separate queries on the same graphics.
 * Order, colour, rectangle and matrix must agree for each item. Since both sides could agree on a
 * wrong answer, a few colours are also checked against values worked out by hand.
 */
#include "platform/ui/draw_list.h"

#include <gtest/gtest.h>

#include "ui_test_util.h"

namespace engine {
namespace {

using uitest::UiScene;

// The renderer's one-walk draw list must show exactly what the per-widget queries report.
TEST(UiDrawList, MatchesThePerWidgetQueries) {
    UiScene s;
    GameObject& panel = s.Box("Panel", {100, 100}, {800, 600});
    panel.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    panel.transform().SetLocalScale({1.5f, 1.5f, 1});

    Button& resume = s.MakeButton("Resume", {50, 50}, {200, 80}, &panel);
    // Selecting gives the button its selected tint, so the list has to include widget state and
    // not just the image's own colour.
    resume.Select();
    GameObject& label = s.Box("Text", {0, 0}, {200, 80}, &resume.gameObject());
    label.AddComponent<Text>().text = "RESUME";

    GameObject& toggleObject = s.Box("BTToggle", {300, 50}, {60, 60}, &panel);
    auto& toggle = toggleObject.AddComponent<Toggle>();
    auto& background = s.Box("Background", {0, 0}, {60, 60}, &toggleObject).AddComponent<Image>();
    toggle.targetGraphic = background;
    toggle.interactable = false;

    GameObject& popup = s.Box("Popup", {0, 0}, {100, 100}, &panel);
    auto& own = popup.AddComponent<CanvasGroup>();
    own.alpha = 0.8f;
    // Cuts the popup off from the panel's 0.5 alpha, so the icon below ends at 0.8 rather than 0.8
    // * 0.5 = 0.4.
    own.ignoreParentGroups = true;
    s.Box("Icon", {10, 10}, {20, 20}, &popup).AddComponent<RawImage>();

    GameObject& hidden = s.Box("Hidden", {0, 0}, {10, 10}, &panel);
    hidden.AddComponent<Image>();
    // Two ways of being hidden, a disabled canvas here and an inactive object below; neither image
    // may reach the list.
    hidden.AddComponent<Canvas>().SetEnabled(false);
    s.Box("Off", {0, 0}, {10, 10}, &panel).AddComponent<Image>().gameObject().SetActive(false);

    const Vec2 screen{2400, 1080};
    const auto items = BuildDrawList(s.canvas, screen);
    const auto graphics = s.canvas.GraphicsInDrawOrder();
    ASSERT_EQ(items.size(), 5u);  // panel, resume, its label, the toggle background, the icon
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(items.size(), graphics.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        EXPECT_EQ(item.graphic, graphics[i]);
        const std::string& name = item.graphic->name();
        EXPECT_EQ(item.color, item.graphic->DrawColor()) << name;
        EXPECT_EQ(item.rect, item.graphic->rectTransform()->rect(screen)) << name;
        const Mat4 m = item.graphic->rectTransform()->LocalToScreenMatrix(screen);
        for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(item.localToScreen.m[k], m.m[k]) << name;
    }
    // Spot checks that the shared answers are the right ones.
    EXPECT_FLOAT_EQ(items[1].color.r, resume.colors.selectedColor.r);
    EXPECT_FLOAT_EQ(items[1].color.a, resume.colors.selectedColor.a * 0.5f);
    EXPECT_FLOAT_EQ(items[3].color.r, toggle.colors.disabledColor.r);
    EXPECT_FLOAT_EQ(items[4].color.a, 0.8f);
}

}  // namespace
}  // namespace engine
