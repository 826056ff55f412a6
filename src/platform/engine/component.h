#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;

// Which entry points a component type overrides; the engine keeps a list per entry point so that
// components without an update cost nothing per frame.
enum EntryPoint : unsigned {
    kEntryStart = 1u << 0,
    kEntryUpdate = 1u << 1,
    kEntryLateUpdate = 1u << 2,
    kEntryFixedUpdate = 1u << 3,
};

// A behaviour attached to a scene object. The engine calls the entry points below, and only while
// the component is enabled and its object is active in the hierarchy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Shorthands for the same calls on this component's object (defined in game_object.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Entry points.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // Where this type's Update, LateUpdate and FixedUpdate run among the others: lower runs
    // first, equal values keep the order the components were added in. Read once, when the
    // component is added. A component that reports what later ones read in the same frame
    // (the car's drift feed) goes early.
    virtual int UpdateOrder() const { return 0; }

    // Timed routines. A routine runs until its first wait inside this call. Routines end with
    // their component and when its object is deactivated (not when the component is disabled).
    // Starting one on an inactive object logs a warning and does nothing.
    void StartRoutine(std::string name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
    // Stops every running routine of this name on this component.
    void StopRoutines(std::string_view name);
    void StopAllRoutines();
    int RunningRoutines(std::string_view name) const;

    // Called by the scheduler when a routine starts and ends.
    void AdoptRoutine(std::shared_ptr<RoutineState> state) {
        routines_.push_back(std::move(state));
    }
    void ForgetRoutine(RoutineState* state);

protected:
    // Engine-side hooks for engine components (colliders, widgets, renderers): the component
    // starts or stops taking part (enabled on an active object, or not). Game code uses the
    // entry points above instead.
    virtual void OnBecameLive() {}
    virtual void OnBecameDormant() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    unsigned entryPoints_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // enabled, awake and active in the hierarchy
    bool startQueued_ = false;
    int updateOrder_ = 0;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

// Compile-time check of which entry points T overrides.
template <class T>
constexpr unsigned EntryPointsOf() {
    unsigned f = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) f |= kEntryStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kEntryUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        f |= kEntryLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        f |= kEntryFixedUpdate;
    return f;
}

}  // namespace engine
