/*
 * Builds low-poly car shapes from a model's measurements and hands them out for drawing. Build
 * turns one model into four meshes, a shell and three lamp groups, in one chassis-local frame.
 * CarBodyMeshesFor keeps those parts separate, CarLookMesh merges them into one mesh, and
 * CarWheelMesh makes wheels by size. All three store their results in a CarMeshCache held by the
 * engine, so later calls return the same shared meshes. AddCarBodyVisuals hangs the separate parts
 * on a chassis object, with materials made for that car alone.
 */
#include "platform/vehicle/car_body_meshes.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"
#include "platform/graphics/low_poly.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/vehicle/car_lamps.h"
#include "platform/vehicle/car_models.h"

namespace vehicle {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec3;
namespace lp = engine::lowpoly;

const Color kGlass{0.16f, 0.22f, 0.28f, 1};
const Color kTrim{0.10f, 0.10f, 0.11f, 1};
const Color kChrome{0.78f, 0.78f, 0.80f, 1};

// The painted lower body cut into slices along the car, with arches over the wheels.
struct Lower {
    float w, len, H;
    BodyStyle s;
    // Height of the painted edge at z, in three zones; u runs from -1 at the tail to 1 at the
    // nose, so deckStart is negative when the deck lies behind the centre.
    float Top(float z) const {
        // Nose slopes up to the windscreen, tail down from the deck.
        const float u = z / len;
        if (u >= s.bonnetEnd) {
            // t goes from 0 at the windscreen to 1 at the nose, and squaring it keeps the bonnet
            // nearly level at first. With belt 0.6 and noseTop 0.4, halfway along gives 0.6 - 0.2
            // * 0.25 = 0.55 of H. The floor of 0.01 avoids dividing by zero when bonnetEnd is 1.
            float t = (u - s.bonnetEnd) / std::max(0.01f, 1.0f - s.bonnetEnd);
            return H * (s.belt + (s.noseTop - s.belt) * t * t);
        }
        if (u <= s.deckStart) {
            float t = (s.deckStart - u) / std::max(0.01f, 1.0f + s.deckStart);
            return H * (s.belt + (s.tailTop - s.belt) * t);
        }
        return H * s.belt;
    }
};

// Adds one block under the body line. The height is read only at z0 and z1 and joined straight, so
// a curve within a slice is flattened.
void Slice(Mesh& m, float x0, float x1, float z0, float z1, float bottom, const Lower& body,
           Color c) {
    const float t0 = body.Top(z0), t1 = body.Top(z1);
    // Where a low nose or tail dips to the slice's bottom, the block would be flat or inside out,
    // so it is dropped.
    if (t0 <= bottom + 0.01f || t1 <= bottom + 0.01f) return;
    const Vec3 corners[8] = {{x0, bottom, z0}, {x0, bottom, z1}, {x1, bottom, z1}, {x1, bottom, z0},
                             {x0, t0, z0},     {x0, t1, z1},     {x1, t1, z1},     {x1, t0, z0}};
    lp::Solid(m, corners, c);
}

CarBodyMeshes Build(const CarModel& model) {
    const BodyStyle& s = model.bodyStyle;
    const float w = model.bodySize.x * 0.5f, H = model.bodySize.y, len = model.bodySize.z * 0.5f;
    const Color paint = model.bodyColor;
    Lower body{w, len, H, s};
    CarBodyMeshes out;
    out.shell = std::make_shared<Mesh>();
    out.shell->name = model.objectName + "Body";
    Mesh& m = *out.shell;

    // Lower body: slices between breakpoints; over the wheels the sides start above the tyre.
    const float r = model.wheelRadius;
    // Wheel centre with the suspension half compressed, moved from the car root's frame into the
    // chassis's by taking off bodyBottom. A mount at 0.7, a travel of 0.3 and a bottom at 0.2 give
    // 0.35.
    const float wheelY = model.mountHeight - model.suspensionDistance * 0.5f - model.bodyBottom;
    // The arch clears the tyre by a tenth of its radius, but stays 0.06 under the belt so that a
    // big wheel cannot cut through it.
    const float archTop = std::min(wheelY + r * 1.1f, H * s.belt - 0.06f);
    // Half-width of the part between the wheels, ending 0.05 short of the tyre's inner face; track
    // counts from the centre line. Track 0.75 and wheel width 0.2 give 0.6.
    const float core = std::max(0.2f, model.track - model.wheelWidth * 0.5f - 0.05f);
    const float axles[2] = {-model.wheelBaseRear, model.wheelBaseFront};
    std::vector<float> cuts = {-len, len};
    for (float a : axles) {
        // Clamping keeps an arch on the body: with len 2, an axle at 1.7 and radius 0.35, the far
        // cut of 2.12 becomes 2. It then equals the end cut, and the empty slice between them is
        // skipped below.
        cuts.push_back(std::clamp(a - r * 1.2f, -len, len));
        cuts.push_back(std::clamp(a + r * 1.2f, -len, len));
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const float z0 = cuts[i], z1 = cuts[i + 1];
        if (z1 - z0 < 0.01f) continue;
        // The arch edges are cuts themselves, so the midpoint is enough to tell whether the whole
        // slice lies over a wheel.
        const float mid = (z0 + z1) * 0.5f;
        bool arch = false;
        for (float a : axles) arch = arch || std::fabs(mid - a) < r * 1.2f;
        if (!arch) {
            Slice(m, -w, w, z0, z1, 0.08f, body, paint);
            continue;
        }
        // Over a wheel the slice splits in three: the middle still reaches down to 0.08, while the
        // sides begin at archTop and leave the wheel its opening.
        Slice(m, -core, core, z0, z1, 0.08f, body, paint);
        Slice(m, -w, -core, z0, z1, archTop, body, paint);
        Slice(m, core, w, z0, z1, archTop, body, paint);
    }
    // A dark sill between the arches.
    lp::Block(m, {-w - 0.01f, 0.06f, -model.wheelBaseRear + r * 1.2f},
              {w + 0.01f, 0.2f, model.wheelBaseFront - r * 1.2f}, kTrim);

    // Glass house with a painted roof.
    const float beltY = H * s.belt;
    const float cw = w * s.cabinNarrow;
    const float roofY = H - 0.05f;
    {
        const float zb = len * s.deckStart, zf = len * s.bonnetEnd;
        const float rb = len * s.roofBack, rf = len * s.roofFront;
        const Vec3 c[8] = {{-cw, beltY, zb},         {-cw, beltY, zf},
                           {cw, beltY, zf},          {cw, beltY, zb},
                           {-cw * 0.94f, roofY, rb}, {-cw * 0.94f, roofY, rf},
                           {cw * 0.94f, roofY, rf},  {cw * 0.94f, roofY, rb}};
        lp::Solid(m, c, kGlass);
        lp::Block(m, {-cw * 0.96f, roofY - 0.01f, rb - 0.02f}, {cw * 0.96f, H, rf + 0.02f}, paint);
        // Pillars between windscreen and side glass, and behind the doors.
        for (float side : {-1.0f, 1.0f}) {
            // For side -1 these are -0.99 and -0.93 of cw, for side 1 they are 0.99 and 0.93; min
            // and max below put the smaller x first in both cases, as in Slice's corner order.
            const float x0 = side * cw * 0.99f, x1 = side * cw * 0.93f;
            const Vec3 a[8] = {{std::min(x0, x1), beltY, zf - 0.08f},
                               {std::min(x0, x1), beltY, zf},
                               {std::max(x0, x1), beltY, zf},
                               {std::max(x0, x1), beltY, zf - 0.08f},
                               {std::min(x0, x1) * 0.95f, roofY, rf - 0.08f},
                               {std::min(x0, x1) * 0.95f, roofY, rf},
                               {std::max(x0, x1) * 0.95f, roofY, rf},
                               {std::max(x0, x1) * 0.95f, roofY, rf - 0.08f}};
            lp::Solid(m, a, paint);
            const float pz = (rb + rf) * 0.5f - 0.2f;
            lp::Block(m, {side > 0 ? cw * 0.9f : -cw * 1.0f, beltY, pz - 0.06f},
                      {side > 0 ? cw * 1.0f : -cw * 0.9f, roofY, pz + 0.06f}, paint);
        }
    }
    // Mirrors.
    for (float side : {-1.0f, 1.0f})
        lp::Block(m, {side > 0 ? w : -w - 0.12f, beltY, len * s.bonnetEnd - 0.25f},
                  {side > 0 ? w + 0.12f : -w, beltY + 0.1f, len * s.bonnetEnd - 0.12f}, kTrim);

    // Bumpers, grille and number plates.
    const Color bumper = s.chrome ? kChrome : kTrim;
    const float bumperTop = std::min(0.26f, body.Top(len) - 0.04f);
    lp::Block(m, {-w - 0.02f, 0.05f, len - 0.08f}, {w + 0.02f, bumperTop, len + 0.07f}, bumper);
    lp::Block(m, {-w - 0.02f, 0.05f, -len - 0.07f},
              {w + 0.02f, std::min(0.26f, body.Top(-len) - 0.04f), -len + 0.08f}, bumper);
    const float noseY = body.Top(len);
    // No grille unless the face has more than 0.12 free above the bumper. With 0.15 free it spans
    // 0.02 to 0.11 above the bumper.
    if (noseY - bumperTop > 0.12f)
        lp::Block(m, {-w * 0.45f, bumperTop + 0.02f, len - 0.02f},
                  {w * 0.45f, std::min(noseY - 0.04f, bumperTop + 0.16f), len + 0.015f}, kTrim);
    lp::Block(m, {-0.26f, 0.08f, len + 0.07f}, {0.26f, 0.2f, len + 0.085f},
              {0.95f, 0.95f, 0.9f, 1});
    lp::Block(m, {-0.26f, 0.08f, -len - 0.085f}, {0.26f, 0.2f, -len - 0.07f},
              {0.95f, 0.85f, 0.2f, 1});

    // Lamps: a pair at each end, near the top of the face.
    auto lamps = [&](std::shared_ptr<Mesh>& mesh, float z0, float z1, float inner, float outer,
                     float top, float height, Color c) {
        if (!mesh) mesh = std::make_shared<Mesh>();
        // The floor of 0.06 shortens lamps on a low face: a top of 0.18 and height 0.13 give 0.06
        // to 0.15 instead of 0.02 to 0.15.
        const float y1 = top - 0.03f, y0 = std::max(0.06f, y1 - height);
        for (float side : {-1.0f, 1.0f}) {
            const float a = side * inner, b = side * outer;
            lp::Block(*mesh, {std::min(a, b), y0, z0}, {std::max(a, b), y1, z1}, c);
        }
    };
    const float tailY = body.Top(-len);
    lamps(out.headLamps, len - 0.02f, len + 0.03f, w * 0.55f, w * 0.92f, noseY, 0.13f,
          {1.0f, 0.95f, 0.82f, 1});
    lamps(out.tailLamps, -len - 0.03f, -len + 0.02f, w * 0.62f, w * 0.94f, tailY, 0.14f,
          {0.85f, 0.08f, 0.06f, 1});
    lamps(out.reverseLamps, -len - 0.035f, -len + 0.02f, w * 0.46f, w * 0.6f, tailY, 0.1f,
          {0.95f, 0.95f, 0.95f, 1});
    for (auto* mesh : {&out.shell, &out.headLamps, &out.tailLamps, &out.reverseLamps})
        (*mesh)->MarkChanged();
    return out;
}

// Makes a new material on each call, so that one car's lamps can light without those of another
// car sharing the mesh. White leaves the colour to the mesh's vertices.
std::shared_ptr<engine::Material> LampMaterial(const std::string& name) {
    auto mat = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, name);
    mat->SetColor(Color::White());
    return mat;
}

