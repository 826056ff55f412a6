/*
 * Gives a component access to its object and engine, and looks after its enabled flag and its
 * routines. The scheduler runs the routines and reports back through AdoptRoutine and
 * ForgetRoutine, which keep routines_ current. Because ending a routine can shrink that list, the
 * stopping methods work from a copy.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

Component::~Component() {
    // The engine stops routines before freeing a component; this only guards odd teardown paths.
    for (auto& r : std::vector<std::shared_ptr<RoutineState>>(routines_)) {
        // Cleared before Stop, so the routine's state no longer points at a component that is
        // being destroyed.
        r->owner = nullptr;
        r->scheduler->Stop(r);
    }
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

// An unchanged value returns early. Otherwise UpdateLiveState runs the live or dormant hook if the
// overall state changed.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().UpdateLiveState(*this);
}

// Unlike live_, this does not ask whether Awake has run.
bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy() && !destroyPending_;
}

void Component::StartRoutine(std::string name, Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyPending_) {
        LogWarning("Routine " + (name.empty() ? std::string("(unnamed)") : name) +
                   " could not be started because the object " + gameObject_->name +
                   " is inactive");
        return;
    }
    engine().routines().Start(this, std::move(name), std::move(routine));
}

// Matches are collected first, since Stop may lead to ForgetRoutine and invalidate a loop over
// routines_. An empty name matches routines started without one.
void Component::StopRoutines(std::string_view name) {
    std::vector<std::shared_ptr<RoutineState>> matching;
    for (auto& r : routines_)
        if (r->name == name) matching.push_back(r);
    for (auto& r : matching) engine().routines().Stop(r);
}

void Component::StopAllRoutines() {
    auto all = routines_;
    for (auto& r : all) engine().routines().Stop(r);
}

int Component::RunningRoutines(std::string_view name) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](const auto& r) {
        return r->name == name && !r->finished && !r->stopped;
    }));
}

void Component::ForgetRoutine(RoutineState* state) {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [&](const auto& r) { return r.get() == state; }),
                    routines_.end());
}

}  // namespace engine
