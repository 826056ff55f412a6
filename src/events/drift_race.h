#pragma once

#include "events/timed_event.h"

namespace game {

// A 60-second drift race: the start zone shows the start button while the player's car stands
// in it; the course is shown and the traffic hidden while the race runs.
class DriftRace : public TimedEvent {
public:
    engine::Ref<engine::GameObject> racecourse;

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void StartRace() override;
    void RetryGame() override;
    void EndRace() override;

protected:
    explicit DriftRace(events::EventSlot slot);
};

// The city's races, one class per row of events/race_list.h. They differ only in their row;
// each keeps the player's car in a field of its own name, which the dealer fills in.
#define SIDESLIP_DRIFT_RACE_CLASS(n, nn, Class, field, ...)              \
    class Class : public DriftRace {                                     \
    public:                                                              \
        engine::Ref<vehicle::Car> field;                                 \
        Class() : DriftRace(events::EventSlot::Race##nn) {}              \
        vehicle::Car* PlayerCar() const override { return field.get(); } \
        void SetPlayerCar(vehicle::Car* car) override { field = car; }   \
    };
SIDESLIP_DRIFT_RACES(SIDESLIP_DRIFT_RACE_CLASS)
#undef SIDESLIP_DRIFT_RACE_CLASS

// A wider volume around the first race's plaza: leaving it hides the play button, also when the
// start zone itself was switched off while the car stood in it.
class Race01ExitTrigger : public engine::Component {
public:
    engine::Ref<engine::GameObject> playButton;

    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