// One engine's built bodies and wheels; another engine (with models of its own under the same
// names) builds its own.
struct CarMeshCache : engine::EngineModule {
    // A std::map keeps its entries in place as others are added, so the reference CarBodyMeshesFor
    // returns survives later builds.
    std::map<std::string, CarBodyMeshes> bodies;
    std::map<std::string, std::shared_ptr<Mesh>> looks;
    std::map<std::pair<float, float>, std::shared_ptr<Mesh>> wheels;

    static CarMeshCache& Of(engine::Engine& e) {
        if (auto* c = e.Module<CarMeshCache>()) return *c;
        return e.AddModule<CarMeshCache>();
    }
};

}  // namespace

// The key is objectName alone, so models in one engine that differ in size or paint need different
// names. Looking up first means Build runs only on a miss.
const CarBodyMeshes& CarBodyMeshesFor(engine::Engine& e, const CarModel& model) {
    auto& built = CarMeshCache::Of(e).bodies;
    auto it = built.find(model.objectName);
    if (it == built.end()) it = built.emplace(model.objectName, Build(model)).first;
    return it->second;
}

std::shared_ptr<Mesh> CarLookMesh(engine::Engine& e, const CarModel& model) {
    // Indexing adds a null entry on first use, and slot refers to that entry, so assigning to it
    // fills the cache.
    auto& slot = CarMeshCache::Of(e).looks[model.objectName];
    if (slot) return slot;
    const CarBodyMeshes body = Build(model);
    slot = std::make_shared<Mesh>();
    slot->name = model.objectName + "Look";
    const engine::Mat4 same = engine::Mat4::TRS({}, engine::Quat::Identity(), Vec3::One());
    for (const auto& part : {body.shell, body.headLamps, body.tailLamps, body.reverseLamps})
        slot->Append(*part, same);
    slot->MarkChanged();
    return slot;
}

