// The one set-up of the real game for tests and benchmarks: a quiet headless host with the
// game's scenes, the store in memory (or in a given folder), and the city loaded the way a
// player starts it. Suites add their own helpers on top.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"
#include "world/game_scenes.h"

namespace testsupport {

// The city opens at the dealer's showroom: takes the car on show as its Select button does
// (also while the first-run tutorial covers the showroom) and returns the player's car.
inline vehicle::Car* TakeShownCar(engine::Engine& e) {
    for (engine::Button* button : e.FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name == "SelectButton") button->onClick.Invoke();
    return vehicle::VehicleManager::Get(e).registeredPlayer();
}

// What is stored before the game starts, and where.
struct GameStart {
    bool returningPlayer = true;    // false: the first-run tutorial covers the showroom
    int selectedCar = -1;           // stored under "SelectedVexaVehicle" when 0 or more
    bool ownsSelectedCar = false;   // and that car marked owned
    bool gamepadMode = false;       // "BT" stored, with a pad connected
    std::filesystem::path dataDir;  // empty: the store lives in memory
    engine::Platform platform = engine::Platform::Desktop;
    engine::Vec2 screenSize{1280, 720};
};

// The real game on the headless host with the log echo off (loading the city logs a great
// deal); the echo comes back when it goes.
class GameHost {
public:
    explicit GameHost(const GameStart& start = {}) {
        engine::SetLogEcho(false);
        engine::HostOptions o;
        o.inMemoryPreferences = start.dataDir.empty();
        o.dataDir = start.dataDir;
        o.platform = start.platform;
        o.screenSize = start.screenSize;
        host_ = std::make_unique<engine::HeadlessHost>(o);
        engine::Preferences& prefs = e().prefs();
        if (start.returningPlayer) prefs.SetInt("HasPlayedBefore", 1);
        if (start.selectedCar >= 0) {
            prefs.SetInt("SelectedVexaVehicle", start.selectedCar);
            if (const game::CarRow* row = game::CarRowAt(start.selectedCar);
                row && start.ownsSelectedCar)
                prefs.SetInt(row->ownedKey, 1);
        }
        if (start.gamepadMode) {
            prefs.SetInt("BT", 1);
            host_->input().SetGamepadPresentNow(true);
        }
        game::world::RegisterGameScenes(e());
    }
    ~GameHost() {
        host_.reset();
        engine::SetLogEcho(true);
    }
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::HeadlessHost& host() { return *host_; }
    engine::Engine& e() { return host_->engine(); }

    // Loads the city and runs `frames` frames: the dealer has spawned its cars and shows one.
    void LoadCity(int frames = 2) {
        e().scenes().LoadScene(game::world::kCityScene);
        host_->Step(frames);
    }
    // Takes the car on show, runs one frame and returns the player's car.
    vehicle::Car* TakeShownCar() {
        testsupport::TakeShownCar(e());
        host_->Step(1);
        return vehicle::VehicleManager::Get(e()).registeredPlayer();
    }

private:
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace testsupport
