#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Transform;

// One animated value of one child: its local rotation (Euler degrees) or its local position,
// keyed at times in seconds and blended linearly between keys.
struct AnimationTrack {
    enum class Property { LocalEuler, LocalPosition };
    std::string path;  // child path below the animator's object, as Transform::Find takes it
    Property property = Property::LocalEuler;
    std::vector<float> times;  // ascending
    std::vector<Vec3> values;  // one per time
    Vec3 Sample(float t) const;
};

// A named, keyframed clip. A looping clip wraps around its length; a clip that does not loop
// holds its last pose.
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
};

// States are clips; trigger parameters move from any state to a target state. Shared by every
// animator that uses it (one controller for all pedestrians).
struct AnimatorController {
    struct TriggerTransition {
        std::string trigger;
        std::string toState;
    };
    std::vector<AnimationClip> clips;
    std::string defaultState;
    std::vector<TriggerTransition> transitions;
    const AnimationClip* FindClip(std::string_view name) const;
};

// Plays an AnimatorController on its object's children. Setting a trigger raises it until the
// next evaluation, which takes the matching transition (restarting the target state even when it
// is already playing) and lowers it. Pure logic on transforms: the same in the windowed game,
// the headless host and tests.
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }

    // Advances by dt seconds and poses the children (LateUpdate does this with the frame time).
    void Evaluate(float dt);

    void Start() override;
    void LateUpdate() override;

private:
    struct Binding {
        const AnimationTrack* track;
        Transform* target;
    };
    void Enter(const std::string& state);
    bool HasTrigger(std::string_view name) const;

    std::vector<std::string> raised_;
    std::string state_;
    const AnimationClip* clip_ = nullptr;
    std::vector<Binding> bindings_;
    float stateTime_ = 0;
};

}  // namespace engine
