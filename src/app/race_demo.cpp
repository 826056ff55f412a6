/*
 * Plays the first race from start to end panel by stepping the engine at a fixed 60 frames a
 * second. The car is driven by key presses to the start zone, the start button is clicked through
 * simulated mouse input, and then a DriftPilot replaces the host as input source until the time is
 * up. Each wait has a frame limit, so a stage that never arrives ends in a message and exit code 1
 * instead of a hang.
 */
#include "app/race_demo.h"

#include <cstdio>

#include "core/number_format.h"
#include "core/score_math.h"
#include "driving/drift_pilot.h"
#include "events/drift_race.h"
#include "platform/engine/printable.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_plan.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPlazaCircle = 18;  // metres: inside the course's ring of barriers

std::string Whole(int v) {
    return game::FormatNumber(v, "###,###,##0");
}

void Shot(engine::Renderer* renderer, const std::filesystem::path& dir, const char* name) {
    // Without a renderer or a folder no picture is taken, so callers need not check.
    if (!renderer || dir.empty()) return;
    if (renderer->SaveScreenshot(dir / name))
        std::printf("Saved %s\n", engine::Printable((dir / name).string()).c_str());
}

}  // namespace

int RunRaceDemo(engine::HeadlessHost& host, engine::Renderer* renderer,
                const std::filesystem::path& shotsDir) {
    engine::Engine& e = host.engine();
    auto* race = e.FindObjectOfType<game::Race01Trigger>();
    vehicle::Car* car = vehicle::VehicleManager::Get(e).registeredPlayer();
    if (!race || !car) {
        std::printf("Race 1 is not in the city\n");
        return 1;
    }
    // The key presses below only reach the car while the host's input is the engine's source.
    e.SetInputSource(&host.input());

    // Roll up to the start zone from the south until the start button shows.
    const engine::Vec3 start = race->transform().position();
    car->rigidbody().SetVelocity({0, 0, 0});
    // 18 metres short of the trigger along z and slightly above the ground, with the old velocity
    // cleared so that the run-up starts from rest.
    car->transform().SetPositionAndRotation({start.x, 0.8f, start.z - 18},
                                            engine::Quat::Identity());
    host.input().SetKeyNow(engine::Key::W, true);
    // At most 600 steps, which is 10 seconds of game time.
    for (int i = 0; i < 60 * 10 && !race->raceStartButton->activeSelf(); ++i) e.Step(kFrame);
    host.input().SetKeyNow(engine::Key::W, false);
    // One second of the opposite key takes the speed off. The button is checked again afterwards,
    // since the car may have left the zone meanwhile.
    host.input().SetKeyNow(engine::Key::S, true);
    for (int i = 0; i < 60; ++i) e.Step(kFrame);
    host.input().SetKeyNow(engine::Key::S, false);
    if (!race->raceStartButton->activeSelf()) {
        std::printf("Race 1: the start button did not show\n");
        return 1;
    }

    // Press it with the mouse, through the UI event system.
    auto r = race->raceStartButton->GetComponent<engine::RectTransform>()->ScreenRect();
    // The click goes to the middle of the button's screen rectangle, and the few steps after it
    // let the UI handle the press.
    host.input().ClickMouse(engine::MouseButton::Left,
                            {(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2},
                            host.nextFrame());
    for (int i = 0; i < 3; ++i) e.Step(kFrame);

    // One long slide round the plaza, held by the autopilot's drift controller.
    engine::Vec3 plaza = game::world::KeySpots()[0].position;
    plaza.y = 0;
    game::DriftPilot pilot(e, {plaza, kPlazaCircle, true});
    e.SetInputSource(&pilot);
    bool shotMidRace = false;
    // At most 4800 steps, or 80 seconds.
    for (int i = 0; i < 60 * 80 && !race->RaceEndMenu->activeSelf(); ++i) {
        e.Step(kFrame);
        if (!shotMidRace && race->timerIsRunning && race->secondsLeft() < 30) {
            Shot(renderer, shotsDir, "race-running.png");
            shotMidRace = true;
        }
        // Once the time has run out the pilot stops steering, while stepping goes on until the end
        // panel opens.
        if (!race->timerIsRunning && race->secondsLeft() <= 0) e.SetInputSource(&host.input());
    }
    // The pilot is a local object, so the engine must stop using it before this function returns,
    // also when the loop ran into its limit.
    e.SetInputSource(&host.input());
    if (!race->RaceEndMenu->activeSelf()) {
        std::printf("Race 1: the end panel did not show\n");
        return 1;
    }
    // 130 steps, a little over two seconds.
    for (int i = 0; i < 60 * 2 + 10; ++i) e.Step(kFrame);  // payout line and new cash
    Shot(renderer, shotsDir, "race-end-panel.png");
    const int score = race->DriftAccess ? game::FloorToInt(race->DriftAccess->totalDriftScore) : 0;
    std::printf("Race 1: score %s, paid $%s, cash $%s\n", Whole(score).c_str(),
                Whole(race->CashTemp).c_str(), Whole(race->TotalCashTemp).c_str());
    return 0;
}
