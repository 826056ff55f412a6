/*
 * Assembles a complete car under one root object. CarTemplate settles which model to use and
 * captures a copy of it in a function that runs BuildCar on a root. BuildCar adds the physics
 * parts, the explosion, the visible body, then Car and CarEffects, and last the wheels, smoke,
 * sounds and smash volume. Car has to exist before the wheels and plumes, because their positions
 * are read from it, and the children are wired back into Car and CarEffects by address.
 */
#include "platform/vehicle/car_builder.h"

#include <memory>
#include <string>

#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/sound/audio_source.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_body_meshes.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/car_smash_volume.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// The order must match Car's wheel indices: BuildCar uses one index for these names, car.wheel(i)
// and effects.smoke.
const char* const kWheelNames[kWheelCount] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
const char* const kSmokeNames[kWheelCount] = {"TyreSmokeFL", "TyreSmokeFR", "TyreSmokeRL",
                                              "TyreSmokeRR"};

std::shared_ptr<engine::Material> Paint(Color c, const std::string& name) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, name);
    m->SetColor(c);
    return m;
}

Color PaintOf(const CarModel& model, BodyPiece::Paint paint) {
    switch (paint) {
        case BodyPiece::Paint::Body:
            return model.bodyColor;
        case BodyPiece::Paint::Accent:
            return model.accentColor;
        case BodyPiece::Paint::Glass:
            return {0.2f, 0.28f, 0.35f, 1};
        case BodyPiece::Paint::Dark:
            return {0.06f, 0.06f, 0.07f, 1};
    }
    return Color::White();
}

void BuildBody(GameObject& root, const CarModel& model) {
    engine::Engine& e = root.engine();
    GameObject& chassis = e.CreateObject("Chassis", &root);
    chassis.transform().SetLocalPosition({0, model.bodyBottom, 0});
    AddCarBodyVisuals(chassis, model);
    for (size_t i = 0; i < model.extras.size(); ++i) {
        const BodyPiece& piece = model.extras[i];
        GameObject& part = e.CreateObject("Trim" + std::to_string(i), &chassis);
        // Extras are measured from the car's root but parented to the chassis, so the chassis's
        // own offset is taken off. With bodyBottom 0.3, a centre at height 1.4 becomes 1.1 locally
        // and still ends up at 1.4.
        part.transform().SetLocalPosition(piece.center - Vec3{0, model.bodyBottom, 0});
        part.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(piece.size),
                                                Paint(PaintOf(model, piece.paint), "Trim"));
    }
}

// Makes a child effect that neither repeats nor starts by itself, so nothing goes off when the car
// appears; the caller sets the rest.
engine::ParticleSystem& AddBurstLayer(GameObject& explosion, const char* name) {
    GameObject& o = explosion.engine().CreateObject(name, &explosion);
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.loop = false;
    p.playOnAwake = false;
    return p;
}

// The explosion's fireball comes with a flash, flames that burn on for a while and a column of
// dark smoke; playing "Explosion" plays them all.
void AddExplosionLayers(GameObject& explosion) {
    engine::ParticleSystem& flash = AddBurstLayer(explosion, "Flash");
    flash.duration = 0.3f;
    flash.startLifetime = 0.28f;
    flash.startSpeed = 0.5f;
    flash.startSize = 5.0f;
    flash.endSizeFactor = 1.8f;
    flash.startColor = {1.0f, 0.97f, 0.85f, 1};
    flash.endColor = {1.0f, 0.6f, 0.2f, 0};
    // With no steady rate, the flash comes only from its burst of 6 particles.
    flash.rateOverTime = 0;
    flash.burstCount = 6;
    flash.shapeRadius = 0.3f;
    flash.coneAngle = 180;
    flash.additive = true;

    engine::ParticleSystem& fire = AddBurstLayer(explosion, "Fire");
    fire.duration = 2.6f;
    fire.startLifetime = 0.8f;
    fire.startSpeed = 2.5f;
    fire.startSize = 1.0f;
    fire.endSizeFactor = 0.35f;
    fire.startColor = {1.0f, 0.62f, 0.18f, 1};
    fire.endColor = {0.9f, 0.2f, 0.05f, 0};
    fire.gravityModifier = -0.4f;
    // 45 a second, each living 0.8 s, keeps about 36 flames alive at once, well under the cap of
    // 150. The negative gravity above makes them rise.
    fire.rateOverTime = 45;
    fire.shapeRadius = 1.1f;
    fire.coneAngle = 25;
    fire.maxParticles = 150;
    fire.additive = true;

    engine::ParticleSystem& smoke = AddBurstLayer(explosion, "Smoke");
    smoke.duration = 3.5f;
    smoke.startLifetime = 3.2f;
    smoke.startSpeed = 2.2f;
    smoke.startSize = 1.3f;
    smoke.endSizeFactor = 4.0f;
    smoke.startColor = {0.16f, 0.15f, 0.14f, 0.85f};
    smoke.endColor = {0.35f, 0.34f, 0.33f, 0};
    smoke.gravityModifier = -0.22f;
    smoke.drag = 0.5f;
    // 18 a second for 3.5 s is about 63 puffs in all, so the cap of 120 is not reached. The last
    // ones fade some 3 s after emission ends.
    smoke.rateOverTime = 18;
    smoke.shapeRadius = 0.9f;
    smoke.coneAngle = 30;
    smoke.maxParticles = 120;
}

