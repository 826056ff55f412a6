/*
 * Plays keyframed clips by writing local rotations and positions into child transforms. SetTrigger
 * only notes a name; the next Evaluate takes at most one matching transition, advances the state's
 * time and samples each bound track. Enter switches clips and resolves track paths to transforms
 * once, so children added or renamed later are not seen until a state is entered again.
 */
#include "platform/graphics/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

Vec3 AnimationTrack::Sample(float t) const {
    // Uses the shorter list, so a key without a partner is ignored.
    const size_t n = std::min(times.size(), values.size());
    if (n == 0) return {};
    if (t <= times[0]) return values[0];
    for (size_t i = 1; i < n; ++i) {
        // Finds the first key at or after t. With keys at 0 and 0.5, t = 0.125 lies a quarter of
        // the way, so f is 0.25.
        if (t > times[i]) continue;
        const float span = times[i] - times[i - 1];
        const float f = span > 0 ? (t - times[i - 1]) / span : 1.0f;
        return Vec3::Lerp(values[i - 1], values[i], f);
    }
    return values[n - 1];
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::HasTrigger(std::string_view name) const {
    if (!controller) return false;
    // Triggers are not declared separately; one exists if some transition names it.
    return std::any_of(controller->transitions.begin(), controller->transitions.end(),
                       [&](const auto& t) { return t.trigger == name; });
}

void Animator::SetTrigger(std::string_view name) {
    if (!HasTrigger(name)) {
        LogWarning("Animator on " + gameObject().name + " has no trigger parameter named " +
                   std::string(name));
        return;
    }
    // A trigger is held once however often it is set, so one transition uses it up.
    if (!GetTrigger(name)) raised_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(raised_, [&](const std::string& s) { return s == name; });
}

bool Animator::GetTrigger(std::string_view name) const {
    return std::find(raised_.begin(), raised_.end(), name) != raised_.end();
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    bindings_.clear();
    // An unknown state leaves clip_ null and the bindings empty, so the children keep their last
    // pose. The name stays in state_, which stops Evaluate from entering the default state again.
    clip_ = controller ? controller->FindClip(state) : nullptr;
    if (!clip_) {
        if (!state.empty()) LogWarning("Animator has no clip named " + state);
        return;
    }
    for (const auto& track : clip_->tracks) {
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        // A track whose child is not found is skipped silently; the others still play.
        if (target) bindings_.push_back({&track, target});
    }
}

void Animator::Start() {
    // Skipped when an earlier Evaluate has already begun a clip, so that clip is not restarted.
    if (clip_ == nullptr && controller) Enter(controller->defaultState);
}

void Animator::Evaluate(float dt) {
    if (!controller) return;
    if (clip_ == nullptr && state_.empty()) Enter(controller->defaultState);
    // Triggers are taken in the order the controller lists its transitions.
    for (const auto& tr : controller->transitions) {
        if (!GetTrigger(tr.trigger)) continue;
        ResetTrigger(tr.trigger);
        Enter(tr.toState);
        // The new state is posed at its time 0 in this call. Other raised triggers wait for later
        // calls.
        dt = 0;
        break;
    }
    if (!clip_) return;
    stateTime_ += dt * speed;
    float t = stateTime_;
    // Only the sampling time wraps: for a length of 2, a stateTime_ of 5 samples at 1, while
    // stateTime_ keeps growing.
    if (clip_->loop && clip_->length > 0)
        t = std::fmod(t, clip_->length);
    else
        t = std::min(t, clip_->length);
    for (const Binding& b : bindings_) {
        const Vec3 v = b.track->Sample(t);
        if (b.track->property == AnimationTrack::Property::LocalEuler)
            b.target->SetLocalRotation(Quat::Euler(v));
        else
            b.target->SetLocalPosition(v);
    }
}

void Animator::LateUpdate() {
    Evaluate(engine().time().deltaTime);
}

}  // namespace engine
