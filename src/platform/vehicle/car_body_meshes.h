#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/graphics/mesh.h"

namespace vehicle {

struct CarModel;

// The shapes of a car's body, each with vertex colours: the painted shell with its glass house,
// bumpers, grille and mirrors, and the three groups of lamps, kept apart so that they can light up
// on their own. Chassis-local: the body's bottom at y = 0, the nose toward +Z.
struct CarBodyMeshes {
    std::shared_ptr<engine::Mesh> shell;
    std::shared_ptr<engine::Mesh> headLamps;
    std::shared_ptr<engine::Mesh> tailLamps;
    std::shared_ptr<engine::Mesh> reverseLamps;
};

// The body of one catalogue model: each of the six has a silhouette of its own (hatchback, van,
// delivery car, wedge, coupé, long saloon), sized to the model's body and cut around its wheels.
// Built once per model in each engine and shared by every car of that model there.
const CarBodyMeshes& CarBodyMeshesFor(engine::Engine& engine, const CarModel& model);

// The whole body of a model as one mesh, lamps included (unlit): for cars only ever seen from
// outside, such as the city's traffic, so that each look draws in one batch. Chassis-local as
// above; built once per model name in each engine.
std::shared_ptr<engine::Mesh> CarLookMesh(engine::Engine& engine, const CarModel& model);

// A wheel lying on its side (axis along X): a tyre with a rim and spokes, so that its turning
// shows. Shared per size within an engine.
std::shared_ptr<engine::Mesh> CarWheelMesh(engine::Engine& engine, float radius, float width);

// Fills the "Chassis" object with the model's body: the shell on the chassis itself and the lamps
// as children ("HeadLamps", "TailLamps", "ReverseLamps") that a CarLamps component lights.
void AddCarBodyVisuals(engine::GameObject& chassis, const CarModel& model);

}  // namespace vehicle
