#pragma once

#include "platform/engine/engine_module.h"
#include "platform/input/input.h"

namespace engine {

class Engine;

// Owns an engine's input and reads its source at the start of every frame. Engine::input()
// installs it on first use.
class InputModule : public EngineModule {
public:
    explicit InputModule(Engine& engine) : engine_(engine) {}
    void OnReadInput() override;

    Input input;
    InputSource* source = nullptr;

private:
    Engine& engine_;
};

}  // namespace engine
