/*
 * Assembles the touch layout feature on two objects: a holder carrying the keeper and the editor,
 * and a separate canvas with the previews, the handle and the button bar. The canvas starts hidden
 * while the holder stays active, so the keeper's Update runs during driving and the editor's
 * returns early until it is opened. The editor is handed references to what it draws and does the
 * placing itself. Last comes the settings button, whose callbacks swap the settings for the editor
 * and back again.
 */
#include "touch/touch_content.h"

#include "frontend/menu_widgets.h"
#include "frontend/settings_pages.h"
#include "frontend/ui_control_helper.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game::touch {
namespace w = widgets;
namespace {

// Sets neither place nor colour: the editor's Show assigns both from the places being edited.
// Raycasts are off on the image and the label because the editor reads touches and the mouse
// itself.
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

// "Edit touch layout" on the settings' Controls page. The settings step aside while the editor
// is open and come back after it, with the button selected again for the keys and the pad;
// while it is open, Escape, Start and East are the editor's.
void AddEditButton(engine::Engine& e, TouchLayoutEditor& editor) {
    auto* pages = e.FindObjectOfType<SettingsPages>(true);
    auto* helper = e.FindObjectOfType<UIControlHelper>(true);
    // Without both the pages and the helper no button is added; the keeper and the editor still
    // work for other callers.
    if (!pages || !helper) return;
    for (int i = 0; i < pages->pageCount(); ++i) {
        SettingsPage& page = pages->page(i);
        if (page.root().name != "ControlsPage") continue;
        auto& button = w::Button(e, page.root(), "EditTouchLayout", "Edit touch layout",
                                 page.NextRow(kSettingsRowHeight + 20), {560, 80});
        engine::Ref<TouchLayoutEditor> ed(&editor);
        engine::Ref<UIControlHelper> h(helper);
        engine::Ref<engine::GameObject> self(&button.gameObject());
        button.onClick.AddListener([ed, h, self] {
            // Checked before anything is hidden, so the settings do not vanish when there is no
            // editor to open.
            if (!ed || !h || !h->deepOptions) return;
            h->deepOptions->SetActive(false);
            ed->Open([ed, h, self] {
                if (!h || !h->deepOptions) return;
                h->deepOptions->SetActive(true);
                auto* es = engine::EventSystem::Of(ed->engine());
                if (!es) return;
                // Open cleared both the selected and the first selected object, so the button has
                // to be offered again here. It is selected outright only in gamepad mode.
                w::OfferFirstSelection(ed->engine(), self.get());
                if (h->gamepadMode()) es->SetSelectedGameObject(self.get());
            });
        });
        // The handler already installed is wrapped, not replaced. While the editor is open the
        // answer is true without asking it; once closed, the earlier handler decides, and an empty
        // one counts as false.
        std::function<bool()> before = std::move(helper->BackTaken);
        helper->BackTaken = [ed, before] { return (ed && ed->isOpen()) || (before && before()); };
        return;
    }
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
    // The slot index is the control's enum value, and the editor indexes its pixel places the same
    // way, so the two must stay in step.
    for (int i = 0; i < vehicle::kTouchControlCount; ++i)
        editor.controls[static_cast<std::size_t>(i)] =
            &ControlPreview(e, canvas, static_cast<vehicle::TouchControl>(i));
    engine::GameObject& handle = engine::CreateUIObject(e, "TouchLayoutHandle", &canvas);
    auto& handleImage = handle.AddComponent<engine::Image>();
    handleImage.color = {1, 1, 1, 0.9f};
    handleImage.raycastTarget = false;
    editor.handle = handle;

    // The top strip, which the controls keep clear of, holds the editor's own buttons, left of
    // the minimap in the top right corner.
    engine::GameObject& bar =
        w::Panel(e, canvas, "TouchLayoutBar", {0.5f, 1}, {-90, -110}, {1240, 180}, w::kPanelColor);
    w::Label(e, bar, "TouchLayoutHint", {-150, 40}, {900, 60}, 28,
             "Drag a control to move it. Pinch it or drag its corner to resize.");
    w::Label(e, bar, "TouchLayoutKeys", {-150, -30}, {900, 50}, 22,
             "Keys and pad: Tab or shoulders pick, arrows or stick move, + - or triggers size.");
    auto& reset = w::Button(e, bar, "TouchLayoutReset", "Reset", {460, 40}, {260, 70});
    auto& done = w::Button(e, bar, "TouchLayoutDone", "Done", {460, -40}, {260, 70});
    // Out of menu navigation, because the arrows, the stick and Tab act on the selected control
    // while the editor is open.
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
    // Hidden only after the editor holds its references; Open and Done switch this canvas through
    // root.
    canvas.SetActive(false);
    AddEditButton(e, editor);
    return {&keeper, &editor};
}

}  // namespace game::touch
