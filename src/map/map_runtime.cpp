#include "map/map_runtime.h"

#include "map/map_controls.h"
#include "map/map_data.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_settings.h"
#include "map/map_ui.h"

namespace Zembla {
namespace {
engine::Engine* g_engine = nullptr;
}

void MapRuntime::Attach(engine::Engine& engine) {
    g_engine = &engine;
}

void MapRuntime::Detach() {
    g_engine = nullptr;
}

engine::Engine* MapRuntime::engine() {
    return g_engine;
}

void ResetMapStatics() {
    MapData::Unload();
    MapLevelSettings::ClearInstance();
    MapCenter::ClearInstance();
    MapManager::ClearInstance();
    MapControls::ClearInstance();
    MapUI::ClearInstance();
    Minimap::ClearInstance();
    MapIcon::ClearRegistry();
    MapReveal::ClearRegistry();
    MapRuntime::Detach();
}

}  // namespace Zembla
