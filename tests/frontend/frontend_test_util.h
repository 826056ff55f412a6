#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "city_fixture.h"
#include "platform/ui/event_system.h"

namespace frontendtest {

// A quiet headless game with the real scenes registered, as a first-time player starts it;
// the store lives in memory unless a data folder is given (for runs that must find what an
// earlier run stored).
struct Game {
    explicit Game(std::filesystem::path dataDir = {},
                  engine::Platform platform = engine::Platform::Desktop)
        : gameHost(FirstRun(std::move(dataDir), platform)), host(&gameHost.host()) {}
    static testsupport::GameStart FirstRun(std::filesystem::path dataDir,
                                           engine::Platform platform) {
        testsupport::GameStart start;
        start.returningPlayer = false;
        start.dataDir = std::move(dataDir);
        start.platform = platform;
        return start;
    }
    engine::Engine& e() { return host->engine(); }
    engine::ScriptedInput& in() { return host->input(); }
    unsigned long long next() { return host->nextFrame(); }
    void Step(int frames = 1) { host->Step(frames); }
    void Load(int scene) {
        e().scenes().LoadScene(scene);
        Step(2);
    }
    bool Shown(const char* name) { return e().Find(name) != nullptr; }
    // The name of the UI event system's selected object, or "(none)".
    std::string Selected() {
        auto* es = engine::EventSystem::Of(e());
        engine::GameObject* o = es ? es->currentSelectedGameObject() : nullptr;
        return o ? o->name : std::string("(none)");
    }
    // The city opens at the dealer's showroom: take the car on show, as its Select button does.
    void ChooseShownCar() { gameHost.TakeShownCar(); }

    testsupport::GameHost gameHost;
    engine::HeadlessHost* host;
};

}  // namespace frontendtest
