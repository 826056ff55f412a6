#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/ui/button.h"
#include "world/game_scenes.h"

namespace frontendtest {

// A quiet headless game with the real scenes registered; the store lives in memory unless a
// data folder is given (for runs that must find what an earlier run stored).
struct Game {
    explicit Game(std::filesystem::path dataDir = {},
                  engine::Platform platform = engine::Platform::Desktop) {
        engine::SetLogEcho(false);
        engine::HostOptions o;
        o.inMemoryPreferences = dataDir.empty();
        o.dataDir = dataDir;
        o.platform = platform;
        host = std::make_unique<engine::HeadlessHost>(o);
        game::world::RegisterGameScenes(e());
    }
    ~Game() {
        host.reset();
        engine::SetLogEcho(true);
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
    // The city opens at the dealer's showroom: take the car on show, as its Select button does.
    void ChooseShownCar() {
        if (engine::GameObject* select = e().Find("SelectButton"))
            if (auto* button = select->GetComponent<engine::Button>()) button->onClick.Invoke();
        Step(1);
    }

    std::unique_ptr<engine::HeadlessHost> host;
};

}  // namespace frontendtest
