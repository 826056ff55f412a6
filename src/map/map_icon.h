#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Texture;
class Transform;
}  // namespace engine

namespace Zembla {

class MapLevelSettings;

enum class MapIconType : int32_t {
    Default = 0,
    Player = 5,
    Important = 10,
};

// A picture on the map at the position of its scene object. Every icon registers itself, in
// order of creation, in a list that the manager, the renderers and the viewer walk.
class MapIcon : public engine::Component {
public:
    std::string id;
    MapIconType type = MapIconType::Default;
    std::shared_ptr<engine::Texture> icon;  // without a picture the icon is never shown
    int32_t priority = 0;                   // higher is drawn later, on top
    bool autorotate = false;
    bool autoscale = false;
    float scale = 1.0f;
    std::string title, desc;
    std::function<void()> onClick;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RefreshPosition();
    void RefreshRevealed();
    void Reveal() { revealed_ = true; }

    engine::Vec2 GetMapPos() const;
    engine::Vec3 GetWorldPos() const;
    // Heading on the map in degrees: the object's yaw minus the zone's.
    float GetRotation() const;
    bool IsRevealed() const { return revealed_ || IsImportant(); }
    bool IsImportant() const {
        return type == MapIconType::Important || type == MapIconType::Player;
    }
    bool IsIconVisible() const;
    bool HasDescription() const { return !title.empty() || !desc.empty(); }
    std::string GetTitleDesc() const;

    static MapIcon* GetPlayer();
    static MapIcon* Get(const std::string& id);
    // The registry in registration order; icons whose object is being destroyed stay in it
    // until the end of the frame.
    static std::vector<MapIcon*> GetAll();
    static size_t Count();
    static MapIcon& Create(engine::Engine& engine, const std::string& id,
                           std::shared_ptr<engine::Texture> icon, engine::Vec3 world_pos,
                           MapIconType type);
    static MapIcon& Create(engine::Engine& engine, const std::string& id,
                           std::shared_ptr<engine::Texture> icon, engine::Transform& parent,
                           MapIconType type);
    static void Delete(engine::Engine& engine, const std::string& id);
    static void DeleteAll(engine::Engine& engine);
    static void RefreshAll();
    static void ClearRegistry();

private:
    engine::Ref<MapLevelSettings> map_settings_;
    engine::Vec2 map_pos_;
    bool revealed_ = false;
    bool registered_ = false;
};

// A spot that lifts the fog around itself like the player does.
class MapReveal : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    engine::Vec3 GetWorldPos() const;
    static std::vector<MapReveal*> GetAll();
    static void ClearRegistry();
};

}  // namespace Zembla
