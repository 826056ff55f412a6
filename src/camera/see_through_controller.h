#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ObjectFader;

// On the camera: every frame, after everything has moved, casts one ray from the camera towards
// the followed car and fades what stands in between on the fade layers. What it faded comes back
// only in a frame where nothing is in the way.
class SeeThroughController : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // the followed object (its transform)
    engine::Vec3 targetOffSet{0, 0, 0};
    bool fadeObjects = false;  // the scene switches fading on
    uint32_t fadeLayer = 0;
    float maxDistance = 0;  // kept for scene set-ups; the ray always ends at the target

    void Start() override;
    void LateUpdate() override;

    const std::vector<engine::Ref<ObjectFader>>& faded() const { return prevHit; }

private:
    engine::Transform* myTransform = nullptr;
    std::vector<engine::Ref<ObjectFader>> prevHit;
    engine::Ref<engine::Camera> cam;
};

// Creates the followed object at its own place and hands it to the see-through camera.
class Spawner : public engine::Component {
public:
    engine::Template PlayerObject;
    engine::Ref<SeeThroughController> STController;
    void Start() override;
};

}  // namespace game
