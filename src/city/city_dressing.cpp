#include "city/city_dressing.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "city/street_furniture_meshes.h"
#include "city/street_posts.h"
#include "platform/graphics/low_poly.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"

namespace game::city {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec3;
namespace lp = engine::lowpoly;

constexpr float kStreet = 22.0f;  // street width between blocks, as the layout lays them
constexpr float kCell = 80.0f;
constexpr float kPaintY = 0.012f;
constexpr float kDetailDistance = 240.0f;

const Color kLinePaint{0.93f, 0.92f, 0.86f, 1};
const Color kCentrePaint{0.95f, 0.78f, 0.25f, 1};
const Color kKerb{0.72f, 0.71f, 0.68f, 1};
const Color kIron{0.16f, 0.16f, 0.17f, 1};

float Hash01(int a, int b, int salt) {
    unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u ^
                 static_cast<unsigned>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Dressing stays out of the shadow pass: thousands of small faces for little shade.
void AddRenderer(engine::GameObject& parent, const std::string& name,
                 const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<engine::Material>& material) {
    auto& o = parent.engine().CreateObject(name, &parent);
    o.AddComponent<engine::MeshRenderer>(mesh, material).castShadows = false;
}

// The land, skyline and hills beyond the border. The map sizes itself to every renderer in the
// scene when it starts, and it should cover the streets, not the horizon: so these renderers are
// made on the first frame's late update, after every component has started.
class HorizonScenery : public engine::Component {
public:
    struct Piece {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<engine::Material> material;
    };
    std::vector<Piece> pending;

    void LateUpdate() override {
        for (Piece& p : pending) AddRenderer(gameObject(), p.name, p.mesh, p.material);
        pending.clear();
        SetEnabled(false);
    }
};

// Meshes gathered per ground cell: flat paint apart from solids.
class Cells {
public:
    Mesh& Paint(Vec3 at) { return cells_[Key(at)].paint; }
    Mesh& Solid(Vec3 at) { return cells_[Key(at)].solid; }
    // Land, skyline and hills: seen from anywhere, so they have no distance of their own.
    Mesh& Far(Vec3 at) { return cells_[Key(at)].far; }
    // Far buildings: the same, with windows.
    Mesh& Skyline(Vec3 at) { return cells_[Key(at)].skyline; }

    // Makes the renderers; returns each cell's merged solid dressing, which posts are part of.
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> Build(engine::GameObject& root,
                                                               HorizonScenery& horizon) {
        std::map<std::pair<int, int>, std::shared_ptr<Mesh>> solids;
        auto near = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Dressing");
        near->SetColor(Color::White());
        // Paint, kerbs and furniture shrink to a few pixels long before the haze takes them.
        near->SetFloat("_DrawDistance", kDetailDistance);
        auto far = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Horizon");
        far->SetColor(Color::White());
        auto skyline = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Skyline");
        skyline->SetColor(Color::White());
        skyline->SetFloat("_Pattern", 1);
        for (auto& [key, meshes] : cells_) {
            const std::string cell =
                "_" + std::to_string(key.first) + "_" + std::to_string(key.second);
            // The horizon's pieces wait for the first frame (see HorizonScenery).
            auto add = [&](Mesh& m, const char* kind,
                           const std::shared_ptr<engine::Material>& material,
                           bool now) -> std::shared_ptr<Mesh> {
                if (m.positions.empty()) return nullptr;
                auto mesh = std::make_shared<Mesh>(std::move(m));
                mesh->name = kind;
                mesh->MarkChanged();
                if (now)
                    AddRenderer(root, kind + cell, mesh, material);
                else
                    horizon.pending.push_back({kind + cell, mesh, material});
                return mesh;
            };
            add(meshes.paint, "Paint", near, true);
            solids[key] = add(meshes.solid, "Dressing", near, true);
            add(meshes.far, "Horizon", far, false);
            add(meshes.skyline, "Skyline", skyline, false);
        }
        return solids;
    }

    static std::pair<int, int> Key(Vec3 p) {
        return {static_cast<int>(std::floor(p.x / kCell)),
                static_cast<int>(std::floor(p.z / kCell))};
    }

private:
    struct Cell {
        Mesh paint, solid, far, skyline;
    };
    std::map<std::pair<int, int>, Cell> cells_;
};

// A flat rectangle on the road from `a` along `along` (unit, in XZ) for `length`, `width` wide.
void Stripe(Mesh& m, Vec3 a, Vec3 along, float length, float width, Color c) {
    const Vec3 side{-along.z, 0, along.x};
    const Vec3 p0 = a + side * (width * -0.5f), p1 = a + side * (width * 0.5f);
    const Vec3 p2 = p1 + along * length, p3 = p0 + along * length;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {p0, p1, p2, p3}) {
        m.positions.push_back({p.x, kPaintY, p.z});
        m.normals.push_back(Vec3::Up());
        m.uvs.push_back({});
        m.colors.push_back(c);
    }
    // Wound like Mesh::Plane, whose top is its front face.
    const Vec3 n = Vec3::Cross(p1 - p0, p2 - p0);
    if (n.y > 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

struct Side {
    Vec3 start;    // block corner on the kerb
    Vec3 along;    // unit, along the kerb
    Vec3 out;      // unit, from the block into the street
    float length;  // kerb to kerb
};

std::vector<Side> SidesOf(const Piece& block) {
    const float x0 = block.center.x - block.size.x / 2, x1 = block.center.x + block.size.x / 2;
    const float z0 = block.center.z - block.size.z / 2, z1 = block.center.z + block.size.z / 2;
    return {{{x0, 0, z0}, {1, 0, 0}, {0, 0, -1}, x1 - x0},
            {{x0, 0, z1}, {1, 0, 0}, {0, 0, 1}, x1 - x0},
            {{x0, 0, z0}, {0, 0, 1}, {-1, 0, 0}, z1 - z0},
            {{x1, 0, z0}, {0, 0, 1}, {1, 0, 0}, z1 - z0}};
}

// Lines down the street beside one kerb, a zebra crossing and a stop line at each end.
void PaintStreet(Cells& cells, const Side& s, const CityBounds& b) {
    const Vec3 centre = s.start + s.out * (kStreet * 0.5f);
    if (centre.x < b.minX + 4 || centre.x > b.maxX - 4 || centre.z < b.minZ + 4 ||
        centre.z > b.maxZ - 4)
        return;
    Mesh& m = cells.Paint(centre + s.along * (s.length * 0.5f));
    const float clear = 4.2f;
    for (float off : {-0.16f, 0.16f})
        Stripe(m, centre + s.out * off + s.along * clear, s.along, s.length - 2 * clear, 0.12f,
               kCentrePaint);
    for (float lane : {-5.5f, 5.5f})
        for (float t = clear; t + 3 <= s.length - clear; t += 6)
            Stripe(m, centre + s.out * lane + s.along * t, s.along, 3, 0.14f, kLinePaint);
    for (int end = 0; end < 2; ++end) {
        const float t = end == 0 ? 0.4f : s.length - 3.2f;
        for (float d = 1.0f; d < kStreet - 0.5f; d += 1.1f)
            Stripe(m, s.start + s.out * d + s.along * t, s.along, 2.8f, 0.55f, kLinePaint);
        // The stop line across the lanes that arrive at this end.
        const float stopAt = end == 0 ? 3.7f : s.length - 3.7f;
        const float d0 = end == 0 ? kStreet * 0.5f : 0.2f;
        Stripe(m, s.start + s.out * (d0 + 0.1f) + s.along * stopAt, s.out, kStreet * 0.5f - 0.4f,
               0.4f, kLinePaint);
    }
    // A drain at the kerb and a manhole in a lane.
    Mesh& solid = cells.Solid(centre);
    for (float t = 10; t < s.length - 8; t += 16) {
        Vec3 p = s.start + s.out * 0.4f + s.along * t;
        lp::Block(solid, {p.x - 0.3f, 0, p.z - 0.3f}, {p.x + 0.3f, 0.02f, p.z + 0.3f}, kIron);
    }
    const Vec3 hole = centre + s.out * 2.8f + s.along * (s.length * 0.5f);
    lp::Column(solid, hole, 0.4f, 0.018f, 8, {0.22f, 0.22f, 0.23f, 1});
}

void Kerbs(Cells& cells, const Piece& block) {
    const float top = block.center.y + block.size.y / 2 + 0.015f;
    const float x0 = block.center.x - block.size.x / 2, x1 = block.center.x + block.size.x / 2;
    const float z0 = block.center.z - block.size.z / 2, z1 = block.center.z + block.size.z / 2;
    Mesh& m = cells.Solid(block.center);
    const float k = 0.3f;
    lp::Block(m, {x0 - 0.02f, 0, z0 - 0.02f}, {x1 + 0.02f, top, z0 + k}, kKerb);
    lp::Block(m, {x0 - 0.02f, 0, z1 - k}, {x1 + 0.02f, top, z1 + 0.02f}, kKerb);
    lp::Block(m, {x0 - 0.02f, 0, z0 + k}, {x0 + k, top, z1 - k}, kKerb);
    lp::Block(m, {x1 - k, 0, z0 + k}, {x1 + 0.02f, top, z1 - k}, kKerb);
}

// A post of the dressing and the cell whose merged mesh draws it.
struct PostInCell {
    StreetPosts::Post post;
    std::pair<int, int> cell;
};

// Draws a post into its cell's mesh with `draw` and notes where its triangles went.
template <class Draw>
void AddPost(std::vector<PostInCell>& placed, Cells& cells, StreetPosts::Kind kind, Vec3 at,
             Vec3 size, float yaw, int seed, Draw draw) {
    Mesh& m = cells.Solid(at);
    StreetPosts::Post post;
    post.kind = kind;
    post.base = at;
    post.yaw = yaw;
    post.seed = seed;
    post.size = size;
    post.firstVertex = static_cast<uint32_t>(m.positions.size());
    draw(m);
    post.vertexCount = static_cast<uint32_t>(m.positions.size()) - post.firstVertex;
    placed.push_back({post, Cells::Key(at)});
}

// Trees and lamps along each kerb, traffic lights at the corners, a sign now and then.
void Furniture(std::vector<PostInCell>& placed, Cells& cells, const Piece& block, int index) {
    using Kind = StreetPosts::Kind;
    const float top = block.center.y + block.size.y / 2;
    int n = 0;
    for (const Side& s : SidesOf(block)) {
        const float yaw = std::atan2(s.out.x, s.out.z) * engine::kRad2Deg;
        for (float t = 7; t < s.length - 6; t += 8, ++n) {
            Vec3 p = s.start + s.along * t - s.out * 1.3f;
            p.y = top;
            if (n % 3 == 1) {
                AddPost(placed, cells, Kind::Lamp, p, {0.25f, 6, 0.25f}, yaw, 0,
                        [&](Mesh& m) { AddStreetLamp(m, p, yaw); });
            } else {
                const int seed = index * 31 + n;
                AddPost(placed, cells, Kind::Tree, p, {0.4f, 3, 0.4f}, yaw, seed,
                        [&](Mesh& m) { AddTree(m, p, seed); });
            }
        }
        Vec3 corner = s.start - s.out * 1.0f + s.along * 1.0f;
        corner.y = top;
        AddPost(placed, cells, Kind::TrafficLight, corner, {0.2f, 3, 0.2f}, yaw, 0,
                [&](Mesh& m) { AddTrafficLight(m, corner, yaw); });
        if (Hash01(index, n, 5) > 0.6f) {
            Vec3 sign = s.start + s.along * (s.length * 0.5f + 2) - s.out * 0.7f;
            sign.y = top;
            AddRoadSign(cells.Solid(sign), sign, yaw, index + n);
        }
    }
}

// Roof edge, rooftop boxes and tanks, and in the old town shop awnings on the ground floor.
void Rooftops(Cells& cells, const Piece& b, int index) {
    const float x0 = b.center.x - b.size.x / 2, x1 = b.center.x + b.size.x / 2;
    const float z0 = b.center.z - b.size.z / 2, z1 = b.center.z + b.size.z / 2;
    const float y0 = b.center.y - b.size.y / 2, y1 = b.center.y + b.size.y / 2;
    Mesh& m = cells.Solid(b.center);
    const Color edge{b.color.r * 0.8f, b.color.g * 0.8f, b.color.b * 0.8f, 1};
    const float e = 0.35f, h = 0.7f;
    lp::Block(m, {x0 - 0.1f, y1, z0 - 0.1f}, {x1 + 0.1f, y1 + h, z0 + e}, edge);
    lp::Block(m, {x0 - 0.1f, y1, z1 - e}, {x1 + 0.1f, y1 + h, z1 + 0.1f}, edge);
    lp::Block(m, {x0 - 0.1f, y1, z0 + e}, {x0 + e, y1 + h, z1 - e}, edge);
    lp::Block(m, {x1 - e, y1, z0 + e}, {x1 + 0.1f, y1 + h, z1 - e}, edge);
    const Color box{0.62f, 0.63f, 0.64f, 1};
    const int boxes = 1 + static_cast<int>(Hash01(index, 1, 7) * 3);
    for (int k = 0; k < boxes; ++k) {
        float bx = x0 + 2 + Hash01(index, k, 11) * (b.size.x - 6);
        float bz = z0 + 2 + Hash01(index, k, 13) * (b.size.z - 6);
        lp::Block(m, {bx, y1, bz}, {bx + 2.2f, y1 + 1.4f, bz + 1.6f}, box);
    }
    if (Hash01(index, 2, 17) > 0.45f) {
        Vec3 tank{x0 + b.size.x * 0.7f, y1, z0 + b.size.z * 0.3f};
        for (float dx : {-0.8f, 0.8f})
            for (float dz : {-0.8f, 0.8f})
                lp::Block(m, tank + Vec3{dx - 0.08f, 0, dz - 0.08f},
                          tank + Vec3{dx + 0.08f, 1.6f, dz + 0.08f}, {0.3f, 0.28f, 0.26f, 1});
        lp::Column(m, tank + Vec3{0, 1.6f, 0}, 1.25f, 2.4f, 10, {0.55f, 0.4f, 0.3f, 1});
        lp::Column(m, tank + Vec3{0, 4.0f, 0}, 0.9f, 0.5f, 10, {0.45f, 0.33f, 0.25f, 1});
    }
    if (b.name.find("OldTown") == std::string::npos && Hash01(index, 3, 19) > 0.3f) return;
    static const Color awnings[] = {{0.75f, 0.2f, 0.16f, 1},
                                    {0.18f, 0.45f, 0.35f, 1},
                                    {0.9f, 0.65f, 0.2f, 1},
                                    {0.2f, 0.35f, 0.6f, 1}};
    const Color c = awnings[index % 4];
    const float a0 = y0 + 3.3f, a1 = y0 + 2.8f, out = 1.4f;
    // One awning per face, a little narrower than the wall.
    const Vec3 faces[4][2] = {{{x0 + 1, 0, z0}, {x1 - 1, 0, z0}},
                              {{x1 - 1, 0, z1}, {x0 + 1, 0, z1}},
                              {{x0, 0, z1 - 1}, {x0, 0, z0 + 1}},
                              {{x1, 0, z0 + 1}, {x1, 0, z1 - 1}}};
    const Vec3 outs[4] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 4; ++f) {
        Vec3 p = faces[f][0], q = faces[f][1], o = outs[f] * out;
        const Vec3 corners[8] = {p + Vec3{0, a0 - 0.1f, 0},
                                 p + o + Vec3{0, a1 - 0.1f, 0},
                                 q + o + Vec3{0, a1 - 0.1f, 0},
                                 q + Vec3{0, a0 - 0.1f, 0},
                                 p + Vec3{0, a0, 0},
                                 p + o + Vec3{0, a1, 0},
                                 q + o + Vec3{0, a1, 0},
                                 q + Vec3{0, a0, 0}};
        lp::Solid(m, corners, c);
    }
}

// Open land, far buildings and hills all around, fading into the haze.
void Beyond(Cells& cells, const CityBounds& b) {
    const float cx = (b.minX + b.maxX) / 2, cz = (b.minZ + b.maxZ) / 2;
    const float hw = (b.maxX - b.minX) / 2, hl = (b.maxZ - b.minZ) / 2;
    const Color land{0.46f, 0.5f, 0.34f, 1};
    // Four strips of land around the city's ground.
    const float far = 700;
    lp::Block(cells.Far({b.minX - 1, 0, cz}), {b.minX - far, -0.6f, b.minZ - far},
              {b.minX, -0.03f, b.maxZ + far}, land);
    lp::Block(cells.Far({b.maxX + 1, 0, cz}), {b.maxX, -0.6f, b.minZ - far},
              {b.maxX + far, -0.03f, b.maxZ + far}, land);
    lp::Block(cells.Far({cx, 0, b.minZ - 1}), {b.minX, -0.6f, b.minZ - far},
              {b.maxX, -0.03f, b.minZ}, land);
    lp::Block(cells.Far({cx, 0, b.maxZ + 1}), {b.minX, -0.6f, b.maxZ},
              {b.maxX, -0.03f, b.maxZ + far}, land);
    static const Color skyline[] = {{0.62f, 0.66f, 0.72f, 1},
                                    {0.7f, 0.7f, 0.72f, 1},
                                    {0.56f, 0.6f, 0.66f, 1},
                                    {0.74f, 0.71f, 0.66f, 1}};
    int i = 0;
    for (float a = 0; a < 2 * engine::kPi; a += 0.045f, ++i) {
        const float dx = std::cos(a), dz = std::sin(a);
        // Out past the border by 60..260 m.
        const float s = 1.0f / std::max(std::fabs(dx) / hw, std::fabs(dz) / hl);
        const float dist = s + 60 + Hash01(i, 1, 23) * 200;
        const Vec3 p{cx + dx * dist, 0, cz + dz * dist};
        const float w = 10 + Hash01(i, 2, 29) * 18, h = 15 + Hash01(i, 3, 31) * 70;
        lp::Block(cells.Skyline(p), {p.x - w / 2, 0, p.z - w / 2}, {p.x + w / 2, h, p.z + w / 2},
                  skyline[i % 4]);
        if (i % 3 != 0) continue;
        const float hd = s + 330 + Hash01(i, 4, 37) * 150;
        const Vec3 q{cx + dx * hd, 0, cz + dz * hd};
        const float r = 70 + Hash01(i, 5, 41) * 80, top = 30 + Hash01(i, 6, 43) * 60;
        const Vec3 c[8] = {{q.x - r, 0, q.z - r},
                           {q.x - r, 0, q.z + r},
                           {q.x + r, 0, q.z + r},
                           {q.x + r, 0, q.z - r},
                           {q.x - r * 0.35f, top, q.z - r * 0.2f},
                           {q.x - r * 0.2f, top, q.z + r * 0.35f},
                           {q.x + r * 0.3f, top, q.z + r * 0.25f},
                           {q.x + r * 0.25f, top, q.z - r * 0.3f}};
        lp::Solid(cells.Far(q), c, {0.42f, 0.5f, 0.36f, 1});
    }
}

}  // namespace

void BuildCityDressing(engine::Engine& engine, const CityLayout& layout) {
    engine::GameObject& root = engine.CreateObject("CityDressing");
    engine::GameObject& posts = engine.CreateObject("StreetPosts", &root);
    Cells cells;
    std::vector<PostInCell> placed;
    std::set<std::tuple<int, int, int>> painted;
    int index = 0;
    for (const Piece& p : layout.pieces) {
        ++index;
        if (p.kind == PieceKind::Building) {
            Rooftops(cells, p, index);
            continue;
        }
        if (p.kind != PieceKind::Pavement) continue;
        Kerbs(cells, p);
        Furniture(placed, cells, p, index);
        for (const Side& s : SidesOf(p)) {
            // Two blocks face each other across a street: paint it once.
            const Vec3 c = s.start + s.out * (kStreet * 0.5f);
            auto key =
                std::make_tuple(static_cast<int>(std::lround(c.x)),
                                static_cast<int>(std::lround(c.z)), s.along.x > 0.5f ? 0 : 1);
            if (painted.insert(key).second) PaintStreet(cells, s, layout.bounds);
        }
    }
    Beyond(cells, layout.bounds);
    auto& horizon = engine.CreateObject("Horizon", &root).AddComponent<HorizonScenery>();
    const auto solids = cells.Build(root, horizon);
    std::vector<StreetPosts::Post> standing;
    for (PostInCell& p : placed) {
        if (auto found = solids.find(p.cell); found != solids.end())
            p.post.cellMesh = found->second;
        standing.push_back(std::move(p.post));
    }
    posts.AddComponent<StreetPosts>().SetPosts(std::move(standing));
}

}  // namespace game::city
