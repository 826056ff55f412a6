/*
 * Holds a scene node that owns its components but only points to its parent and children.
 * AddComponent builds a component and passes it to Attach, which stores it and informs the engine;
 * the lookups then find components by dynamic type and skip destroyed ones. The node's own flag
 * and its parent's effective state combine into activeInHierarchy, which the downward searches use
 * to leave out whole branches.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace engine {

class Engine;

// A node of the scene: a name, a tag, a layer, an active flag, a transform, children and
// components. Created and owned by the engine (Engine::CreateObject).
class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // T's constructor runs before Attach sets gameObject_, so it can't look up sibling
        // components yet.
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), EntryPointsOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        // Matches T and anything derived from it; with several matches the one attached first
        // wins.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // Searches this object and then its children, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, as nothing below it is active
        // either.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts with this object itself and ignores activity, so a component on an inactive
        // ancestor is found too.
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* parentObject() const { return parent_; }
    bool persistent() const { return persistent_; }
    // Not yet part of the running scene (being built by an asynchronous load).
    bool dormant() const { return dormant_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    // transform_ is built before engine_ is set, so the Transform constructor may keep the
    // reference but can't reach the engine through it.
    explicit GameObject(Engine& engine) : transform_(*this), engine_(&engine) {}

    void Attach(std::unique_ptr<Component> component, unsigned entryPoints);
    void RefreshHierarchyActivity(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    Engine* engine_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // Destroyed before the members declared above it, so the transform and the engine pointer
    // still exist while component destructors run.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // The own flag combined with the parent's effective state: after SetActive(true) under an
    // inactive parent, activeSelf_ is true and this stays false.
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool dormant_ = false;
    unsigned long long creationIndex_ = 0;
};

// Defined down here because the bodies need the complete GameObject.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