std::shared_ptr<Mesh> CarWheelMesh(engine::Engine& e, float radius, float width) {
    auto& slot = CarMeshCache::Of(e).wheels[{radius, width}];
    if (slot) return slot;
    slot = std::make_shared<Mesh>();
    slot->name = "Wheel";
    Mesh& m = *slot;
    const engine::Quat sideways = engine::Quat::Euler(0, 0, 90);
    auto tyre = Mesh::Cylinder(radius, width, 16);
    lp::Part(m, *tyre, engine::Mat4::TRS({}, sideways, Vec3::One()), {0.07f, 0.07f, 0.075f, 1});
    // Rim, spokes and hub are wider than the tyre by 0.02, 0.04 and 0.06, so each layer shows on
    // the flanks instead of being buried.
    auto rim = Mesh::Cylinder(radius * 0.64f, width + 0.02f, 12);
    lp::Part(m, *rim, engine::Mat4::TRS({}, sideways, Vec3::One()), {0.72f, 0.73f, 0.76f, 1});
    // Five spokes in a darker grey, and the hub.
    for (int k = 0; k < 5; ++k) {
        // Each spoke is 0.58 of the radius long and centred 0.3 out, so it runs from 0.01 to 0.59
        // and stays inside the rim at 0.64. One rotation both places and tilts it, which keeps it
        // pointing outward.
        auto spoke = Mesh::Box({width + 0.04f, radius * 0.16f, radius * 0.58f});
        lp::Part(m, *spoke,
                 engine::Mat4::TRS(engine::Quat::Euler(static_cast<float>(k) * 72.0f, 0, 0) *
                                       Vec3{0, 0, radius * 0.3f},
                                   engine::Quat::Euler(static_cast<float>(k) * 72.0f, 0, 0),
                                   Vec3::One()),
                 {0.32f, 0.33f, 0.36f, 1});
    }
    auto hub = Mesh::Cylinder(radius * 0.16f, width + 0.06f, 6);
    lp::Part(m, *hub, engine::Mat4::TRS({}, sideways, Vec3::One()), {0.2f, 0.2f, 0.22f, 1});
    m.MarkChanged();
    return slot;
}

void AddCarBodyVisuals(engine::GameObject& chassis, const CarModel& model) {
    engine::Engine& e = chassis.engine();
    const CarBodyMeshes& meshes = CarBodyMeshesFor(e, model);
    auto shellPaint = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque,
                                                         model.objectName + " Paint");
    shellPaint->SetColor(Color::White());
    chassis.AddComponent<engine::MeshRenderer>(meshes.shell, shellPaint);
    auto& lamps = chassis.AddComponent<CarLamps>();
    auto add = [&](const char* name, const std::shared_ptr<Mesh>& mesh) {
        engine::GameObject& o = e.CreateObject(name, &chassis);
        auto mat = LampMaterial(name);
        auto& r = o.AddComponent<engine::MeshRenderer>(mesh, mat);
        r.castShadows = false;
        return mat;
    };
    lamps.head = add("HeadLamps", meshes.headLamps);
    lamps.tail = add("TailLamps", meshes.tailLamps);
    lamps.reverse = add("ReverseLamps", meshes.reverseLamps);
    // Comes after the three materials are assigned, since it sets their starting state.
    lamps.Apply(false, false);
}

}  // namespace vehicle
