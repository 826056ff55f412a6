// Kept apart from the runtime hook so the save-file fuzz target can build the map's data classes
// without the manager and its views.
#include "map/map_controls.h"
#include "map/map_data.h"
#include "map/map_icon.h"
#include "map/map_line.h"
#include "map/map_manager.h"
#include "map/map_runtime.h"
#include "map/map_settings.h"
#include "map/map_ui.h"

namespace Zembla {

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
    MapLine::ClearRegistry();
    MapRuntime::Detach();
}

}  // namespace Zembla
