/*
 * Finds an engine's registry of live drawing components, adding the module when there is none yet.
 */
#include "platform/graphics/graphics_registry.h"

#include "platform/engine/engine.h"

namespace engine {

GraphicsRegistry& GraphicsRegistry::Of(Engine& engine) {
    if (auto* r = engine.Module<GraphicsRegistry>()) return *r;
    return engine.AddModule<GraphicsRegistry>();
}

}  // namespace engine
