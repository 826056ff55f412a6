#pragma once

#include <memory>

#include "platform/engine/component.h"

namespace engine {
class Material;
}

namespace vehicle {

// Lights a car's lamps from what drives it: the tail lamps glow while the brakes are on, the
// reverse lamps while reverse is engaged; the head lamps always glow softly. Sits on "Chassis";
// the lamp materials belong to this car alone.
class CarLamps : public engine::Component {
public:
    std::shared_ptr<engine::Material> head, tail, reverse;

    void LateUpdate() override;
    // Sets the lamp materials for the given state (only when it changed since the last call).
    void Apply(bool braking, bool reversing);
    bool braking() const { return braking_; }
    bool reversing() const { return reversing_; }

private:
    bool braking_ = false, reversing_ = false, applied_ = false;
};

}  // namespace vehicle
