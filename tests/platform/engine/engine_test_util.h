/*
 * Supplies a component that turns engine callbacks into strings a test can compare, and the
 * options its engines are built with. The Recorder writes through a raw pointer, even from
 * OnDestroy, so the list must outlive the engine.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "test_support.h"

namespace enginetest {

// Records the entry points it sees, in order, into a shared list.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* log, std::string id = "") : log_(log), id_(id) {}
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    // With id "child", OnDestroy is logged as child:OnDestroy; an empty id adds no prefix.
    void Note(const std::string& what) { log_->push_back(id_.empty() ? what : id_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string id_;
};

inline engine::EngineOptions TestOptions() {
    return testsupport::InMemoryOptions();
}

}  // namespace enginetest
