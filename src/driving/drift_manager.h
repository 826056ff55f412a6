#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics/physics_types.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

enum class DriftMode { Normal = 0, Power = 1, Delay = 2, DelayPower = 3 };

// Scores the player's slides: a running slide score that grows with speed, a multiplier that
// steps up once per second, banked into the total when the slide is over. Lives on "VexaCanvas".
class DriftManager : public engine::Component {
public:
    DriftMode driftMode = DriftMode::Normal;
    float driftScore = 0;
    float totalDriftScore = 0;
    float currentDriftScore = 0;
    engine::Ref<engine::Text> driftScoreText;
    engine::Ref<engine::Text> totalDriftScoreText;
    engine::Ref<engine::Text> currentDriftScoreText;
    engine::Ref<engine::GameObject> driftScoreMenu;
    engine::Ref<engine::GameObject> CurrentScoreMenu;
    bool isDrifting = false;
    bool saved = false;
    float speed = 0;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Image> healthSliderImage;
    float maxHealth = 300;
    engine::Ref<engine::GameObject> damageIcon;
    engine::Ref<engine::Image> delaySliderImage;
    bool canDrift = false;
    float driftDelaySpeed = 10;
    bool isDriftingTemp = false;
    float driftTime = 1;
    float driftFactorDelay = 1;
    engine::Ref<engine::Text> driftFactorText;
    float driftFactor = 1;
    std::optional<engine::RaycastHit> hit;
    bool showDebug = false;
    engine::Color color{0, 1, 0, 1};
    bool roadDetection = false;
    std::string roadTag = "Road";
    bool isOnRoad = false;
    engine::Ref<engine::GameObject> raycastSpot;  // its transform is the road ray's origin

    // Spelled so: the car calls it every frame while it slides.
    void StartDrfit();
    // Called every frame while the car does not slide; each call starts one more end routine.
    void StopDrift();

    void Start() override;
    // Runs the mode's handler once per tick of game time (see kTickSeconds): zero, one or more
    // times in a frame, the rest of the frame carried over to the next.
    void Update() override;

    // The handler's step. Every increment (speed over the divisor, the heat gauge's 1) is paid
    // per tick, so a slide scores the same at any frame rate and exactly as much per frame at
    // 60 frames per second.
    static constexpr double kTickSeconds = 1.0 / 60.0;
    // Ticks the handler has run since the scene started.
    long long ticks() const { return ticks_; }

    // One road check, as the road-check routine runs it every 0.1 seconds.
    void RoadCheck();

private:
    void RunHandler();
    bool SlideCounts() const { return isDriftingTemp && (!roadDetection || isOnRoad); }
    void HandleNormal();
    void HandlePower();
    void HandleDelay(bool withHeat);
    void Bank();
    void LiveUpdate(float divisor, bool heatStep);
    void PanelClose();
    void HeatColour();
    void HeatStep();
    void LowerHeatWhenIdle();
    void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    static bool Shown(const engine::Ref<engine::GameObject>& object);

    engine::Routine DriftFactor();
    engine::Routine CurrentDriftScore();
    engine::Routine StopDriftNow();
    engine::Routine SaveScore();
    engine::Routine RayscastUpdate();

    double tickTime_ = 0;  // game time not yet spent on ticks
    long long ticks_ = 0;
};

}  // namespace game
