#include "events/face_the_camera.h"

#include <gtest/gtest.h>

#include "platform/graphics/camera.h"
#include "platform/host/headless_host.h"

namespace {

// A label under a parent that points back at the camera (the pizza arrow with its target
// behind the car) still reads the right way round: it looks along the camera's line of sight.
TEST(FaceTheCamera, TurnsItsObjectAlongTheCamerasLineOfSightWhateverItsParentDoes) {
    engine::HeadlessHost host;
    engine::Engine& e = host.engine();
    auto& cameraObject = e.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0, 4, -8});
    for (float parentYaw : {0.0f, 90.0f, 180.0f, -135.0f}) {
        SCOPED_TRACE(parentYaw);
        auto& parent = e.CreateObject("Arrow");
        parent.transform().SetPosition({3, 2, 5});
        parent.transform().SetRotation(engine::Quat::Euler(0, parentYaw, 0));
        auto& label = e.CreateObject("Label", &parent);
        label.transform().SetLocalPosition({0, 1, 0});
        label.AddComponent<game::FaceTheCamera>();
        host.Step(1);
        const engine::Vec3 sight =
            (label.transform().position() - cameraObject.transform().position()).Normalized();
        EXPECT_GT(engine::Vec3::Dot(label.transform().forward(), sight), 0.999f);
        e.Destroy(&parent);
        host.Step(1);
    }
}

}  // namespace
