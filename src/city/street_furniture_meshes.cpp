/*
 * Appends low-poly street models to a mesh the caller owns. Lamps, traffic lights and signs are
 * modelled in a local mesh with the foot at the origin, then copied in through one turn-and-move
 * step, while a tree takes no yaw and is built straight at its base. Seeded variation depends on
 * nothing but its inputs, so building a tree again from the same seed repeats its shape and
 * colour.
 */
#include "city/street_furniture_meshes.h"

#include "platform/graphics/low_poly.h"

namespace game::city {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;
namespace lp = engine::lowpoly;

const Color kPole{0.28f, 0.30f, 0.32f, 1};

// Hashes seed and salt to a repeatable value from 0 to 1, both ends included: the low 16 bits over
// 65535. A different salt for each property keeps size and colours from varying in step.
float Vary(int seed, int salt) {
    unsigned h = static_cast<unsigned>(seed) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Carries a model built around the origin to `base`, turned by yaw.
void Place(engine::Mesh& into, const engine::Mesh& model, Vec3 base, float yaw) {
    lp::Part(into, model, Mat4::TRS(base, Quat::Euler(0, yaw, 0), Vec3::One()), Color::White());
}

}  // namespace

void AddTree(engine::Mesh& m, Vec3 base, int seed) {
    // Runs from 0.8 to 1.3 and scales trunk and crown alike, so they stay joined.
    const float size = 0.8f + Vary(seed, 1) * 0.5f;
    lp::Column(m, base, 0.16f * size, 2.2f * size, 5, {0.36f, 0.25f, 0.16f, 1});
    const Color green{0.26f + Vary(seed, 2) * 0.12f, 0.45f + Vary(seed, 3) * 0.12f,
                      0.18f + Vary(seed, 4) * 0.06f, 1};
    lp::Ball(m, base + Vec3{0, 3.0f * size, 0}, Vec3{1.5f, 1.7f, 1.5f} * size, green);
}

void AddStreetLamp(engine::Mesh& m, Vec3 base, float yaw) {
    engine::Mesh lamp;
    lp::Column(lamp, {}, 0.09f, 6.0f, 6, kPole);
    lp::Block(lamp, {-0.05f, 5.85f, 0}, {0.05f, 5.95f, 1.4f}, kPole);
    lp::Block(lamp, {-0.18f, 5.7f, 1.2f}, {0.18f, 5.9f, 1.75f}, kPole);
    lp::Block(lamp, {-0.14f, 5.64f, 1.25f}, {0.14f, 5.7f, 1.7f}, {1.0f, 0.93f, 0.7f, 1});
    Place(m, lamp, base, yaw);
}

void AddTrafficLight(engine::Mesh& m, Vec3 base, float yaw) {
    engine::Mesh light;
    lp::Column(light, {}, 0.08f, 3.0f, 6, kPole);
    lp::Block(light, {-0.2f, 2.2f, -0.12f}, {0.2f, 3.3f, 0.14f}, {0.12f, 0.12f, 0.13f, 1});
    const Color lamps[3] = {{0.9f, 0.15f, 0.1f, 1}, {0.95f, 0.7f, 0.1f, 1}, {0.2f, 0.85f, 0.3f, 1}};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at 3.05, 2.71 and 2.37; with lamps 0.24 high that leaves 0.10 between them
        // and keeps all three within the housing's 2.2 to 3.3.
        const float y = 3.05f - static_cast<float>(i) * 0.34f;
        // Only the green one shines; the others are dark glass.
        Color c = i == 2 ? lamps[i]
                         : Color{lamps[i].r * 0.35f, lamps[i].g * 0.35f, lamps[i].b * 0.35f, 1};
        lp::Block(light, {-0.11f, y - 0.12f, 0.14f}, {0.11f, y + 0.12f, 0.17f}, c);
    }
    Place(m, light, base, yaw);
}

void AddRoadSign(engine::Mesh& m, Vec3 base, float yaw, int seed) {
    engine::Mesh sign;
    lp::Column(sign, {}, 0.05f, 2.4f, 5, kPole);
    const bool warning = Vary(seed, 9) > 0.5f;
    const Color face = warning ? Color{0.95f, 0.75f, 0.15f, 1} : Color{0.15f, 0.35f, 0.75f, 1};
    auto disc = engine::Mesh::Cylinder(0.36f, 0.04f, 8);
    lp::Part(sign, *disc, Mat4::TRS({0, 2.45f, 0.06f}, Quat::Euler(90, 0, 0), Vec3::One()), face);
    lp::Block(sign, {-0.2f, 2.4f, 0.085f}, {0.2f, 2.5f, 0.095f}, {0.95f, 0.95f, 0.95f, 1});
    Place(m, sign, base, yaw);
}

}  // namespace game::city
