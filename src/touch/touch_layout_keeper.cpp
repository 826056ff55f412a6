/*
 * Compares the current layout and screen size with those last applied, and on a difference loads
 * the stored places or falls back to the stock ones. Invalidate forces the same path after an
 * edit.
 */
#include "touch/touch_layout_keeper.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_manager.h"
#include "touch/touch_layout_store.h"

namespace game::touch {

vehicle::MobileControls* TouchLayoutKeeper::controls() const {
    vehicle::Dashboard* dashboard = vehicle::Dashboard::Find(engine());
    return dashboard ? dashboard->mobileControls.get() : nullptr;
}

vehicle::TouchPlaces TouchLayoutKeeper::PlacesFor(vehicle::MobileLayout layout,
                                                  engine::Vec2 screen) const {
    if (auto stored = LoadTouchPlaces(engine().prefs(), layout, screen)) return *stored;
    return StockPlaces(screen);
}

vehicle::TouchPlaces TouchLayoutKeeper::StockPlaces(engine::Vec2 screen) const {
    const vehicle::MobileControls* c = controls();
    // The live controls are asked first, as their stock places may differ from the plain ones at
    // scale 1.
    return c ? c->StockPlaces(screen) : vehicle::StockTouchPlaces(screen, 1);
}

void TouchLayoutKeeper::Update() {
    const vehicle::MobileLayout layout = vehicle::Settings(engine()).mobileLayout;
    const engine::Vec2 screen = engine().input().screenSize();
    if (applied_ && layout == layout_ && screen.x == screen_.x && screen.y == screen_.y) return;
    vehicle::MobileControls* c = controls();
    // Returns before applied_ is set, so the attempt repeats each frame until the controls exist
    // and the screen has a size.
    if (!c || screen.x <= 0 || screen.y <= 0) return;
    applied_ = true;
    layout_ = layout;
    screen_ = screen;
    if (auto stored = LoadTouchPlaces(engine().prefs(), layout, screen)) {
        c->SetPlaces(*stored);
    } else {
        c->UseStockPlaces();
    }
}

}  // namespace game::touch
