#pragma once

#include "platform/engine/component.h"

namespace game {

// Turns its object to the main camera after the camera has moved, every frame, so a 3D text on
// it always reads the right way round whichever way its parent points.
class FaceTheCamera : public engine::Component {
public:
    int UpdateOrder() const override { return 100; }  // after the chase camera's LateUpdate
    void LateUpdate() override;
};

}  // namespace game
