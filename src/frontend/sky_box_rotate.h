#pragma once

#include "platform/engine/component.h"

namespace game {

// Turns the scene's sky one degree per second of running time.
class SkyBoxRotate : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
