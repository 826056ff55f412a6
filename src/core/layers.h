#pragma once

// Scene layers the game gives meaning to. The rest stay on the default layer 0.
namespace game::layers {

inline constexpr int kDefault = 0;
inline constexpr int kBuildings = 8;  // faded by the see-through camera
inline constexpr int kVehicles = 9;
inline constexpr int kProps = 10;

}  // namespace game::layers
