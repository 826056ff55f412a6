/*
 * Builds a tinted copy of a car model from plain mesh objects and moves it to one recorded pose at
 * a time. Create makes the root and has Build hang the chassis, trim and wheels under it, keeping
 * the wheels' places and radius. Place sets the root and the wheels from a pose, and LayMarks uses
 * the kept values to find where the marking wheels touch the road. Mark indices carry over from
 * pose to pose, so BreakMarks has to come before a pose that jumps.
 */
#include "ghosts/ghost_car.h"

#include <algorithm>
#include <memory>

#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/skidmarks.h"
#include "platform/vehicle/car_body_meshes.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/vehicle_manager.h"
#include "platform/vehicle/wheel.h"

namespace game::ghosts {
namespace {

std::shared_ptr<engine::Material> GhostPaint() {
    auto paint = std::make_shared<engine::Material>(engine::ShaderKind::LitTransparent, "Ghost");
    paint->SetColor({0.55f, 0.8f, 1.0f, GhostCar::kOpacity});
    // A faint glow of its own keeps it pale blue in the shade, so it never reads as a real car.
    paint->SetFloat("_Emission", 0.5f);
    return paint;
}

void AddLook(engine::GameObject& o, std::shared_ptr<engine::Mesh> mesh,
             const std::shared_ptr<engine::Material>& paint) {
    auto& r = o.AddComponent<engine::MeshRenderer>(std::move(mesh), paint);
    r.castShadows = false;
    r.receiveShadows = false;
    // These objects move with the poses, so they cannot be batched as static.
    r.staticBatching = false;
}

}  // namespace

GhostCar& GhostCar::Create(engine::Engine& e, const vehicle::CarModel& model) {
    engine::GameObject& root = e.CreateObject("GhostCar");
    auto& ghost = root.AddComponent<GhostCar>();
    ghost.Build(model);
    return ghost;
}

void GhostCar::Build(const vehicle::CarModel& model) {
    engine::Engine& e = engine();
    const auto paint = GhostPaint();
    engine::GameObject& chassis = e.CreateObject("Chassis", &gameObject());
    chassis.transform().SetLocalPosition({0, model.bodyBottom, 0});
    AddLook(chassis, vehicle::CarBodyMeshesFor(e, model).shell, paint);
    for (const vehicle::BodyPiece& piece : model.extras) {
        engine::GameObject& part = e.CreateObject("Trim", &chassis);
        // Piece centres count from the car's root, while the chassis already sits bodyBottom above
        // it: with bodyBottom 0.3, a centre at 0.9 becomes 0.6 here.
        part.transform().SetLocalPosition(piece.center - engine::Vec3{0, model.bodyBottom, 0});
        AddLook(part, engine::Mesh::Box(piece.size), paint);
    }
    // The wheels stand half-way down their travel, where a car at rest has them.
    const auto wheelMesh = vehicle::CarWheelMesh(e, model.wheelRadius, model.wheelWidth);
    wheelRadius_ = model.wheelRadius;
    static const char* const kNames[kWheels] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < kWheels; ++i) {
        const bool front = i == vehicle::kFrontLeft || i == vehicle::kFrontRight;
        const bool left = i == vehicle::kFrontLeft || i == vehicle::kRearLeft;
        const engine::Vec3 place{left ? -model.track : model.track,
                                 model.mountHeight - model.suspensionDistance * 0.5f,
                                 front ? model.wheelBaseFront : -model.wheelBaseRear};
        engine::GameObject& wheel = e.CreateObject(kNames[i], &gameObject());
        wheel.transform().SetLocalPosition(place);
        AddLook(wheel, wheelMesh, paint);
        wheels_[static_cast<std::size_t>(i)] = &wheel;
        wheelPlaces_[static_cast<std::size_t>(i)] = place;
    }
}

void GhostCar::Place(const GhostPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    for (int i = 0; i < kWheels; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::GameObject* wheel = wheels_[k].get();
        if (!wheel) continue;
        // Wheels 0 and 1 are the front pair, as in kNames, and take the steering; the rear ones
        // only spin.
        const float steer = i < 2 ? pose.steerDegrees : 0.0f;
        wheel->transform().SetLocalRotation(engine::Quat::Euler(pose.spinDegrees[k], steer, 0));
    }
    LayMarks(pose);
}

void GhostCar::BreakMarks() {
    lastMark_.fill(-1);
}

engine::Skidmarks* GhostCar::SceneSkidmarks() {
    // Looked up on first use and kept; a scene without skidmarks gets an object for them.
    if (!skidmarks_) skidmarks_ = engine().FindObjectOfType<engine::Skidmarks>();
    if (!skidmarks_)
        skidmarks_ = &engine().CreateObject("Skidmarks").AddComponent<engine::Skidmarks>();
    return skidmarks_.get();
}

void GhostCar::LayMarks(const GhostPose& pose) {
    // Nothing to lay and no line to end, so the skidmarks are not even looked up. With no wheel
    // marking but an index still kept, the loop below has to run once to clear it.
    if (pose.markingWheels == 0 &&
        std::all_of(lastMark_.begin(), lastMark_.end(), [](int m) { return m < 0; }))
        return;
    if (vehicle::Settings(engine()).dontUseSkidmarks) return BreakMarks();
    engine::Skidmarks* marks = SceneSkidmarks();
    const engine::Vec3 up = pose.rotation * engine::Vec3::Up();
    for (int i = 0; i < kWheels; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!(pose.markingWheels & (1 << i))) {
            lastMark_[k] = -1;
            continue;
        }
        // From the wheel's centre one radius down along the car's own up, so the point stays under
        // the wheel when the car leans.
        const engine::Vec3 contact =
            pose.position + pose.rotation * wheelPlaces_[k] - up * wheelRadius_;
        // The returned index goes back in with the next pose, which joins the two marks into one
        // line.
        lastMark_[k] = marks->AddSkidMark(contact, up, kMarkIntensity, lastMark_[k]);
    }
}

}  // namespace game::ghosts
