#pragma once

#include "platform/engine/math.h"
#include "platform/ui/rect.h"
#include "platform/vehicle/touch_places.h"

namespace game::touch {

// What a placed control must keep to on a screen (all in pixels): inside the screen and below
// the top strip that holds the pause button, the drift total and the minimap; no smaller than a
// thumb and no larger than a third of the screen's height across; and a little apart from every
// other control of the layout.
struct TouchLayoutRules {
    engine::Vec2 screen;
    vehicle::MobileLayout layout = vehicle::MobileLayout::TouchButtons;

    float topStripShare = 0.2f;    // of the screen's height, kept free at the top
    float minSideShare = 0.09f;    // of the height
    float maxHeightShare = 0.45f;  // of the height
    float maxWidthShare = 0.5f;    // of the width
    float gapShare = 0.012f;       // of the height, between two controls

    // The rectangle held to the screen and to the size limits, keeping its centre where it can.
    engine::Rect Fit(engine::Rect r) const;
    // Whether `r` keeps clear of every other control `which` shares the layout with.
    bool Clear(const vehicle::TouchPlaces& pixels, vehicle::TouchControl which,
               engine::Rect r) const;
    // Where `which` goes when the player asks for `wanted`: there when it fits and is clear,
    // otherwise the nearest clear place beside whatever is in the way, or where it was when
    // there is none.
    engine::Rect Move(const vehicle::TouchPlaces& pixels, vehicle::TouchControl which,
                      engine::Rect wanted) const;
    // A new size about the same centre: taken when it fits and is clear, refused otherwise.
    engine::Rect Resize(const vehicle::TouchPlaces& pixels, vehicle::TouchControl which,
                        engine::Rect wanted) const;

    // Between shares of the screen and pixels.
    vehicle::TouchPlaces ToPixels(const vehicle::TouchPlaces& shares) const;
    vehicle::TouchPlaces ToShares(const vehicle::TouchPlaces& pixels) const;
};

}  // namespace game::touch
