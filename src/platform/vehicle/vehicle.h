#pragma once

// The vehicle controller in one include, for game code: cars and their models, the manager
// (settings, registry, spawning), customization, the dashboard, the on-screen controls, the
// camera and the spawner.
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/driver_input.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_spawner.h"
