/*
 * Builds coloured solids by appending geometry to a mesh and then painting just the vertices that
 * were added. Block goes through Solid, while Column and Ball make a separate mesh and pass it to
 * Part.
 */
#include "platform/graphics/low_poly.h"

namespace engine::lowpoly {
namespace {

// `from` is the vertex count before the addition. Older vertices without a colour become white,
// and the rest get `color`: with from = 4 and 10 positions, 4 to 9 are painted.
void PaintNew(Mesh& m, size_t from, Color color) {
    m.colors.resize(from, Color::White());
    m.colors.resize(m.positions.size(), color);
}

}  // namespace

void Solid(Mesh& m, const Vec3 corners[8], Color color) {
    const size_t from = m.positions.size();
    AddHexahedron(m, corners);
    PaintNew(m, from, color);
}

void Block(Mesh& m, Vec3 lo, Vec3 hi, Color color) {
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                       {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z},
                       {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    Solid(m, c, color);
}

void Part(Mesh& m, const Mesh& part, const Mat4& transform, Color color) {
    const size_t from = m.positions.size();
    // Fills in missing colours of the older vertices before Append adds its own.
    m.colors.resize(from, Color::White());
    m.Append(part, transform, color);
    PaintNew(m, from, color);
}

void Column(Mesh& m, Vec3 base, float radius, float height, int sides, Color color) {
    auto prism = Mesh::Cylinder(radius, height, sides);
    // Raised by half the height to stand on `base`: a height of 3 lifts it by 1.5.
    Part(m, *prism, Mat4::TRS(base + Vec3{0, height * 0.5f, 0}, Quat::Identity(), Vec3::One()),
         color);
}

void Ball(Mesh& m, Vec3 centre, Vec3 radii, Color color) {
    auto ball = Mesh::Sphere(1, 4, 6);
    // Flat faces: every triangle gets its own corners and normal.
    Mesh flat;
    for (size_t i = 0; i + 2 < ball->indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            flat.positions.push_back(ball->positions[ball->indices[i + static_cast<size_t>(k)]]);
            // The index is the list's size before the push, so it matches the position just added.
            flat.indices.push_back(static_cast<uint32_t>(flat.indices.size()));
        }
    // Scaled before the normals are computed, so they fit the stretched shape.
    for (Vec3& p : flat.positions) p = {p.x * radii.x, p.y * radii.y, p.z * radii.z};
    flat.RecalculateNormals();
    Part(m, flat, Mat4::TRS(centre, Quat::Identity(), Vec3::One()), color);
}

}  // namespace engine::lowpoly
