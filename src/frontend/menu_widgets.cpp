/*
 * Builds the menus' widgets in code: a builder creates a UI object, places it, adds its components
 * and returns the object or component for the caller to adjust. Button, Toggle, Dropdown and
 * PercentSlider carry an Image on their own object as target graphic and share one colour set, so
 * selection looks alike on them. Their captions come from Label and their small parts mostly from
 * Panel, neither of which takes the pointer, leaving it to the control's image.
 */
#include "frontend/menu_widgets.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game::widgets {
namespace {

// Pressed is a darker orange than selected, so pressing the button that already has the focus
// still shows.
engine::ColorBlock MenuColors() {
    engine::ColorBlock c;
    c.normalColor = {0.20f, 0.22f, 0.28f, 1};
    c.highlightedColor = {0.32f, 0.35f, 0.44f, 1};
    c.pressedColor = {0.75f, 0.40f, 0.08f, 1};
    c.selectedColor = {0.95f, 0.55f, 0.10f, 1};
    c.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    return c;
}

void Place(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the plain width and height and the widget
    // does not stretch with its parent.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
}

}  // namespace

engine::GameObject& Canvas(engine::Engine& e, const char* name, int sortingOrder) {
    auto& o = engine::CreateUIObject(e, name, nullptr);
    o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

engine::GameObject& Panel(engine::Engine& e, engine::GameObject& parent, std::string name,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color) {
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    Place(o, anchor, position, size);
    // A fully clear colour adds no Image at all, so a caller that fetches the panel's image, as
    // Toggle does for its tick, must pass a visible colour.
    if (color.a > 0) {
        auto& image = o.AddComponent<engine::Image>();
        image.color = color;
        image.raycastTarget = false;
    }
    return o;
}

engine::GameObject& Screen(engine::Engine& e, engine::GameObject& parent, std::string name,
                           engine::Color color) {
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    o.GetComponent<engine::RectTransform>()->StretchToParent();
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = true;
    return o;
}

engine::Text& Label(engine::Engine& e, engine::GameObject& parent, std::string name,
                    engine::Vec2 position, engine::Vec2 size, int fontSize,
                    const std::string& text) {
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    // Positions count from the parent's centre, so {0, 0} with the parent's own size covers it, as
    // Button does for its caption.
    Place(o, {0.5f, 0.5f}, position, size);
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = kTextColor;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

engine::Button& Button(engine::Engine& e, engine::GameObject& parent, std::string name,
                       const std::string& label, engine::Vec2 position, engine::Vec2 size) {
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    Place(o, {0.5f, 0.5f}, position, size);
    auto& image = o.AddComponent<engine::Image>();
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    button.colors = MenuColors();
    // The font follows the button's height: the default 80 gives 80 * 0.42 = 33.6, cut to 33.
    Label(e, o, "Text", {0, 0}, size, static_cast<int>(size.y * 0.42f), label);
    return button;
}

engine::Toggle& Toggle(engine::Engine& e, engine::GameObject& parent, std::string name,
                       const std::string& label, engine::Vec2 position) {
    const engine::Vec2 size{620, 70};
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    Place(o, {0.5f, 0.5f}, position, size);
    auto& background = o.AddComponent<engine::Image>();
    auto& toggle = o.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &background;
    toggle.colors = MenuColors();
    // Anchored to the middle of the row's left edge, so the box keeps its distance from that edge
    // whatever the row's width.
    auto& box = Panel(e, o, "Background", {0, 0.5f}, {45, 0}, {50, 50}, {0.9f, 0.9f, 0.9f, 1});
    auto& tick = Panel(e, box, "Checkmark", {0.5f, 0.5f}, {0, 0}, {32, 32}, kTitleColor);
    toggle.SetGraphic(tick.GetComponent<engine::Image>());
    engine::Text& text = Label(e, o, "Label", {45, 0}, {480, 70}, 30, label);
    // Replaces Label's centring, so the captions of toggles stacked in a column start at the same
    // x.
    text.alignment = engine::TextAnchor::MiddleLeft;
    return toggle;
}

void OfferFirstSelection(engine::Engine& e, engine::GameObject* o) {
    // Only records the candidate: the current selection stays as it is, unlike FocusButton, which
    // moves it at once. Without an event system nothing happens.
    if (auto* es = engine::EventSystem::Of(e)) es->firstSelectedGameObject = o;
}

engine::Dropdown& Dropdown(engine::Engine& e, engine::GameObject& parent, std::string name,
                           const std::vector<std::string>& options, engine::Vec2 position) {
    const engine::Vec2 size{620, 70};
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    Place(o, {0.5f, 0.5f}, position, size);
    auto& background = o.AddComponent<engine::Image>();
    auto& dropdown = o.AddComponent<engine::Dropdown>();
    dropdown.targetGraphic = &background;
    dropdown.colors = MenuColors();
    // The dropdown keeps a pointer to this text as its caption, so the label must live as long as
    // the dropdown; being its child, it is built with it here.
    dropdown.captionText = &Label(e, o, "Label", {0, 0}, size, 30, "");
    dropdown.itemHeight = 56;
    dropdown.itemFontSize = 28;
    dropdown.AddOptions(options);
    return dropdown;
}

engine::Slider& PercentSlider(engine::Engine& e, engine::GameObject& parent, std::string name,
                              engine::Vec2 position) {
    const engine::Vec2 size{500, 70};
    auto& o = engine::CreateUIObject(e, std::move(name), &parent);
    // The track sits 60 left of the asked position to make room for the value text. With centred
    // pivots the track spans -310 to 190 and the text 195 to 305, so the row is about as wide as
    // the 620 of a toggle or dropdown.
    Place(o, {0.5f, 0.5f}, {position.x - 60, position.y}, size);
    auto& track = o.AddComponent<engine::Image>();
    auto& slider = o.AddComponent<engine::Slider>();
    slider.targetGraphic = &track;
    slider.colors = MenuColors();
    auto& fill = engine::CreateUIObject(e, "Fill", &o);
    auto* fillRect = fill.GetComponent<engine::RectTransform>();
    // Sized by anchors alone, with no size of its own: the fill takes the middle 40% of the
    // track's height, 28 of its 70 units.
    fillRect->anchorMin = {0, 0.3f};
    fillRect->anchorMax = {1, 0.7f};
    fillRect->sizeDelta = {0, 0};
    fill.AddComponent<engine::Image>().color = kTitleColor;
    auto& handle = Panel(e, o, "Handle", {0, 0.5f}, {0, 0}, {24, 60}, {1, 1, 1, 1});
    engine::Text& value = Label(e, o, "Value", {size.x / 2 + 60, 0}, {110, 70}, 28, "");
    slider.SetFillRect(fillRect);
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    slider.SetMaxValue(100);
    slider.SetWholeNumbers(true);
    engine::Ref<engine::Text> valueRef = value;
    // The text stays empty until the slider first reports a value; 80 then shows as "80%". The
    // listener goes through a checked Ref, not the local reference, because it outlives this call.
    slider.onValueChanged.AddListener([valueRef](float v) {
        if (valueRef) valueRef->text = std::to_string(static_cast<int>(v)) + "%";
    });
    return slider;
}

}  // namespace game::widgets
