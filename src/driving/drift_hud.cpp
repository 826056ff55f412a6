#include "driving/drift_hud.h"

#include "driving/drift_display.h"
#include "driving/drift_manager.h"
#include "driving/number_caption.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// Anchor and pivot are the same point, so `position` is the offset between matching points of
// parent and widget: with {0.5, 1} and {0, -80} the widget's top edge lies 80 below the parent's
// top. As both anchors are equal, `size` is the full size and not a margin added to the parent's.
engine::RectTransform& Place(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 size,
                             engine::Vec2 position) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return *rt;
}

// The dark rim of the HUD's texts, in canvas units (4 pixels on a 1080-line screen).
constexpr float kOutline = 4;

engine::Text& AddText(engine::Engine& e, engine::GameObject& parent, const char* name,
                      engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 pos, int fontSize,
                      engine::Color color, engine::TextAnchor align) {
    engine::GameObject& o = engine::CreateUIObject(e, name, &parent);
    Place(o, anchor, size, pos);
    auto& t = o.AddComponent<engine::Text>();
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    t.bold = true;
    t.raycastTarget = false;
    // Every drift text stands over the sky or the road: a dark rim keeps it readable on both.
    t.outlineWidth = kOutline;
    return t;
}

// Re-anchors a text inside its panel and puts its pivot at `position`.
void PinText(engine::Text& text, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position) {
    auto* rt = text.gameObject().GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->SetAnchoredPosition(position);
}

engine::Vec2 At(engine::Vec3 place) {
    return {place.x, place.y};
}

engine::GameObject& AddPanel(engine::Engine& e, engine::GameObject& parent, const char* name,
                             engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 pos,
                             engine::Color color) {
    engine::GameObject& o = engine::CreateUIObject(e, name, &parent);
    Place(o, anchor, size, pos);
    auto& img = o.AddComponent<engine::Image>();
    img.color = color;
    img.raycastTarget = false;
    return o;
}

// Where the drift panels' tops sit, below the top of the screen.
constexpr float kDriftPanelTop = -150;

}  // namespace

DriftManager& BuildDriftHud(engine::Engine& e, engine::GameObject& canvasObject) {
    const engine::Color white{1, 1, 1, 1};
    const engine::Color gold{1.0f, 0.82f, 0.2f, 1};
    const engine::Color shade{0, 0, 0, 0.45f};
    const engine::Color caption{1, 1, 1, 0.9f};
    const engine::Vec2 topCenter{0.5f, 1.0f};

    auto& drift = canvasObject.AddComponent<DriftManager>();

    engine::GameObject& hud = engine::CreateUIObject(e, "DriftHud", &canvasObject);
    hud.GetComponent<engine::RectTransform>()->StretchToParent();

    drift.totalDriftScoreText = AddText(e, hud, "TotalDriftScore", topCenter, {700, 90}, {0, -80},
                                        64, white, engine::TextAnchor::UpperCenter);
    // Small captions say which number is which. The numbers stay where they are; the total's
    // caption sits to its left, clear of a number of eight digits and of the top buttons.
    engine::Text& totalCaption = AddText(e, hud, "TotalCaption", topCenter, {140, 40}, {-300, -96},
                                         24, caption, engine::TextAnchor::MiddleRight);
    totalCaption.text = "TOTAL";
    totalCaption.gameObject().AddComponent<NumberCaption>().number = drift.totalDriftScoreText;

    // Tucked up under the total and no taller than its two numbers need: the race beacons
    // rise from the horizon just below it, and stay in sight through a slide.
    engine::GameObject& live =
        AddPanel(e, hud, "DriftScoreMenu", topCenter, {520, 130}, {0, kDriftPanelTop}, shade);
    // The three drift texts sit at their driving places, where the timed events put them back
    // after moving them out of view.
    drift.driftScoreText = AddText(e, live, "DriftScore", {0.5f, 0.5f}, {500, 80}, {0, 18}, 60,
                                   gold, engine::TextAnchor::MiddleCenter);
    PinText(*drift.driftScoreText, {0.5f, 1.0f}, {0.5f, 0.0f}, At(DriftDisplay::kDriftScorePlace));
    drift.driftFactorText = AddText(e, live, "DriftFactor", {0.5f, 0.5f}, {300, 50}, {0, -42}, 40,
                                    white, engine::TextAnchor::MiddleCenter);
    PinText(*drift.driftFactorText, {0.5f, 0.5f}, {0.5f, 1.0f},
            At(DriftDisplay::kDriftFactorPlace));
    AddText(e, live, "DriftCaption", {0.0f, 0.0f}, {90, 28}, {14, 8}, 22, caption,
            engine::TextAnchor::LowerLeft)
        .text = "DRIFT";
    live.SetActive(false);
    drift.driftScoreMenu = live;

    engine::GameObject& last =
        AddPanel(e, hud, "CurrentScoreMenu", topCenter, {520, 90}, {0, kDriftPanelTop}, shade);
    drift.currentDriftScoreText = AddText(e, last, "CurrentDriftScore", {0.5f, 0.5f}, {500, 80},
                                          {0, 0}, 52, white, engine::TextAnchor::MiddleCenter);
    PinText(*drift.currentDriftScoreText, {0.5f, 1.0f}, {0.5f, 0.35f},
            At(DriftDisplay::kCurrentDriftPlace));
    last.SetActive(false);
    drift.CurrentScoreMenu = last;

    engine::GameObject& heat =
        AddPanel(e, hud, "HeatGauge", {0.5f, 0.0f}, {600, 28}, {0, 190}, shade);
    auto& slider = heat.AddComponent<engine::Slider>();
    slider.interactable = false;
    engine::GameObject& fill = engine::CreateUIObject(e, "Fill", &heat);
    fill.GetComponent<engine::RectTransform>()->StretchToParent();
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = {0, 1, 0, 1};
    slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
    drift.healthSlider = slider;
    drift.healthSliderImage = fillImage;
    engine::GameObject& icon =
        AddPanel(e, hud, "DamageIcon", {0.5f, 0.0f}, {48, 48}, {340, 180}, {1, 0.2f, 0.1f, 1});
    drift.damageIcon = icon;

    engine::GameObject& delay =
        AddPanel(e, hud, "DelayGauge", {0.5f, 0.0f}, {600, 16}, {0, 230}, {0.3f, 0.7f, 1, 1});
    auto* delayImage = delay.GetComponent<engine::Image>();
    delayImage->type = engine::ImageType::Filled;
    delayImage->fillMethod = engine::FillMethod::Horizontal;
    drift.delaySliderImage = *delayImage;
    return drift;
}

}  // namespace game
