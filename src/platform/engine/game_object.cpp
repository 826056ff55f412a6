/*
 * Hands new components to their object and carries activity changes down the child tree, telling
 * the engine about each attachment and each change of effective activity.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, unsigned entryPoints) {
    Component& c = *component;
    c.gameObject_ = this;
    c.entryPoints_ = entryPoints;
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchyActivity(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // The flag is already set here, but the children are refreshed only afterwards, so a
        // parent is reported before its children.
        engine_->OnHierarchyActivityChanged(*this, now);
    }
    for (GameObject* child : children_) child->RefreshHierarchyActivity(activeInHierarchy_);
}

}  // namespace engine
