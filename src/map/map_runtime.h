#pragma once

namespace engine {
class Engine;
}

namespace Zembla {

// The engine whose data folder, preferences store and active scene the map package's static
// functions work with (save files, the last-save key, the current scene's name). The map manager
// attaches its engine when it is created; tools and tests attach theirs. The engine must stay
// alive while it is attached.
class MapRuntime {
public:
    static void Attach(engine::Engine& engine);
    static void Detach();
    // The attached engine, or null.
    static engine::Engine* engine();
};

// Puts every piece of process-wide map state back to program start: no current map data, an
// empty loaded-file name, empty static slots and no attached engine. For tests and tools.
void ResetMapStatics();

}  // namespace Zembla
