#pragma once

#include <optional>

#include "events/timed_event.h"
#include "ghosts/ghost_car.h"
#include "ghosts/ghost_hud.h"
#include "ghosts/ghost_recorder.h"
#include "ghosts/ghost_track.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace game::ghosts {

// One timed event's ghost run. It follows the event's phases: at each start it brings out the
// event's best recorded run as a see-through car that drives from "GO!" with its score and the
// gap on the HUD, and it records the player's run; when the run's score beats the ghost's, the
// recording becomes the event's ghost and is saved. It reads the run and the player's car and
// changes nothing of either, so the race, its scores and its payout are as they are without it.
// The "GhostsHidden" setting hides the ghost and its score; runs are recorded all the same.
class EventGhost : public engine::Component {
public:
    engine::Ref<TimedEvent> event;
    engine::Ref<DriftManager> drift;
    GhostHud hud;

    // After the event's own updates, so its phase for this frame is the one seen.
    int UpdateOrder() const override { return 100; }
    void LateUpdate() override;

    // The ghost raced against, when the event has one.
    const GhostTrack* ghost() const { return ghost_ ? &*ghost_ : nullptr; }
    // The ghost car while it is out, and seconds of its run played.
    GhostCar* car() const { return car_.get(); }
    float playClock() const { return playClock_; }
    const GhostRecorder& recorder() const { return recorder_; }

private:
    void Enter(RunPhase phase);
    void Play(float seconds);
    void FinishRun();
    void LoadGhost();
    void BuildCar();
    void ShowGhost(bool shown);
    bool ghostsHidden() const;
    std::string eventName() const;

    RunPhase seen_ = RunPhase::Idle;
    GhostRecorder recorder_;
    std::optional<GhostTrack> ghost_;
    bool loaded_ = false;
    engine::Ref<GhostCar> car_;
    float playClock_ = 0;
};

}  // namespace game::ghosts
