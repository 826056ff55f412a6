/*
 * Keeps two lists for the whole process, of map icons and of fog-lifting markers, plus a handle to
 * the player's icon, and turns an icon's world transform into a map position and heading.
 * Components enter their list in Awake and leave it in OnDestroy, while readers go through GetAll,
 * which prunes dead handles first. Map positions depend on the level settings that RefreshPosition
 * caches, first in Start, so GetMapPos gives {0, 0} for an icon that has not found valid settings
 * yet.
 */
#include "map/map_icon.h"

#include <algorithm>
#include <cctype>

#include "map/map_manager.h"
#include "map/map_settings.h"
#include "map/map_zone.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace Zembla {
namespace {

// A function-local static is built on first use, so registration does not depend on the order in
// which source files are initialised.
std::vector<engine::Ref<MapIcon>>& Icons() {
    static std::vector<engine::Ref<MapIcon>> list;
    return list;
}
engine::Ref<MapIcon> g_player;

std::vector<engine::Ref<MapReveal>>& Reveals() {
    static std::vector<engine::Ref<MapReveal>> list;
    return list;
}

// Drops handles whose component is gone without an OnDestroy (an engine torn down in a test).
template <class T>
std::vector<T*> Live(std::vector<engine::Ref<T>>& list) {
    // The erase keeps the survivors in order, which matters because Get returns the first match.
    // The pointers handed out are plain ones and must not be kept across frames.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }),
               list.end());
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

template <class T>
void Remove(std::vector<engine::Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const auto& r) { return !r || r.get() == item; }),
               list.end());
}

// An empty string counts as blank, since all_of holds for an empty range. The unsigned char
// parameter keeps bytes above 127 from reaching isspace as negative values.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

MapIcon& CreateOn(engine::GameObject& o, const std::string& id,
                  std::shared_ptr<engine::Texture> icon, MapIconType type) {
    // Awake waits for the batch, so the icon registers with its id, type and picture in place.
    engine::Engine::AwakeBatch batch(o.engine());
    auto& i = o.AddComponent<MapIcon>();
    i.id = id;
    // Awake compares the type with Player to claim g_player, so a type assigned after Awake would
    // leave the player handle as it was.
    i.type = type;
    i.icon = std::move(icon);
    return i;
}

}  // namespace

void MapIcon::Awake() {
    if (!registered_) Icons().push_back(this);
    registered_ = true;
    // With several player icons the last one to wake holds the handle.
    if (type == MapIconType::Player) g_player = this;
}

void MapIcon::Start() {
    RefreshPosition();
}

void MapIcon::OnDestroy() {
    Remove(Icons(), this);
    if (g_player == this) g_player.reset();
}

void MapIcon::RefreshPosition() {
    MapLevelSettings* s = MapLevelSettings::Get();
    map_settings_ = s;
    if (s && s->IsValid()) map_pos_ = s->zone->GetNormalizedPos(GetWorldPos());
}

void MapIcon::RefreshRevealed() {
    MapManager* m = MapManager::Get();
    revealed_ = m && m->IsRevealed(GetWorldPos());
}

engine::Vec2 MapIcon::GetMapPos() const {
    // Every icon may move (the engine has no static flag), so the position is always live.
    MapLevelSettings* s = map_settings_.get();
    if (s && s->IsValid()) return s->zone->GetNormalizedPos(GetWorldPos());
    return {0, 0};
}

engine::Vec3 MapIcon::GetWorldPos() const {
    return transform().position();
}

// An object yaw of 90 in a zone turned by 30 gives 60, and a yaw of 10 gives -20, as the
// difference is not wrapped. Without a zone the plain yaw is returned.
float MapIcon::GetRotation() const {
    const engine::Vec3 forward = transform().forward();
    float yaw = engine::Quat::LookRotation(forward, engine::Vec3::Up()).EulerAngles().y;
    if (yaw >= 360.0f) yaw -= 360.0f;
    MapLevelSettings* s = map_settings_.get();
    const float zone = s && s->zone ? s->zone->GetRotation() : 0.0f;
    return yaw - zone;
}

bool MapIcon::IsIconVisible() const {
    return icon != nullptr && gameObject().activeInHierarchy();
}

std::string MapIcon::GetTitleDesc() const {
    std::string sep;
    // "Cave" and "Dark" give "Cave: Dark". The colon is left out when either part is blank, so a
    // lone title or description stands by itself.
    if (!IsBlank(title)) sep = IsBlank(desc) ? "" : ": ";
    return title + sep + desc;
}

MapIcon* MapIcon::GetPlayer() {
    return g_player.get();
}

MapIcon* MapIcon::Get(const std::string& id) {
    for (MapIcon* i : GetAll())
        if (i->id == id) return i;
    return nullptr;
}

std::vector<MapIcon*> MapIcon::GetAll() {
    return Live(Icons());
}

size_t MapIcon::Count() {
    return GetAll().size();
}

MapIcon& MapIcon::Create(engine::Engine& engine, const std::string& id,
                         std::shared_ptr<engine::Texture> icon, engine::Vec3 world_pos,
                         MapIconType type) {
    auto& o = engine.CreateObject("MapIcon-" + id);
    o.transform().SetPosition(world_pos);
    return CreateOn(o, id, std::move(icon), type);
}

MapIcon& MapIcon::Create(engine::Engine& engine, const std::string& id,
                         std::shared_ptr<engine::Texture> icon, engine::Transform& parent,
                         MapIconType type) {
    auto& o = engine.CreateObject("MapIcon-" + id, &parent.gameObject());
    o.transform().SetLocalPosition({0, 0, 0});
    return CreateOn(o, id, std::move(icon), type);
}

void MapIcon::Delete(engine::Engine& engine, const std::string& id) {
    if (MapIcon* i = Get(id)) engine.Destroy(&i->gameObject());
}

void MapIcon::DeleteAll(engine::Engine& engine) {
    // GetAll returns a copy, so a registry that changes during the loop does not disturb the walk.
    for (MapIcon* i : GetAll()) engine.Destroy(&i->gameObject());
}

void MapIcon::RefreshAll() {
    for (MapIcon* i : GetAll()) i->RefreshPosition();
}

// Only the handles are dropped: the objects live on, and their registered_ flag still keeps Awake
// from adding them again.
void MapIcon::ClearRegistry() {
    Icons().clear();
    g_player.reset();
}

void MapReveal::Awake() {
    Reveals().push_back(this);
}

void MapReveal::OnDestroy() {
    Remove(Reveals(), this);
}

engine::Vec3 MapReveal::GetWorldPos() const {
    return transform().position();
}

std::vector<MapReveal*> MapReveal::GetAll() {
    return Live(Reveals());
}

void MapReveal::ClearRegistry() {
    Reveals().clear();
}

}  // namespace Zembla
