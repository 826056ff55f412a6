#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event.h"

namespace engine {

class GameObject;
class Image;
class Text;
class Texture;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Texture> image;
};

// A choice among a list of options. The chosen one is shown in captionText (and captionImage).
// Clicking or submitting it opens the list of options below it (above it when there is no room
// below), on top of its canvas, with the chosen option selected; picking an option, clicking
// beside the list or cancelling closes it again.
class Dropdown : public Selectable {
public:
    std::vector<DropdownOption> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    // The look of the list, in canvas units.
    float itemHeight = 40;
    int itemFontSize = 24;
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1};
    Color checkmarkColor{0.196f, 0.196f, 0.196f, 1};

    int value() const { return value_; }
    // Out-of-range values are clamped (with a warning). Runs onValueChanged only when the value
    // changes; the caption follows either way.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    void AddOptions(const std::vector<std::string>& texts);
    // Removes every option; the value goes back to 0 without notification.
    void ClearOptions();
    // Shows the current option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's object ("Dropdown List", its items named "Item <i>: <text>"), or null.
    GameObject* listObject() const { return list_.get(); }

    void OnSubmit() override { Show(); }
    void OnPointerClick() override { Show(); }
    void OnCancel() override { Hide(); }
    bool TakesCancel() const override { return IsExpanded(); }

protected:
    void OnBecameDormant() override;

private:
    friend class DropdownItem;
    void Set(int v, bool notify);
    void PickItem(int index);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

// One entry of an open dropdown list.
class DropdownItem : public Toggle {
public:
    Ref<Dropdown> owner;
    int index = 0;
    void OnCancel() override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
    bool TakesCancel() const override { return true; }
};

}  // namespace engine
