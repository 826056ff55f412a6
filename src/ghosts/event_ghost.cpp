#include "ghosts/event_ghost.h"

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "core/score_math.h"
#include "driving/drift_manager.h"
#include "ghosts/ghost_files.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game::ghosts {
namespace {

// The car model a ghost was recorded with: by its place in the table, or by its name should the
// table have changed since; the first model when neither is there any more.
const vehicle::CarModel* ModelOf(engine::Engine& e, const GhostTrack& track) {
    const vehicle::VehicleManager& cars = vehicle::VehicleManager::Get(e);
    const vehicle::CarModel* model = cars.FindModel(track.carModel);
    if (model && model->objectName == track.carName) return model;
    for (const vehicle::CarModel& m : cars.models())
        if (m.objectName == track.carName) return &m;
    return model ? model : cars.FindModel(0);
}

}  // namespace

std::string EventGhost::eventName() const {
    return event ? event->row().panelOwner : "";
}

bool EventGhost::ghostsHidden() const {
    return engine().prefs().GetInt(keys::kGhostsHidden, 0) == 1;
}

void EventGhost::LateUpdate() {
    if (!event) return;
    const RunPhase phase = event->phase();
    if (phase != seen_) {
        seen_ = phase;
        Enter(phase);
    }
    if (phase == RunPhase::Running || phase == RunPhase::Ending) {
        const float dt = engine().time().deltaTime;
        if (vehicle::Car* player = event->PlayerCar())
            recorder_.Advance(dt, CapturePose(*player, drift.get()));
        Play(dt);
    } else if (phase == RunPhase::Countdown) {
        Play(0);
    }
}

void EventGhost::Enter(RunPhase phase) {
    switch (phase) {
        case RunPhase::Countdown:
            // A new run (a start or a retry): the ghost waits on the line.
            recorder_.Cancel();
            LoadGhost();
            playClock_ = 0;
            if (car_) car_->BreakMarks();
            break;
        case RunPhase::Running:
            if (vehicle::Car* player = event->PlayerCar())
                recorder_.Begin(CapturePose(*player, drift.get()));
            playClock_ = 0;
            break;
        case RunPhase::Results:
            FinishRun();
            ShowGhost(false);
            break;
        case RunPhase::Ending:
            break;
        case RunPhase::Idle:
        case RunPhase::InZone:
            // Left without results: what was recorded is no finished run.
            recorder_.Cancel();
            ShowGhost(false);
            break;
    }
}

void EventGhost::Play(float seconds) {
    if (!ghost_ || ghostsHidden()) return ShowGhost(false);
    playClock_ += seconds;
    ShowGhost(true);
    const GhostPose pose = ghost_->At(playClock_);
    if (car_) car_->Place(pose);
    if (seen_ == RunPhase::Countdown) return hud.Hide();
    const int player = drift ? std::max(0, FloorToInt(drift->totalDriftScore)) : 0;
    hud.Show(pose.bankedScore, player);
}

void EventGhost::ShowGhost(bool shown) {
    if (car_ && car_->gameObject().activeSelf() != shown) car_->gameObject().SetActive(shown);
    if (!shown) hud.Hide();
}

void EventGhost::LoadGhost() {
    if (loaded_) return;
    loaded_ = true;
    ghost_ = ghosts::LoadGhost(engine().app().persistentDataPath, eventName());
    BuildCar();
}

void EventGhost::BuildCar() {
    if (car_) engine().Destroy(&car_->gameObject());
    car_ = nullptr;
    const vehicle::CarModel* model = ghost_ ? ModelOf(engine(), *ghost_) : nullptr;
    if (!model) return;
    car_ = &GhostCar::Create(engine(), *model);
    car_->gameObject().SetActive(false);
}

void EventGhost::FinishRun() {
    if (!recorder_.recording()) return;
    GhostTrack run;
    run.event = eventName();
    run.samples = recorder_.Finish();
    // Only the results of this very run count (a late line of an earlier run never does).
    if (event->lastScoredRun() != event->runNumber()) return;
    run.finalScore = event->lastRunScore();
    if (run.finalScore <= 0 || run.samples.empty()) return;
    if (ghost_ && run.finalScore <= ghost_->finalScore) return;
    if (vehicle::Car* player = event->PlayerCar()) {
        run.carModel = std::max(0, player->modelIndex());
        run.carName = player->model().objectName;
    }
    engine::LogInfo("New ghost for " + run.event + ": " + FormatScore(run.finalScore));
    SaveGhost(engine().app().persistentDataPath, run);
    // The next start races this run, in the car it was driven in.
    ghost_ = std::move(run);
    BuildCar();
}

}  // namespace game::ghosts
