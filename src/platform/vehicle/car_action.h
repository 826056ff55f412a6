#pragma once

// Bullet side of the car; included only by the vehicle package's own sources.

#include <btBulletDynamicsCommon.h>

namespace vehicle {

class Car;

// Hooks a car into the Bullet step: after the solver and the integration of each step it holds
// the car to its top speed.
class CarAction : public btActionInterface {
public:
    explicit CarAction(Car& car) : car_(&car) {}
    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    Car* car_;
};

}  // namespace vehicle
