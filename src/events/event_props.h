#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/graphics/material.h"

namespace game::events {

// The paints of the course props, made once per course build so the renderer can batch them.
struct PropPaints {
    std::shared_ptr<engine::Material> cone;
    std::shared_ptr<engine::Material> barrier;
    static PropPaints Make();
};

// A beacon that shows an event from afar: a tall translucent column of light, a ring at its foot
// and a label high up. Built under `parent` at its origin; it turns with its parent.
engine::GameObject& BuildBeacon(engine::Engine& engine, engine::GameObject& parent,
                                const std::string& name, engine::Color color,
                                const std::string& label);

// A traffic cone to steer around: it has no collider, so it never holds the car up.
engine::GameObject& BuildCone(engine::Engine& engine, engine::GameObject& parent,
                              const PropPaints& paints, engine::Vec3 position);

// A low jersey barrier, tagged "Wall" (scraping it wipes the running slide score).
engine::GameObject& BuildBarrier(engine::Engine& engine, engine::GameObject& parent,
                                 const PropPaints& paints, engine::Vec3 position, float yawDegrees,
                                 float length);

}  // namespace game::events
