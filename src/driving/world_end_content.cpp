#include "driving/world_end_content.h"

#include <vector>

#include "city/city_exits.h"
#include "core/scene_roots.h"
#include "driving/end_of_the_world.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

constexpr float kVolumeDepth = 8;  // the world-end volume across the road's far end
constexpr float kRailHeight = 1.2f;
// Road past the volume, where a car that drove in fast comes to a stop before it blows up.
constexpr float kRunOut = 110;
constexpr int kFadeOrder = 100;  // above every other canvas

std::shared_ptr<engine::Material> Paint(engine::Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "ExitRoad");
    m->SetColor(c);
    return m;
}

// The road past the world's end comes out at the end of the first frame, once the map has fitted
// itself round everything in the city: the map stops where the world does.
class AfterTheMap : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    void LateUpdate() override {
        for (auto& o : objects)
            if (o) o->SetActive(true);
        SetEnabled(false);
    }
};

// A solid box of the exit road, in world coordinates; there at once, or after the map when
// `later` takes it.
void AddSlab(engine::Engine& e, engine::GameObject& parent, const std::string& name,
             engine::Vec3 center, engine::Vec3 size, const std::shared_ptr<engine::Material>& paint,
             const char* tag, AfterTheMap* later = nullptr) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.tag = tag;
    o.transform().SetPosition(center);
    o.transform().SetLocalScale(size);
    o.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({1, 1, 1}), paint);
    o.AddComponent<engine::BoxCollider>();
    if (later) {
        o.SetActive(false);
        later->objects.push_back(&o);
    }
}

// A black picture over everything, hidden until the end fades it in.
engine::Image& BuildFade(engine::Engine& e) {
    engine::GameObject& canvas = engine::CreateUIObject(e, "WorldEndCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>().sortingOrder = kFadeOrder;
    engine::GameObject& o = engine::CreateUIObject(e, "WorldEndFade", &canvas);
    o.GetComponent<engine::RectTransform>()->StretchToParent();
    auto& image = o.AddComponent<engine::Image>();
    image.color = {0, 0, 0, 0};
    image.raycastTarget = false;
    o.SetActive(false);
    return image;
}

}  // namespace

void BuildWorldEnd(engine::Engine& e, engine::GameObject& cityRoot) {
    engine::GameObject& roads = e.CreateObject("ExitRoads");
    auto& later = roads.AddComponent<AfterTheMap>();
    auto asphalt = Paint({0.22f, 0.22f, 0.24f, 1});
    auto rail = Paint({0.85f, 0.85f, 0.88f, 1});
    auto edge = Paint({0.95f, 0.35f, 0.1f, 1});

    engine::GameObject& worldEnd = e.CreateObject("EndOfTheWorld");
    // Kinematic, so each volume on a child reports to the one component here.
    auto& body = worldEnd.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& end = worldEnd.AddComponent<EndOfTheWorld>();
    end.fade = &BuildFade(e);
    end.city = cityRoot;
    end.traffic = RootNamed(e, "trafficOBJ");
    end.peds = RootNamed(e, "pedsOBJ");

    for (const city::CityExit& exit : city::CityExits()) {
        const engine::Vec3 out = exit.outward;
        const engine::Vec3 across{std::fabs(out.z), 0, std::fabs(out.x)};
        auto sized = [&](float alongLength, float acrossWidth, float height) {
            return engine::Vec3{std::fabs(out.x) * alongLength + across.x * acrossWidth, height,
                                std::fabs(out.z) * alongLength + across.z * acrossWidth};
        };
        // The road to the world's end, then its run-out, each with a rail on either side.
        auto stretch = [&](const std::string& name, float from, float length, AfterTheMap* later) {
            const engine::Vec3 mid = exit.gate + out * (from + length / 2);
            AddSlab(e, roads, "ExitRoad" + name + exit.name, mid + engine::Vec3{0, -0.5f, 0},
                    sized(length, city::kExitWidth, 1), asphalt, "Road", later);
            for (float side : {-1.0f, 1.0f}) {
                const engine::Vec3 at = mid + across * (side * (city::kExitWidth / 2 + 0.4f)) +
                                        engine::Vec3{0, kRailHeight / 2, 0};
                AddSlab(e, roads, "ExitRail" + name + exit.name, at,
                        sized(length, 0.8f, kRailHeight), rail, "Wall", later);
            }
        };
        stretch("_", 0, city::kExitRoadLength, nullptr);
        stretch("RunOut_", city::kExitRoadLength, kRunOut, &later);
        // A painted warning line where the road gives out.
        const engine::Vec3 lip = exit.gate + out * (city::kExitRoadLength + kRunOut - 0.5f);
        AddSlab(e, roads, "ExitEdge_" + exit.name, lip + engine::Vec3{0, 0.01f, 0},
                sized(1, city::kExitWidth, 0.04f), edge, "Road", &later);

        engine::GameObject& volume = e.CreateObject("WorldEnd_" + exit.name, &worldEnd);
        volume.transform().SetPosition(exit.gate +
                                       out * (city::kExitRoadLength - kVolumeDepth / 2 - 1));
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.SetSize(sized(kVolumeDepth, city::kExitWidth, 6));
        box.SetCenter({0, 3, 0});
        box.SetIsTrigger(true);
    }
}

}  // namespace game
