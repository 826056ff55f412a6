#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

// What the scenario runner reads of the map, the route and the exploration: each answers for the
// running city and says what it saw in `seen`.
namespace scenario_map {

// Whether the map shows the fog lifted over the world point (X, Z).
bool ExpectRevealed(engine::Engine& e, float x, float z, bool want, std::string& seen);
// Whether the open full map shows the icon: in view, and above the fog or where it has lifted.
bool ExpectMapIcon(engine::Engine& e, const std::string& id, bool want, std::string& seen);
// Where the open full map shows the icon on the screen, for a click.
std::optional<engine::Vec2> MapIconOnScreen(engine::Engine& e, const std::string& id,
                                            std::string& seen);
// The way still ahead on the route (the turns after the car's point), and how many times it has
// been planned so far; nothing without a route.
std::optional<std::vector<engine::Vec3>> RouteAhead(engine::Engine& e, unsigned long long& plans);
// One line each: the fog's points, the explored shares, the route and its last planning time.
void PrintMap(engine::Engine& e);

}  // namespace scenario_map
