#include "platform/input/input_module.h"

#include "platform/engine/engine.h"

namespace engine {

void InputModule::OnReadInput() {
    input.BeginFrame();
    if (source) source->Poll(input, engine_.time().frameCount);
}

namespace {
InputModule& InputModuleOf(Engine& engine) {
    if (auto* m = engine.Module<InputModule>()) return *m;
    return engine.AddModule<InputModule>(engine);
}
}  // namespace

// The engine declares its input accessors; they live here so the core includes nothing above it.
Input& Engine::input() {
    return InputModuleOf(*this).input;
}
void Engine::SetInputSource(InputSource* source) {
    InputModuleOf(*this).source = source;
}

}  // namespace engine
