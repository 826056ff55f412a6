/*
 * Builds the shops' widgets in layers: each builder creates a UI object, places it by its Box and
 * adds one component, and MakeButton stacks a panel, a button and a text child. The returned
 * references let the caller wire up or restyle the parts.
 */
#include "shops/shop_widgets.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/dashboard.h"

namespace game::shop_ui {

namespace {
// With both anchors on one point, sizeDelta is the widget's full size. As the pivot is that same
// point, an anchor of {1, 1} with an offset of {-20, -20} puts the top right corner 20 units
// inside the parent's.
void Place(engine::GameObject& o, Box box) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = box.anchor;
    rt->sizeDelta = box.size;
    rt->SetAnchoredPosition(box.offset);
}
}  // namespace

engine::GameObject& MakeCanvas(engine::Engine& e, const std::string& name, int order) {
    engine::GameObject& o = engine::CreateUIObject(e, name, nullptr);
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    return o;
}

engine::GameObject& MakePanel(engine::Engine& e, engine::GameObject& parent,
                              const std::string& name, Box box, engine::Color color) {
    engine::GameObject& o = engine::CreateUIObject(e, name, &parent);
    Place(o, box);
    o.AddComponent<engine::Image>().color = color;
    return o;
}

engine::Text& MakeText(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                       Box box, const std::string& text, int fontSize, engine::TextAnchor align,
                       engine::Color color) {
    engine::GameObject& o = engine::CreateUIObject(e, name, &parent);
    Place(o, box);
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = color;
    t.bold = true;
    // Text lets the pointer through, so a click on a label reaches the button's image beneath it.
    t.raycastTarget = false;
    return t;
}

engine::Button& MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           Box box, const std::string& label, engine::Color color,
                           std::function<void()> onClick, int fontSize) {
    engine::GameObject& o = MakePanel(e, parent, name, box, color);
    auto& button = o.AddComponent<engine::Button>();
    if (onClick) button.onClick.AddListener(std::move(onClick));
    // The label box matches the button and is centred in it. The fitted font size is cut to a
    // whole number: a height of 50 gives 22.5, so 22.
    engine::Text& text = MakeText(e, o, "Text", {{0.5f, 0.5f}, box.size, {0, 0}}, label,
                                  fontSize > 0 ? fontSize : static_cast<int>(box.size.y * 0.45f));
    text.color = kWhite;
    return button;
}

void ShowFullDashboard(engine::Engine& e) {
    if (auto* dash = vehicle::Dashboard::Find(e))
        dash->SetDisplayType(vehicle::DashboardMode::Full);
}

}  // namespace game::shop_ui