// The source starts stopped and at volume 0, so it is silent until something both plays it and
// raises the volume.
engine::AudioSource& AddLoop(GameObject& o) {
    auto& source = o.AddComponent<engine::AudioSource>();
    source.loop = true;
    source.playOnAwake = false;
    source.spatialBlend = 0.7f;
    source.minDistance = 4;
    source.maxDistance = 120;
    source.volume = 0;
    return source;
}

}  // namespace

void BuildCar(GameObject& root, const CarModel& model, int modelIndex) {
    engine::Engine& e = root.engine();
    root.name = model.objectName;
    root.tag = "Player";

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(model.mass);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetCenter(model.colliderCenter);
    box.SetSize(model.colliderSize);

    GameObject& explosionObject = e.CreateObject("Explosion", &root);
    explosionObject.transform().SetLocalPosition({0, 0.6f, 0});
    auto& explosion = explosionObject.AddComponent<engine::ParticleSystem>();
    explosion.ApplyPreset(engine::ParticlePreset::Explosion);
    // Set after the preset, so that the preset cannot override it; the tyre smoke below follows
    // the same order for its colour.
    explosion.playOnAwake = false;
    AddExplosionLayers(explosionObject);

    BuildBody(root, model);

    auto& car = root.AddComponent<Car>(model, modelIndex);
    auto& effects = root.AddComponent<CarEffects>();
    effects.explosion = &explosion;

    const auto wheelMesh = CarWheelMesh(e, model.wheelRadius, model.wheelWidth);
    const auto rubber = Paint(Color::White(), "Tyre");
    for (int i = 0; i < kWheelCount; ++i) {
        GameObject& wheel = e.CreateObject(kWheelNames[i], &root);
        // The wheel hangs below its mount by the travel that is not compressed. A mount at 0.6, a
        // suspension distance of 0.3 and a compression of 0.1 put it at 0.4.
        Vec3 p = car.wheel(i).mount;
        p.y -= car.wheel(i).suspensionDistance - car.wheel(i).compression;
        wheel.transform().SetLocalPosition(p);
        wheel.AddComponent<engine::MeshRenderer>(wheelMesh, rubber);
        car.wheel(i).visual = &wheel;
    }
    // A loop of its own, so that all the wheels come before the plumes among the root's children.
    for (int i = 0; i < kWheelCount; ++i) {
        GameObject& plume = e.CreateObject(kSmokeNames[i], &root);
        plume.transform().SetLocalPosition(car.wheel(i).mount - Vec3{0, 0.4f, 0});
        auto& smoke = plume.AddComponent<engine::ParticleSystem>();
        smoke.ApplyPreset(engine::ParticlePreset::TyreSmoke);
        smoke.playOnAwake = false;
        smoke.startColor = model.smokeColor;
        effects.smoke[static_cast<size_t>(i)] = &smoke;
    }

    GameObject& audio = e.CreateObject("Audio", &root);
    effects.engineLow = &AddLoop(audio);
    effects.engineHigh = &AddLoop(audio);
    effects.squeal = &AddLoop(audio);
    // Reuses AddLoop for its distance and blend settings, then turns looping off and the volume
    // up, since single sounds need to be heard as soon as they are played.
    engine::AudioSource& oneShots = AddLoop(audio);
    oneShots.loop = false;
    oneShots.volume = 1;
    effects.oneShots = &oneShots;

    AddSmashVolume(root, model);
}

engine::Template CarTemplate(engine::Engine& engine, int modelIndex) {
    const VehicleManager& manager = VehicleManager::Get(engine);
    const CarModel* found = manager.FindModel(modelIndex);
    // An index that finds no model falls back to 0, or to -1 when the list is empty. With six
    // models, index 9 builds the first one and the car carries index 0, not 9.
    int index = found ? modelIndex : 0;
    if (!found && manager.ModelCount() == 0) index = -1;
    // A copy: the template may outlive a later change of the engine's list.
    const CarModel model = found ? *found : index == 0 ? manager.models().front() : CarModel{};
    // The function holds model and index by value, so it needs neither the manager nor this call's
    // locals when it runs.
    return engine::Template{model.objectName,
                            [model, index](GameObject& root) { BuildCar(root, model, index); }};
}

}  // namespace vehicle
