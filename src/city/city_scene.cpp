#include "city/city_scene.h"

#include <map>
#include <tuple>

#include "core/layers.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"

namespace game::city {
namespace {

// One material per colour, shared by every piece of that colour so the renderer can batch.
class MaterialCache {
public:
    std::shared_ptr<engine::Material> Get(PieceKind kind, engine::Color c) {
        auto key = std::make_tuple(static_cast<int>(kind), c.r, c.g, c.b, c.a);
        auto& slot = cache_[key];
        if (!slot) {
            slot = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "City");
            slot->SetColor(c);
            // The surface's look comes from the world position, so it costs no geometry.
            slot->SetFloat("_Pattern", PatternOf(kind));
        }
        return slot;
    }

private:
    static float PatternOf(PieceKind kind) {
        switch (kind) {
            case PieceKind::Building:
                return 1;  // floors and windows
            case PieceKind::Road:
                return 2;  // asphalt
            case PieceKind::Pavement:
                return 3;  // paving slabs
            case PieceKind::Wall:
                return 4;  // concrete blocks with chevrons
            default:
                return 0;
        }
    }
    std::map<std::tuple<int, float, float, float, float>, std::shared_ptr<engine::Material>> cache_;
};

const char* GroupName(PieceKind kind) {
    switch (kind) {
        case PieceKind::Road:
            return "Roads";
        case PieceKind::Pavement:
            return "Pavements";
        case PieceKind::Building:
            return "Buildings";
        case PieceKind::Wall:
            return "Walls";
        case PieceKind::Marking:
            return "Markings";
    }
    return "Other";
}

}  // namespace

engine::GameObject& BuildCity(engine::Engine& engine, const CityLayout& layout) {
    engine::GameObject& root = engine.CreateObject("City");
    std::map<PieceKind, engine::GameObject*> groups;
    MaterialCache materials;
    auto unitBox = engine::Mesh::Box({1, 1, 1});
    for (const Piece& piece : layout.pieces) {
        engine::GameObject*& group = groups[piece.kind];
        if (!group) group = &engine.CreateObject(GroupName(piece.kind), &root);
        engine::GameObject& o = engine.CreateObject(piece.name, group);
        o.transform().SetPosition(piece.center);
        o.transform().SetLocalScale(piece.size);
        auto& renderer =
            o.AddComponent<engine::MeshRenderer>(unitBox, materials.Get(piece.kind, piece.color));
        // Roads, pavements and paint lie flat on the ground: they receive shadows but cast none
        // worth drawing, and their undersides would fill the whole shadow map every frame.
        renderer.castShadows = piece.kind == PieceKind::Building || piece.kind == PieceKind::Wall;
        switch (piece.kind) {
            case PieceKind::Road:
                o.tag = "Road";
                break;
            case PieceKind::Wall:
                o.tag = "Wall";
                break;
            case PieceKind::Building:
                // A building is as solid as a barrier: hitting one costs the running slide too.
                o.tag = "Wall";
                o.layer = layers::kBuildings;
                break;
            default:
                break;
        }
        if (piece.kind != PieceKind::Marking) o.AddComponent<engine::BoxCollider>();
    }
    return root;
}

}  // namespace game::city
