/*
 * Builds the ready-made shapes from flat faces and vertex grids. A builder fills a new mesh's
 * arrays, then calls MarkChanged() so that the bounds cover them. Box and CarBody go through
 * AddHexahedron(), which turns eight corners into outward faces with AddQuad() and AddTriangle();
 * Quad and the cylinder's caps use these helpers directly. Winding is settled by comparing a cross
 * product with an outward direction, except in Plane, whose index order is fixed.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/low_poly.h"
#include "platform/graphics/mesh.h"

namespace engine {

namespace {

// Adds a flat quad p0..p3 (in order around its edge) facing `outward`, wound so that the face
// is a front face seen from that side.
void AddQuad(Mesh& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    Vec3 n = outward.Normalized();
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Vec3 p[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(n);
        m.uvs.push_back(uv[i]);
    }
    // A positive dot product means the given order already faces outward. For a Quad of size 1, p1
    // - p0 is (0, 1, 0) and p2 - p0 is (1, 1, 0); their cross product (0, 0, -1) matches the
    // normal, so the order is kept.
    bool clockwise = Vec3::Dot(Vec3::Cross(p1 - p0, p2 - p0), n) > 0;
    if (clockwise) {
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    Vec3 n = outward.Normalized();
    for (Vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}});
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), n) > 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
}

// The corner order may give either sign, so the normal is flipped when it points toward awayFrom.
// This works for convex shapes with that point inside.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 awayFrom) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    return Vec3::Dot(n, a - awayFrom) < 0 ? -n : n;
}

}  // namespace

// Corners 0 to 3 go around one end and 4 to 7 around the other, with i + 4 opposite i; the face
// table relies on this. The solid has to be convex, as outward is judged from the average of the
// corners. Refreshing the bounds and version with MarkChanged() is left to the caller.
void AddHexahedron(Mesh& m, const Vec3 c[8]) {
    Vec3 centre;
    for (int i = 0; i < 8; ++i) centre += c[i];
    centre = centre / 8.0f;
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        // Corners that coincide (wedges) leave a triangle, or nothing.
        Vec3 pts[4];
        int n = 0;
        for (int k = 0; k < 4; ++k) {
            Vec3 p = c[f[k]];
            bool dup = false;
            // The limit applies to the squared distance, so corners closer than 0.00001 count as
            // one.
            for (int j = 0; j < n; ++j) dup = dup || (pts[j] - p).SqrLength() < 1e-10f;
            if (!dup) pts[n++] = p;
        }
        if (n < 3) continue;
        Vec3 normal = FaceNormal(pts[0], pts[1], pts[2], centre);
        // Three distinct corners can still lie on one line; such a face has no area and no usable
        // normal, so it is left out.
        if (Vec3::Cross(pts[1] - pts[0], pts[2] - pts[0]).SqrLength() < 1e-12f) continue;
        if (n == 3)
            AddTriangle(m, pts[0], pts[1], pts[2], normal);
        else
            AddQuad(m, pts[0], pts[1], pts[2], pts[3], normal);
    }
}

namespace {

// Corners follow the order AddHexahedron() expects, the four at lo.y first. A box with distinct
// corners comes out as 24 vertices and 12 triangles, since its faces share no vertices.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi) {
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                       {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z},
                       {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    AddHexahedron(m, c);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    AddBox(*m, size * -0.5f, size * 0.5f);
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // At least one segment avoids dividing by zero below; the upper limit caps the grid at 257 by
    // 257 vertices.
    segments = std::max(1, std::min(segments, 256));
    const int n = segments + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / segments, v = static_cast<float>(z) / segments;
            m->positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m->normals.push_back(Vec3::Up());
            m->uvs.push_back({u, v});
        }
    for (int z = 0; z < segments; ++z)
        for (int x = 0; x < segments; ++x) {
            // With 2 segments a row has n = 3 vertices, so the cell at x = 1, z = 1 uses vertices
            // 4, 5, 7 and 8.
            uint32_t i0 = static_cast<uint32_t>(z * n + x), i1 = i0 + 1;
            uint32_t i2 = i0 + static_cast<uint32_t>(n), i3 = i2 + 1;
            // Seen from above (+Y): clockwise.
            m->indices.insert(m->indices.end(), {i0, i2, i3, i0, i3, i1});
        }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int sides) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    sides = std::max(3, std::min(sides, 256));
    const float h = height * 0.5f;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 b0 = d0 * radius + Vec3{0, -h, 0}, b1 = d1 * radius + Vec3{0, -h, 0};
        Vec3 t0 = d0 * radius + Vec3{0, h, 0}, t1 = d1 * radius + Vec3{0, h, 0};
        // Smooth side: per-vertex normals.
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        // Neighbouring sides repeat the vertices of their common edge with the same radial normal,
        // so shading runs on smoothly across it. The repeats also let the last side end at u = 1
        // while the first starts at u = 0.
        for (auto [p, n] :
             {std::pair{b0, d0}, std::pair{t0, d0}, std::pair{t1, d1}, std::pair{b1, d1}}) {
            m->positions.push_back(p);
            m->normals.push_back(n);
        }
        float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        m->uvs.insert(m->uvs.end(), {Vec2{u0, 0}, Vec2{u0, 1}, Vec2{u1, 1}, Vec2{u1, 0}});
        Vec3 mid = (d0 + d1).Normalized();
        if (Vec3::Dot(Vec3::Cross(t0 - b0, t1 - b0), mid) > 0)
            m->indices.insert(m->indices.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            m->indices.insert(m->indices.end(),
                              {base, base + 2, base + 1, base, base + 3, base + 2});
        AddTriangle(*m, Vec3{0, h, 0}, t0, t1, Vec3::Up());
        AddTriangle(*m, Vec3{0, -h, 0}, b0, b1, -Vec3::Up());
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int sectors) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    rings = std::max(2, std::min(rings, 128));
    sectors = std::max(3, std::min(sectors, 256));
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;  // 0 at the top
        // Runs one past the last sector so that the seam has two columns at the same place, one
        // with u = 0 and one with u = 1. The default sphere has 13 * 17 = 221 vertices.
        for (int s = 0; s <= sectors; ++s) {
            float theta = 2 * kPi * s / sectors;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back(
                {static_cast<float>(s) / sectors, 1.0f - static_cast<float>(r) / rings});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(sectors + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t b = a + stride, c = b + 1, d = a + 1;
            // In the top ring a and d coincide, and in the bottom ring b and c do, so each sector
            // there keeps only one of its two triangles.
            for (auto tri : {std::array<uint32_t, 3>{a, b, c}, std::array<uint32_t, 3>{a, c, d}}) {
                Vec3 pa = m->positions[tri[0]], pb = m->positions[tri[1]],
                     pc = m->positions[tri[2]];
                Vec3 cr = Vec3::Cross(pb - pa, pc - pa);
                if (cr.SqrLength() < 1e-14f) continue;  // collapsed at the poles
                // The sphere is centred on the origin, so the sum of the corners points outward.
                if (Vec3::Dot(cr, pa + pb + pc) > 0)
                    m->indices.insert(m->indices.end(), {tri[0], tri[1], tri[2]});
                else
                    m->indices.insert(m->indices.end(), {tri[0], tri[2], tri[1]});
            }
        }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::CarBody(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "CarBody";
    const float w = size.x * 0.5f, len = size.z * 0.5f, H = size.y;
    const float belt = H * 0.5f;
    // Chassis: from the bottom to the belt line, full length.
    AddBox(*m, {-w, 0, -len}, {w, belt, len});
    // Bonnet: a wedge sloping down toward the front bumper.
    {
        const float z0 = len * 0.35f, z1 = len;
        // The front top corners 5 and 6 equal the bottom corners 1 and 2, so AddHexahedron() drops
        // the front face and makes the two sides triangles. At the default height of 1.4 the belt
        // lies at 0.7 and the rear edge rises to 0.812.
        const Vec3 c[8] = {{-w, belt, z0},
                           {-w, belt, z1},
                           {w, belt, z1},
                           {w, belt, z0},
                           {-w, belt + H * 0.08f, z0},
                           {-w, belt, z1},
                           {w, belt, z1},
                           {w, belt + H * 0.08f, z0}};
        AddHexahedron(*m, c);
    }
    // Cabin: narrower, with a raked windscreen and rear window.
    {
        const float cw = w * 0.86f;
        // With the default length of 4.2, len is 2.1: the windscreen leans from z = 0.735 at the
        // belt back to 0.042 at the roof, and the rear window from -1.47 forward to -0.945.
        const float zb = -len * 0.7f, zf = len * 0.35f;
        const float roofB = -len * 0.45f, roofF = len * 0.02f;
        const Vec3 c[8] = {{-cw, belt, zb},        {-cw, belt, zf},         {cw, belt, zf},
                           {cw, belt, zb},         {-cw * 0.92f, H, roofB}, {-cw * 0.92f, H, roofF},
                           {cw * 0.92f, H, roofF}, {cw * 0.92f, H, roofB}};
        AddHexahedron(*m, c);
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float x = width * 0.5f, y = height * 0.5f;
    AddQuad(*m, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, {0, 0, -1});
    m->MarkChanged();
    return m;
}

}  // namespace engine
