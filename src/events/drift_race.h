#pragma once

#include "events/timed_event.h"

namespace game {

// What sets one drift race apart from the others.
struct RaceData {
    const char* highScorePrefix;
    events::EventSlot slot;
    engine::Vec3 startPosition;
    engine::Vec3 retryPosition;
    float headingDegrees;  // about the vertical axis, on start and on retry
};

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

    const RaceData& data() const { return data_; }

protected:
    explicit DriftRace(const RaceData& data);

private:
    RaceData data_;
};

// The six races of the city. They differ only in their data; each keeps the player's car in a
// field of its own name, which the dealer fills in.
const RaceData& RaceDataFor(int raceNumber);  // 1 to 6

#define SIDESLIP_DRIFT_RACE(Class, field, number)                        \
    class Class : public DriftRace {                                     \
    public:                                                              \
        engine::Ref<vehicle::Car> field;                                 \
        Class() : DriftRace(RaceDataFor(number)) {}                      \
        vehicle::Car* PlayerCar() const override { return field.get(); } \
        void SetPlayerCar(vehicle::Car* car) override { field = car; }   \
    };

SIDESLIP_DRIFT_RACE(Race01Trigger, race01pause, 1)
SIDESLIP_DRIFT_RACE(Race02Trigger, race02pause, 2)
SIDESLIP_DRIFT_RACE(Race03Trigger, race03pause, 3)
SIDESLIP_DRIFT_RACE(Race04Trigger, race04pause, 4)
SIDESLIP_DRIFT_RACE(Race05Trigger, race05pause, 5)
SIDESLIP_DRIFT_RACE(Race06Trigger, race06pause, 6)

#undef SIDESLIP_DRIFT_RACE

// A wider volume around the first race's plaza: leaving it hides the play button, also when the
// start zone itself was switched off while the car stood in it.
class Race01ExitTrigger : public engine::Component {
public:
    engine::Ref<engine::GameObject> playButton;

    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
