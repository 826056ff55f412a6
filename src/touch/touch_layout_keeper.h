#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/vehicle/touch_places.h"

namespace vehicle {
class MobileControls;
}

namespace game::touch {

// Puts the on-screen controls where the player placed them for the current layout and screen
// shape (or at the stock places), at the start and whenever the layout, the screen's size or the
// stored places change.
class TouchLayoutKeeper : public engine::Component {
public:
    void Update() override;
    // The stored places changed: apply them on the next frame.
    void Invalidate() { applied_ = false; }

    // The controls the keeper places (the dashboard's), or null.
    vehicle::MobileControls* controls() const;
    // The places in use now (shares of the screen) for a layout and screen, and the stock ones.
    vehicle::TouchPlaces PlacesFor(vehicle::MobileLayout layout, engine::Vec2 screen) const;
    vehicle::TouchPlaces StockPlaces(engine::Vec2 screen) const;

private:
    bool applied_ = false;
    vehicle::MobileLayout layout_ = vehicle::MobileLayout::TouchButtons;
    engine::Vec2 screen_;
};

}  // namespace game::touch
