#include "events/face_the_camera.h"

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"

namespace game {

void FaceTheCamera::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    // A text reads along its own forward: point that the way the camera looks.
    const engine::Vec3 look = transform().position() - camera->transform().position();
    if (look.Length() < 1e-4f) return;
    transform().SetRotation(engine::Quat::LookRotation(look));
}

}  // namespace game
