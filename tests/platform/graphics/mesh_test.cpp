/*
 * Checks the generated meshes for size, winding and normals, and the repair of broken index data.
 * Indices are read in threes, and the cross product of two edges gives the side a triangle faces.
 * Solids are tested against their centre, the plane against the up axis, and the car body against
 * its stored normals.
 */
#include "platform/graphics/mesh.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace {

// Front faces wind clockwise seen from outside, so the cross product of the edges points out of
// a convex solid.
int InwardTriangles(const engine::Mesh& m) {
    // The box, sphere and cylinder all contain the centre of their bounds, so a line from there to
    // the middle of a triangle points outward.
    engine::Vec3 centre = m.bounds().center;
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        engine::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                     c = m.positions[m.indices[i + 2]];
        engine::Vec3 n = engine::Vec3::Cross(b - a, c - a);
        // A triangle without area has a zero cross product, so <= counts it as a failure as well.
        if (engine::Vec3::Dot(n, (a + b + c) / 3.0f - centre) <= 0) ++inward;
    }
    return inward;
}

TEST(MeshBuilders, ConvexSolidsFaceOutwardAndHaveTheirSize) {
    struct Case {
        const char* name;
        std::shared_ptr<engine::Mesh> mesh;
        engine::Vec3 size;
    };
    // The sphere and cylinder take a radius, so 1.5 gives a size of 3, and 0.5 with height 2 gives
    // 1 x 2 x 1.
    for (const Case& c : {Case{"box", engine::Mesh::Box({2, 3, 4}), {2, 3, 4}},
                          Case{"sphere", engine::Mesh::Sphere(1.5f), {3, 3, 3}},
                          Case{"cylinder", engine::Mesh::Cylinder(0.5f, 2, 24), {1, 2, 1}}}) {
        SCOPED_TRACE(c.name);
        // An empty mesh would pass the winding check with 0 inward triangles, so it is ruled out
        // first.
        ASSERT_FALSE(c.mesh->indices.empty());
        EXPECT_EQ(InwardTriangles(*c.mesh), 0);
        EXPECT_EQ(c.mesh->normals.size(), c.mesh->positions.size());
        engine::Vec3 s = c.mesh->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 0.02f);
        EXPECT_NEAR(s.y, c.size.y, 0.02f);
        EXPECT_NEAR(s.z, c.size.z, 0.02f);
    }
}

TEST(MeshBuilders, PlaneFacesUpAndCarBodyHasItsSize) {
    auto plane = engine::Mesh::Plane(10, 20, 4);
    for (size_t i = 0; i < plane->indices.size(); i += 3) {
        engine::Vec3 a = plane->positions[plane->indices[i]],
                     b = plane->positions[plane->indices[i + 1]],
                     c = plane->positions[plane->indices[i + 2]];
        EXPECT_GT(engine::Vec3::Cross(b - a, c - a).y, 0);
    }
    auto car = engine::Mesh::CarBody({1.8f, 1.4f, 4.2f});
    // The body stands on y = 0 and is not centred on it, so its top is at the full height of 1.4.
    EXPECT_NEAR(car->bounds().min().y, 0, 1e-4f);
    EXPECT_NEAR(car->bounds().max().y, 1.4f, 1e-4f);
    EXPECT_NEAR(car->bounds().size().z, 4.2f, 1e-3f);
    EXPECT_NEAR(car->bounds().size().x, 1.8f, 1e-3f);
    // Every face's stored normal agrees with its winding.
    for (size_t i = 0; i < car->indices.size(); i += 3) {
        uint32_t ia = car->indices[i];
        engine::Vec3 a = car->positions[ia], b = car->positions[car->indices[i + 1]],
                     c = car->positions[car->indices[i + 2]];
        // Only the sign matters: the normal of the triangle's first vertex must lie within 90
        // degrees of the face direction.
        EXPECT_GT(engine::Vec3::Dot(engine::Vec3::Cross(b - a, c - a), car->normals[ia]), 0);
    }
}

TEST(Mesh, ValidateDropsBrokenTrianglesWithAnError) {
    engine::Mesh m;
    m.name = "Broken";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // The first three indices form a good triangle. The second triangle names vertex 7 of only 3,
    // and the last index has no partners, so just 0, 1, 2 remain.
    m.indices = {0, 1, 2, 0, 1, 7, 2};
    engine::LogCapture log;
    EXPECT_FALSE(m.Validate());
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
    // No normals were supplied, so Validate has to fill in one for each position.
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
}

}  // namespace
