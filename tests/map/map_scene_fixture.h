#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map/input_system_wrap.h"
#include "map/map_controls.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_runtime.h"
#include "map/map_settings.h"
#include "map/map_zone.h"
#include "platform/engine/log.h"
#include "platform/graphics/texture.h"
#include "platform/host/headless_host.h"

namespace map_test {

// A headless host with real input, UI and physics, and helpers that put the map's pieces into
// its scene the way a level does. Every piece of static map state is back at program start
// before and after each test.
class MapScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogEcho(false);
        Zembla::ResetMapStatics();
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        host_ = std::make_unique<engine::HeadlessHost>(o);
    }
    void TearDown() override {
        host_.reset();
        Zembla::ResetMapStatics();
        engine::SetLogEcho(true);
    }

    engine::HeadlessHost& host() { return *host_; }
    engine::Engine& eng() { return host_->engine(); }
    engine::ScriptedInput& input() { return host_->input(); }

    // Level settings with a zone of `size` (width, depth) centred at `centre` and a plain map
    // picture of `picture` pixels.
    Zembla::MapLevelSettings& AddSettings(engine::Vec3 centre = {0, 0, 0},
                                          engine::Vec2 size = {1000, 1000},
                                          engine::Vec2 picture = {64, 64}) {
        engine::Engine::AwakeBatch batch(eng());
        auto& zoneObject = eng().CreateObject("MapZone");
        zoneObject.transform().SetPosition(centre);
        zoneObject.transform().SetLocalScale({size.x, 1, size.y});
        auto& zone = zoneObject.AddComponent<Zembla::MapZone>();
        auto& s = eng().CreateObject("MapLevelSettings").AddComponent<Zembla::MapLevelSettings>();
        s.zone = zone;
        s.data = std::make_shared<Zembla::MapSettingsData>();
        s.map = std::make_shared<engine::Texture>(static_cast<int>(picture.x),
                                                  static_cast<int>(picture.y));
        s.map->Fill({0.2f, 0.7f, 0.3f, 1});
        return s;
    }
    Zembla::MapControls& AddControls(bool bridge = false) {
        engine::Engine::AwakeBatch batch(eng());
        auto& o = eng().CreateObject("MapControls");
        auto& c = o.AddComponent<Zembla::MapControls>();
        if (bridge) o.AddComponent<Zembla::InputSystemWrap>();
        return c;
    }
    Zembla::MapManager& AddManager() {
        return eng().CreateObject("MapManager").AddComponent<Zembla::MapManager>();
    }
    std::shared_ptr<engine::Texture> Picture() {
        auto t = std::make_shared<engine::Texture>(8, 8);
        t->Fill({1, 1, 1, 1});
        return t;
    }
    Zembla::MapIcon& AddIcon(const std::string& id, engine::Vec3 pos,
                             Zembla::MapIconType type = Zembla::MapIconType::Default) {
        return Zembla::MapIcon::Create(eng(), id, Picture(), pos, type);
    }
    // Steps frames until `seconds` of game time have passed.
    void Run(double seconds) { host_->RunFor(seconds); }

private:
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace map_test
