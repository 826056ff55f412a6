/*
 * Builds pedestrians out of boxes and the animations that move them. BuildPedestrianBody creates
 * the physics root and a tree of named parts, and the clips address those parts by path, so a
 * renamed part needs the same change in its tracks. Meshes, materials and controllers are created
 * once on first use and shared by later pedestrians.
 */
#include "life/pedestrian_figure.h"

#include <array>
#include <vector>

#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game::life {
namespace {

using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Color;
using engine::Vec3;

// Metres. Legs of 0.88 hanging from hips at 0.92 end 0.04 above the root's origin, which is at the
// feet.
constexpr float kHipHeight = 0.92f;
constexpr float kLegLength = 0.88f;
constexpr float kArmLength = 0.68f;

// Turns a part about its X axis, in degrees, and back. The first and last keys are equal so that a
// looping clip has no jump: 28 over 1 s gives 28 at 0 s, -28 at 0.5 s and 28 at 1 s.
AnimationTrack Swing(const char* path, float amplitude, float length) {
    AnimationTrack t;
    t.path = path;
    t.times = {0, length * 0.5f, length};
    t.values = {{amplitude, 0, 0}, {-amplitude, 0, 0}, {amplitude, 0, 0}};
    return t;
}

// Each arm swings against the leg on its own side, and the two legs against each other. The tracks
// take their length from the clip, so changing it keeps the keys in step.
AnimationClip WalkClip() {
    AnimationClip c{"Walk", 1.0f, true, {}};
    c.tracks.push_back(Swing("Figure/Hips/LegL", 28, c.length));
    c.tracks.push_back(Swing("Figure/Hips/LegR", -28, c.length));
    c.tracks.push_back(Swing("Figure/Hips/ArmL", -22, c.length));
    c.tracks.push_back(Swing("Figure/Hips/ArmR", 22, c.length));
    return c;
}

// The torso turns 6 degrees to either side about the vertical while the arms swing slightly in
// opposition. The sway's last key must stay equal to the clip's 3 s length and to its first value
// for the loop to close.
AnimationClip IdleClip() {
    AnimationClip c{"Idle", 3.0f, true, {}};
    AnimationTrack sway;
    sway.path = "Figure/Hips/Torso";
    sway.times = {0, 1.5f, 3.0f};
    sway.values = {{0, -6, 0}, {0, 6, 0}, {0, -6, 0}};
    c.tracks.push_back(sway);
    c.tracks.push_back(Swing("Figure/Hips/ArmL", 4, c.length));
    c.tracks.push_back(Swing("Figure/Hips/ArmR", -4, c.length));
    return c;
}

// Tips over backwards onto the ground, limbs flung out, then lies still.
AnimationClip FallClip() {
    // The clip moves the "Figure" child and not the root, because the root's position belongs to
    // physics and to the slide towards the death point. It does not loop, so the body stays down.
    AnimationClip c{"Fall", 0.7f, false, {}};
    AnimationTrack body;
    body.path = "Figure";
    body.times = {0, 0.25f, 0.7f};
    body.values = {{0, 0, 0}, {-35, 0, 0}, {-88, 0, 0}};
    c.tracks.push_back(body);
    AnimationTrack lift;
    lift.path = "Figure";
    lift.property = AnimationTrack::Property::LocalPosition;
    lift.times = {0, 0.2f, 0.7f};
    // The end height of 0.15 makes room for the torso, which reaches 0.12 behind its middle once
    // the figure lies on its back.
    lift.values = {{0, 0, 0}, {0, 0.35f, 0}, {0, 0.15f, 0}};
    c.tracks.push_back(lift);
    for (auto [path, x, z] : {std::tuple{"Figure/Hips/ArmL", -150.0f, 30.0f},
                              std::tuple{"Figure/Hips/ArmR", -150.0f, -30.0f},
                              std::tuple{"Figure/Hips/LegL", 20.0f, 12.0f},
                              std::tuple{"Figure/Hips/LegR", -10.0f, -12.0f}}) {
        AnimationTrack limb;
        limb.path = path;
        limb.times = {0, 0.4f};
        limb.values = {{0, 0, 0}, {x, 0, z}};
        c.tracks.push_back(limb);
    }
    return c;
}

std::shared_ptr<const engine::AnimatorController> MakeController(AnimationClip base) {
    auto c = std::make_shared<engine::AnimatorController>();
    // The name has to be copied before the next line moves the clip away.
    c->defaultState = base.name;
    c->clips.push_back(std::move(base));
    c->clips.push_back(FallClip());
    // The trigger name must match the one pedestrian::TriggerFall sets, and the state name the one
    // in FallClip.
    c->transitions.push_back({"smashed", "Fall"});
    return c;
}

// A box hanging from its object's origin, so the limb swings about its top.
std::shared_ptr<engine::Mesh> Hanging(Vec3 size) {
    auto m = std::make_shared<engine::Mesh>();
    // Shifts the box down by half its height: a leg of 0.88 moves by 0.44 and spans 0 to -0.88
    // below its joint.
    m->Append(*engine::Mesh::Box(size), engine::Mat4::Translation({0, -size.y * 0.5f, 0}));
    return m;
}

struct FigureParts {
    std::shared_ptr<engine::Mesh> torso = engine::Mesh::Box({0.42f, 0.6f, 0.24f});
    std::shared_ptr<engine::Mesh> head = engine::Mesh::Box({0.24f, 0.26f, 0.24f});
    std::shared_ptr<engine::Mesh> arm = Hanging({0.11f, kArmLength, 0.11f});
    std::shared_ptr<engine::Mesh> leg = Hanging({0.15f, kLegLength, 0.15f});
};

// The static is built on the first call and kept until the program ends, so the references handed
// out stay valid.
const FigureParts& Parts() {
    static const FigureParts parts;
    return parts;
}

std::shared_ptr<engine::Material> Cloth(Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Pedestrian");
    m->SetColor(c);
    return m;
}

// Shirts, trousers and skin, shared by every pedestrian of the same look so they draw together.
struct Wardrobe {
    std::vector<std::shared_ptr<engine::Material>> shirts, trousers, skins;
    Wardrobe() {
        for (Color c : {Color{0.8f, 0.2f, 0.2f, 1}, Color{0.2f, 0.45f, 0.8f, 1},
                        Color{0.95f, 0.8f, 0.25f, 1}, Color{0.3f, 0.65f, 0.35f, 1},
                        Color{0.9f, 0.9f, 0.88f, 1}, Color{0.55f, 0.3f, 0.6f, 1}})
            shirts.push_back(Cloth(c));
        for (Color c : {Color{0.15f, 0.17f, 0.25f, 1}, Color{0.35f, 0.3f, 0.25f, 1},
                        Color{0.1f, 0.1f, 0.1f, 1}})
            trousers.push_back(Cloth(c));
        for (Color c : {Color{0.96f, 0.8f, 0.66f, 1}, Color{0.72f, 0.52f, 0.38f, 1},
                        Color{0.42f, 0.29f, 0.2f, 1}})
            skins.push_back(Cloth(c));
    }
};

const Wardrobe& Clothes() {
    static const Wardrobe w;
    return w;
}

template <class T>
const T& Pick(const std::vector<T>& list, int i) {
    // Wraps round the list, which must not be empty. The cast to unsigned keeps even a negative
    // number within range.
    return list[static_cast<size_t>(i) % list.size()];
}

// Adds one named part at an offset from its parent. Without a mesh it is a bare joint that only
// carries its children, as "Figure" and "Hips" are.
engine::GameObject& Part(engine::Engine& e, engine::GameObject& parent, const char* name,
                         const std::shared_ptr<engine::Mesh>& mesh,
                         const std::shared_ptr<engine::Material>& material, Vec3 position) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().SetLocalPosition(position);
    if (mesh) {
        auto& r = o.AddComponent<engine::MeshRenderer>(mesh, material);
        // Static batching fixes geometry in place, while these parts move with the animation and
        // the body.
        r.staticBatching = false;
    }
    return o;
}

}  // namespace

