#include "touch/touch_content.h"

#include "frontend/menu_widgets.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::touch {
namespace w = widgets;
namespace {

engine::Image& ControlPreview(engine::Engine& e, engine::GameObject& parent,
                              vehicle::TouchControl c) {
    engine::GameObject& o =
        engine::CreateUIObject(e, std::string("Edit") + vehicle::TouchControlName(c), &parent);
    auto& image = o.AddComponent<engine::Image>();
    image.raycastTarget = false;
    engine::GameObject& label = engine::CreateUIObject(e, "Text", &o);
    label.GetComponent<engine::RectTransform>()->StretchToParent();
    auto& text = label.AddComponent<engine::Text>();
    text.text = c == vehicle::TouchControl::SteeringPad ? "STEER" : vehicle::TouchControlLabel(c);
    text.fontSize = 40;
    text.bold = true;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return image;
}

}  // namespace

TouchLayoutContent BuildTouchLayout(engine::Engine& e) {
    engine::GameObject& holder = e.CreateObject("TouchLayout");
    auto& keeper = holder.AddComponent<TouchLayoutKeeper>();
    auto& editor = holder.AddComponent<TouchLayoutEditor>();
    editor.keeper = keeper;

    // Above the menus, so the city shows paused behind the controls being placed.
    engine::GameObject& canvas = w::Canvas(e, "TouchLayoutEditor", 40);
    w::Screen(e, canvas, "TouchLayoutShade", {0, 0, 0, 0.3f});
    for (int i = 0; i < vehicle::kTouchControlCount; ++i)
        editor.controls[static_cast<std::size_t>(i)] =
            &ControlPreview(e, canvas, static_cast<vehicle::TouchControl>(i));
    engine::GameObject& handle = engine::CreateUIObject(e, "TouchLayoutHandle", &canvas);
    auto& handleImage = handle.AddComponent<engine::Image>();
    handleImage.color = {1, 1, 1, 0.9f};
    handleImage.raycastTarget = false;
    editor.handle = handle;

    // The top strip, which the controls keep clear of, holds the editor's own buttons.
    engine::GameObject& bar =
        w::Panel(e, canvas, "TouchLayoutBar", {0.5f, 1}, {0, -110}, {1500, 180}, w::kPanelColor);
    w::Label(e, bar, "TouchLayoutHint", {-200, 40}, {1000, 60}, 30,
             "Drag a control to move it. Pinch it or drag its corner to resize.");
    w::Label(e, bar, "TouchLayoutKeys", {-200, -30}, {1000, 50}, 24,
             "Keys and pad: Tab or shoulders pick, arrows or stick move, + - or triggers size.");
    auto& reset = w::Button(e, bar, "TouchLayoutReset", "Reset", {460, 40}, {260, 70});
    auto& done = w::Button(e, bar, "TouchLayoutDone", "Done", {460, -40}, {260, 70});
    for (engine::Button* b : {&reset, &done}) b->navigation.mode = engine::Navigation::Mode::None;
    engine::Ref<TouchLayoutEditor> ref(&editor);
    reset.onClick.AddListener([ref] {
        if (ref) ref->Reset();
    });
    done.onClick.AddListener([ref] {
        if (ref) ref->Done();
    });
    editor.resetButton = reset;
    editor.doneButton = done;
    editor.root = canvas;
    canvas.SetActive(false);
    return {&keeper, &editor};
}

}  // namespace game::touch
