#pragma once

#include "platform/engine/math.h"
#include "platform/graphics/mesh.h"

// Building blocks of the game's flat-shaded, vertex-coloured models: cars, street furniture,
// rooftop clutter and the skyline are put together from these, so one material (white, lit)
// draws a whole model and the renderer can merge many of them.
namespace engine {

// A convex solid given by its 8 corners: bottom 0..3 and top 4..7, both going around the same
// way (back-left, front-left, front-right, back-right). Coinciding corners make wedges. Flat
// faces, no colours.
void AddHexahedron(Mesh& m, const Vec3 c[8]);

namespace lowpoly {

// Every builder below paints what it adds with `color` (a mesh built with them has a colour
// per vertex).
void Solid(Mesh& m, const Vec3 corners[8], Color color);
void Block(Mesh& m, Vec3 lo, Vec3 hi, Color color);
// Another mesh carried through `transform`.
void Part(Mesh& m, const Mesh& part, const Mat4& transform, Color color);
// An upright prism of `sides` faces standing on `base`.
void Column(Mesh& m, Vec3 base, float radius, float height, int sides, Color color);
// A faceted ball (a few rings), for tree crowns.
void Ball(Mesh& m, Vec3 centre, Vec3 radii, Color color);

}  // namespace lowpoly
}  // namespace engine
