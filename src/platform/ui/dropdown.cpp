/*
 * Keeps a chosen index in step with its caption and builds the list of options anew each time it
 * opens. Show places a transparent full-canvas button and then the list under the root canvas;
 * clicking the button or an item ends in Hide, which removes both. The list_ and blocker_
 * references are the open state. Because those objects live outside the dropdown's own subtree,
 * their callbacks hold a Ref to it and check it before use.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

void Dropdown::Set(int v, bool notify) {
    if (options.empty()) {
        if (v != 0)
            LogWarning("Dropdown " + name() + " has no options; value " + std::to_string(v) +
                       " ignored");
        RefreshShownValue();
        return;
    }
    const int last = static_cast<int>(options.size()) - 1;
    // With three options, 7 becomes 2 and -1 becomes 0.
    const int clamped = std::clamp(v, 0, last);
    if (clamped != v)
        LogWarning("Dropdown " + name() + " has no option " + std::to_string(v) + ", using " +
                   std::to_string(clamped));
    // The caption is refreshed even for an unchanged value, because options is public and its
    // entries may have been edited directly.
    if (clamped == value_) {
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    // Runs last, so listeners see the new value and caption.
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    // Needed because options added to an empty list can give value_ an entry to show.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index is checked on each refresh, since options can shrink without going through Set; an
    // index out of range blanks the caption.
    const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    const DropdownOption* shown = valid ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = shown ? shown->text : std::string();
    if (Image* i = captionImage.get()) {
        i->texture = shown ? shown->image : nullptr;
        i->SetEnabled(i->texture != nullptr);
    }
}

void Dropdown::Show() {
    // The IsExpanded test keeps a second click or submit from building another list over the
    // first.
    if (IsExpanded() || !IsActive() || !IsInteractable() || options.empty()) return;
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    Canvas* root = rt ? rt->rootCanvas() : nullptr;
    if (!root) {
        LogWarning("Dropdown " + name() + " is not on a canvas; its list cannot open");
        return;
    }
    Engine& e = engine();
    const Vec2 screen = e.input().screenSize();
    const Rect own = rt->CanvasRect(screen);
    const Vec2 canvasSize = root->CanvasSizeFor(screen);
    GameObject& rootObject = root->gameObject();
    const Ref<Dropdown> self(this);

    // Both go last under the root canvas, so they cover everything else on it.
    GameObject& blocker = CreateUIObject(e, "Blocker", &rootObject);
    blocker.GetComponent<RectTransform>()->StretchToParent();
    blocker.AddComponent<Image>().color = Color::Clear();
    auto& closer = blocker.AddComponent<Button>();
    // Keeps a press on the blocker from selecting it, as EventSystem::Press skips widgets with
    // this mode.
    closer.navigation.mode = Navigation::Mode::None;
    closer.transition = SelectableTransition::None;
    closer.onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });

    const float h = itemHeight > 0 ? itemHeight : 40.0f;
    const float listHeight = h * static_cast<float>(options.size());
    // Below is preferred, and is also used when neither side has room. On a canvas 1080 high, five
    // items of 40 need 200: a dropdown spanning y 100 to 140 lacks room below (100 - 200 < 0) but
    // fits above (140 + 200 = 340), so the list opens upward.
    const bool below = own.yMin() - listHeight >= 0 || own.yMax() + listHeight > canvasSize.y;
    GameObject& list = CreateUIObject(e, "Dropdown List", &rootObject);
    auto& lrt = *list.GetComponent<RectTransform>();
    lrt.anchorMin = lrt.anchorMax = {0, 0};  // canvas units from the lower-left corner
    // The pivot is the list corner that touches the dropdown: its top left when it hangs below,
    // its bottom left when it stands above.
    lrt.pivot = below ? Vec2{0, 1} : Vec2{0, 0};
    lrt.sizeDelta = {own.width, listHeight};
    lrt.SetAnchoredPosition(below ? own.min() : Vec2{own.xMin(), own.yMax()});
    list.AddComponent<Image>().color = listColor;

    std::vector<DropdownItem*> items;
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject& item =
            CreateUIObject(e, "Item " + std::to_string(i) + ": " + options[i].text, &list);
        auto& irt = *item.GetComponent<RectTransform>();
        // Rows stretch across the list and are placed from its top edge: with h at 40, item 2 sits
        // at -80.
        irt.anchorMin = {0, 1};
        irt.anchorMax = {1, 1};
        irt.pivot = {0.5f, 1};
        irt.sizeDelta = {0, h};
        irt.SetAnchoredPosition({0, -h * static_cast<float>(i)});
        item.AddComponent<Image>();

        GameObject& check = CreateUIObject(e, "Item Checkmark", &item);
        auto& crt = *check.GetComponent<RectTransform>();
        crt.anchorMin = crt.anchorMax = {0, 0.5f};
        crt.sizeDelta = {h * 0.5f, h * 0.5f};
        crt.SetAnchoredPosition({h * 0.5f, 0});
        auto& mark = check.AddComponent<Image>();
        mark.color = checkmarkColor;
        mark.raycastTarget = false;

        GameObject& label = CreateUIObject(e, "Item Label", &item);
        auto& trt = *label.GetComponent<RectTransform>();
        trt.StretchToParent();
        // Leaves one item height on the left for the checkmark and a quarter on the right: 40 and
        // 10 units when h is 40.
        trt.SetOffsetMin({h, 0});
        trt.SetOffsetMax({-h * 0.25f, 0});
        auto& text = label.AddComponent<Text>();
        text.text = options[i].text;
        text.fontSize = itemFontSize;
        text.color = itemTextColor;
        text.alignment = TextAnchor::MiddleLeft;
        text.raycastTarget = false;

        auto& toggle = item.AddComponent<DropdownItem>();
        toggle.owner = self;
        toggle.index = index;
        // Set without notification, so marking the current option while building the list does not
        // count as a pick.
        toggle.SetIsOnWithoutNotify(index == value_);
        toggle.SetGraphic(&mark);
        // The toggle's new state is ignored, so clicking the option already chosen, which switches
        // its toggle off, still picks it and closes the list.
        toggle.onValueChanged.AddListener([self, index](bool) {
            if (Dropdown* d = self.get()) d->PickItem(index);
        });
        items.push_back(&toggle);
    }
    // The list is a column: up and down walk it, nothing leads out of it.
    for (size_t i = 0; i < items.size(); ++i) {
        Navigation& nav = items[i]->navigation;
        nav.mode = Navigation::Mode::Explicit;
        if (i > 0) nav.selectOnUp = items[i - 1];
        if (i + 1 < items.size()) nav.selectOnDown = items[i + 1];
    }
    list_ = &list;
    blocker_ = &blocker;
    if (EventSystem* es = EventSystem::Of(e))
        if (value_ >= 0 && value_ < static_cast<int>(items.size()))
            es->SetSelectedGameObject(&items[static_cast<size_t>(value_)]->gameObject());
}

void Dropdown::Hide() {
    // Hide also runs with nothing open, on cancel or when the dropdown goes dormant, and must not
    // grab the selection then.
    const bool wasOpen = list_ || blocker_;
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->get()) {
            // Canvas walks skip inactive objects, so this takes the part off screen and out of hit
            // tests at once, whenever Destroy takes effect.
            o->SetActive(false);
            engine().Destroy(o);
        }
        part->reset();
    }
    if (wasOpen && IsActive()) Select();
}

void Dropdown::PickItem(int index) {
    // Listeners of onValueChanged run while the list is still open.
    SetValue(index);
    Hide();
}

void Dropdown::OnBecameDormant() {
    Selectable::OnBecameDormant();
    // The list hangs under the root canvas, so it would stay on screen if only the dropdown were
    // hidden.
    Hide();
}

}  // namespace engine
