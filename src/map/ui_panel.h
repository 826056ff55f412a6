#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class CanvasGroup;
}

namespace Zembla {

// A panel that fades in and out through its group opacity, and switches its object off once it
// has faded out. The full map and the minimap are built on it.
class UIPanel : public engine::Component {
public:
    float display_speed = 4.0f;  // opacity change per second while fading
    std::function<void()> onShow, onHide;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void Toggle(bool instant);
    virtual void Show(bool instant);
    virtual void Hide(bool instant);
    virtual void AfterHide();

    void SetVisible(bool visi);
    bool IsVisible() const { return visible_; }
    bool IsFullyVisible() const;
    float GetAlpha() const;

protected:
    // The hooks the panels extend; the entry points above call them.
    virtual void OnPanelAwake() {}
    virtual void OnPanelStart() {}
    virtual void OnPanelUpdate() {}

    engine::Ref<engine::CanvasGroup> canvas_group;
    bool visible_ = false;
};

}  // namespace Zembla
