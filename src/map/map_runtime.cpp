/*
 * Keeps a single non-owning engine pointer for the process; a later Attach replaces the earlier
 * one.
 */
#include "map/map_runtime.h"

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

}  // namespace Zembla
