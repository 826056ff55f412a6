#pragma once

#include <vector>

#include "platform/vehicle/car_models.h"

namespace vehicletest {

// Six cars of the vehicle tests' own, from a soft front-driven hatchback (0) and a tall van (1)
// through a light courier (2), an all-wheel-drive wedge (3) and a rear-driven coupe (4) to a
// light, fast saloon (5). Fixed test data: the vehicle controller's tests hold still when the
// game retunes its cars.
const std::vector<vehicle::CarModel>& TestCarModels();

}  // namespace vehicletest
