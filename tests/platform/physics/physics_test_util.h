/*
 * Shared base for the physics tests: a fixture that owns an engine with physics installed,
 * builders for boxes and balls, and a component that records the callbacks its object gets. A test
 * builds its scene, attaches the log where it wants to listen, advances time with Steps and then
 * reads positions and logs.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "test_support.h"

namespace physicstest {

// Writes every physics event it receives as one letter (E enter, S stay, X exit, C collision)
// and keeps the last collision.
class EventLog : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { Note('E', other); }
    void OnTriggerStay(engine::Collider& other) override { Note('S', other); }
    void OnTriggerExit(engine::Collider& other) override { Note('X', other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note('C', *c.collider);
        last = c;
    }
    int Count(char kind) const {
        return static_cast<int>(std::count(seq.begin(), seq.end(), kind));
    }
    // Names of the other colliders of every event of one kind, in order.
    std::vector<std::string> Others(char kind) const {
        std::vector<std::string> out;
        // In "E:Crate" the kind is at index 0 and the name starts at index 2, after the colon.
        for (const auto& ev : events)
            if (ev[0] == kind) out.push_back(ev.substr(2));
        return out;
    }

    std::string seq;
    std::vector<std::string> events;  // "E:OtherName"
    std::string lastOther;
    engine::Collision last;

private:
    // Appends to seq and events together, so letter i of seq belongs to entry i of events.
    void Note(char kind, engine::Collider& other) {
        seq += kind;
        lastOther = other.gameObject().name;
        events.push_back(std::string(1, kind) + ":" + lastOther);
    }
};

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // the engine's default fixed step

    // The position is set in world space even under a parent. No Rigidbody is added, so the box is
    // static until a test gives it one.
    engine::GameObject& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject& go = e.CreateObject(name, parent);
        go.transform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }
    engine::GameObject& Ball(const std::string& name, engine::Vec3 position, float radius) {
        engine::GameObject& go = e.CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<engine::SphereCollider>().SetRadius(radius);
        go.AddComponent<engine::Rigidbody>();
        return go;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Step(kStep);
    }

    // Must be declared before physics, whose initializer uses it.
    engine::Engine e{Options()};
    engine::PhysicsWorld& physics = engine::InstallPhysics(e);
};

}  // namespace physicstest
