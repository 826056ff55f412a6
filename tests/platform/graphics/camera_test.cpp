/*
 * Checks a camera's conversions between world, screen and viewport space, the pixel area it draws
 * to, and the choice of the main camera. The fixture gives each test a new engine with a 1280 x
 * 720 screen, and the expected pixel values follow from that size. Screen points have their origin
 * at the bottom left and carry the distance in front of the camera in z.
 */
#include "platform/graphics/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/texture.h"
#include "test_support.h"

namespace {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

// Compares each component by itself, so the tolerance bounds the error per axis and not the
// distance between the points.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraMath : public ::testing::Test {
protected:
    // The centre (640, 360), the top edge at y = 720 and the half-width rectangle at x = 640 all
    // depend on this size.
    void SetUp() override { engine::Screen::SetSize(e, 1280, 720); }
    engine::Engine e{Options()};
};

TEST_F(CameraMath, WorldToScreenAndBackRoundTrip) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        auto& go = e.CreateObject("Cam");
        go.transform().SetPosition({3, 10, -20});
        go.transform().SetRotation(engine::Quat::Euler(25, 40, 0));
        auto& cam = go.AddComponent<engine::Camera>();
        cam.orthographic = ortho;
        cam.orthographicSize = 30;
        for (engine::Vec3 world :
             {engine::Vec3{0, 0, 0}, engine::Vec3{12, -3, 7}, engine::Vec3{-8, 4, 30}}) {
            engine::Vec3 screen = cam.WorldToScreenPoint(world);
            // The way back works because screen.z kept the depth; x and y alone would only fix a
            // ray.
            ExpectNear(cam.ScreenToWorldPoint(screen), world, 1e-3f);
            // The ray through that pixel passes through the point.
            engine::Ray ray = cam.ScreenPointToRay(screen);
            engine::Vec3 to = world - ray.origin;
            // Projecting onto the direction gives the place on the ray nearest to the point, so
            // GetPoint lands on it only if the ray really passes through. A positive value means
            // the point lies in front of the origin.
            float along = engine::Vec3::Dot(to, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f);
            EXPECT_GT(along, 0);
        }
    }
}

TEST_F(CameraMath, ScreenCentreLooksAlongForwardAndEdgesMatchTheFieldOfView) {
    auto& go = e.CreateObject("Cam");
    go.transform().SetRotation(engine::Quat::Euler(0, 90, 0));  // looking along +X
    auto& cam = go.AddComponent<engine::Camera>();
    cam.fieldOfView = 90;
    engine::Ray centre = cam.ScreenPointToRay({640, 360, 0});
    ExpectNear(centre.direction, {1, 0, 0}, 1e-4f);
    // Top edge at 45 degrees up with a 90-degree vertical field of view.
    engine::Ray top = cam.ScreenPointToRay({640, 720, 0});
    // Half of the 90 degrees lies above the centre line, and tan 45 = 1, so the ray rises one unit
    // for each unit forward.
    ExpectNear(top.direction, engine::Vec3{1, 1, 0}.Normalized(), 1e-4f);
    // A point straight ahead lands in the middle, its z the distance in front.
    engine::Vec3 s = cam.WorldToScreenPoint({10, 0, 0});
    ExpectNear(s, {640, 360, 10}, 1e-3f);
    // Viewport space of the same point.
    ExpectNear(cam.WorldToViewportPoint({10, 0, 0}), {0.5f, 0.5f, 10}, 1e-4f);
}

TEST_F(CameraMath, PixelRectFollowsTheTargetTexture) {
    auto& cam = e.CreateObject("Cam").AddComponent<engine::Camera>();
    // The rectangle is in fractions of the target. The right half of 1280 x 720 starts at 640 and
    // is 640 wide; on the 200 x 100 texture below it becomes 100 x 100, hence the aspect of 1.
    cam.rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam.pixelRect(), (engine::Rect{640, 0, 640, 720}));
    cam.targetTexture = std::make_shared<engine::RenderTexture>(200, 100, 0);
    EXPECT_EQ(cam.pixelRect(), (engine::Rect{100, 0, 100, 100}));
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

TEST_F(CameraMath, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::main(e), nullptr);
    // Created first but without the tag, so it must not be picked at any point below.
    auto& other = e.CreateObject("Other").AddComponent<engine::Camera>();
    auto& a = e.CreateObject("A");
    a.tag = "MainCamera";
    auto& camA = a.AddComponent<engine::Camera>();
    auto& b = e.CreateObject("B");
    b.tag = "MainCamera";
    auto& camB = b.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(e), &camA);
    // Disabling the component and deactivating its object both take a camera out of the choice,
    // and enabling it again restores its place ahead of later ones.
    camA.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(e), &camB);
    b.SetActive(false);
    EXPECT_EQ(engine::Camera::main(e), nullptr);
    camA.SetEnabled(true);
    EXPECT_EQ(engine::Camera::main(e), &camA);
    e.Destroy(&a);
    // The lookup comes after a step, so the check does not depend on the object vanishing within
    // the Destroy call. B is still inactive, which leaves no candidate.
    e.Step(0.016f);
    EXPECT_EQ(engine::Camera::main(e), nullptr);
    (void)other;
}

}  // namespace