// One controller serves all walkers; it is const because a change would show in every one of them.
std::shared_ptr<const engine::AnimatorController> WalkerAnimations() {
    static const auto c = MakeController(WalkClip());
    return c;
}

std::shared_ptr<const engine::AnimatorController> StanderAnimations() {
    static const auto c = MakeController(IdleClip());
    return c;
}

engine::GameObject& BuildPedestrianBody(
    engine::Engine& e, engine::GameObject* parent, const std::string& name, Vec3 position, int look,
    std::shared_ptr<const engine::AnimatorController> animations) {
    engine::GameObject& root = e.CreateObject(name, parent);
    root.transform().SetPosition(position);
    auto& body = root.AddComponent<engine::Rigidbody>();
    // While kinematic the body ignores mass and drag; they count once Knock releases it. An
    // impulse of 1 on 70 kg gives only about 0.014 m/s, which the drag then damps, and without
    // gravity the body does not drop through the ground.
    body.SetMass(70);
    body.SetUseGravity(false);
    body.SetDrag(4);
    body.SetIsKinematic(true);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.5f);
    // Half the height to either side of 1.05 gives a span from 0.3 to 1.8 above the feet.
    capsule.SetCenter({0, 1.05f, 0});

    const FigureParts& parts = Parts();
    const Wardrobe& w = Clothes();
    // Dividing by 2 and 3 makes the garments change at different paces, so a full outfit repeats
    // only after 18 looks. Look 7 gives shirt 1, trousers 0 and skin 2.
    const auto& shirt = Pick(w.shirts, look);
    const auto& trousers = Pick(w.trousers, look / 2);
    const auto& skin = Pick(w.skins, look / 3);
    engine::GameObject& figure = Part(e, root, "Figure", nullptr, nullptr, {});
    // The offsets below are measured from the hips: the head's middle is at 0.92 + 0.75 = 1.67 and
    // its top at 1.80, level with the capsule's.
    engine::GameObject& hips = Part(e, figure, "Hips", nullptr, nullptr, {0, kHipHeight, 0});
    Part(e, hips, "Torso", parts.torso, shirt, {0, 0.3f, 0});
    Part(e, hips, "Head", parts.head, skin, {0, 0.75f, 0});
    Part(e, hips, "ArmL", parts.arm, shirt, {-0.27f, 0.58f, 0});
    Part(e, hips, "ArmR", parts.arm, shirt, {0.27f, 0.58f, 0});
    Part(e, hips, "LegL", parts.leg, trousers, {-0.11f, 0, 0});
    Part(e, hips, "LegR", parts.leg, trousers, {0.11f, 0, 0});

    auto& animator = root.AddComponent<engine::Animator>();
    animator.controller = std::move(animations);
    return root;
}

}  // namespace game::life
