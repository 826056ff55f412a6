/*
 * Turns the car's slide reports into score in fixed ticks, each handled by the chosen mode. While
 * isDrifting holds, LiveUpdate grows driftScore and opens the live panel; once it ends, Bank pays
 * the score times driftFactor into the total. isDriftingTemp is the raw report, and isDrifting
 * outlasts it by driftTime seconds, so that short breaks don't split a slide. Named routines run
 * alongside the ticks for the multiplier, the delayed end, saving and the road check.
 */
#include "driving/drift_manager.h"

#include <algorithm>

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "core/score_math.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

// Speed 85 earns one point per tick in Normal mode, 60 a second; the other modes need speed 100
// for the same.
constexpr float kNormalDivisor = 85;
constexpr float kOtherDivisor = 100;
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const engine::Color kGreen{0, 1, 0, 1};

}  // namespace

void DriftManager::StartDrfit() {
    // Without this, an end routine left from an earlier gap could fire during a later, shorter gap
    // and end the slide early.
    StopRoutines("stopDriftNow");
    isDrifting = true;
}

void DriftManager::StopDrift() {
    StartRoutine("stopDriftNow", StopDriftNow());
}

void DriftManager::Start() {
    if (roadDetection) StartRoutine("RayscastUpdate", RayscastUpdate());
    // The slider counts in heat units, one per tick of sliding: a maximum of 300 fills in five
    // seconds.
    if (healthSlider) healthSlider->SetMaxValue(maxHealth);
    StartRoutine("saveScore", SaveScore());
    engine::GameObject* heat = healthSlider ? &healthSlider->gameObject() : nullptr;
    engine::GameObject* delay = delaySliderImage ? &delaySliderImage->gameObject() : nullptr;
    auto show = [](engine::GameObject* o, bool v) {
        if (o) o->SetActive(v);
    };
    switch (driftMode) {
        case DriftMode::Normal:
            show(heat, false);
            SetShown(damageIcon, false);
            show(delay, false);
            break;
        case DriftMode::Power:
            if (healthSlider) healthSlider->SetValue(0);
            show(heat, true);
            SetShown(damageIcon, false);
            show(delay, false);
            break;
        case DriftMode::DelayPower:
            if (healthSlider) healthSlider->SetValue(0);
            show(heat, true);
            show(delay, true);
            SetShown(damageIcon, false);
            break;
        case DriftMode::Delay:
            show(heat, false);
            SetShown(damageIcon, false);
            show(delay, true);
            break;
    }
}

void DriftManager::Update() {
    // A frame of 0.05 seconds runs three ticks; one of 0.025 runs a single tick and carries about
    // 0.0083 over.
    tickTime_ += engine().time().deltaTime;
    // A frame a hair shorter than a tick still counts as one at 60 frames per second.
    while (tickTime_ + 1e-6 >= kTickSeconds) {
        tickTime_ -= kTickSeconds;
        ++ticks_;
        RunHandler();
    }
    tickTime_ = std::max(tickTime_, 0.0);
}

void DriftManager::RunHandler() {
    switch (driftMode) {
        case DriftMode::Normal:
            HandleNormal();
            break;
        case DriftMode::Power:
            HandlePower();
            break;
        case DriftMode::Delay:
            HandleDelay(false);
            break;
        case DriftMode::DelayPower:
            HandleDelay(true);
            break;
    }
}

void DriftManager::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool DriftManager::Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void DriftManager::Bank() {
    // Handlers call this on each idle tick, so the flag limits it to one payment per slide until
    // LiveUpdate clears it. It starts false, so the first idle tick banks 0 and fills in the
    // total's text.
    if (saved) return;
    // A score of 120.5 at factor 3 adds 361.5, which a total starting from 0 shows as 361. The
    // factor must still be the slide's own here, so the handlers close the panel and reset it only
    // afterwards.
    float x = driftScore * driftFactor;
    driftScore = 0;
    saved = true;
    totalDriftScore += x;
    if (driftMode == DriftMode::Normal) currentDriftScore += x;
    if (totalDriftScoreText) totalDriftScoreText->text = FormatScore(FloorToInt(totalDriftScore));
}

void DriftManager::LiveUpdate(float divisor, bool heatStep) {
    // No points come in during the tail after a slide or, with road detection on, off the road.
    if (SlideCounts()) driftScore += speed / divisor;
    // Without a panel in the scene there is nothing to show; starting the multiplier routine
    // anyway would start one more every frame, since no panel close would ever stop them.
    if (driftScoreMenu && !Shown(driftScoreMenu)) {
        SetShown(driftScoreMenu, true);
        StartRoutine("DriftFactor", DriftFactor());
    }
    if (heatStep) HeatStep();
    if (driftScoreText) driftScoreText->text = PlainInt(FloorToInt(driftScore));
    saved = false;
}

void DriftManager::PanelClose() {
    if (!Shown(driftScoreMenu)) return;
    SetShown(driftScoreMenu, false);
    StopRoutines("DriftFactor");
    driftFactor = 1;
}

void DriftManager::HandleNormal() {
    if (isDrifting) {
        LiveUpdate(kNormalDivisor, false);
        return;
    }
    Bank();
    if (Shown(driftScoreMenu)) {
        SetShown(driftScoreMenu, false);
        StopRoutines("DriftFactor");
        driftFactor = 1;
        SetShown(CurrentScoreMenu, true);
        if (currentDriftScoreText)
            currentDriftScoreText->text = FormatScore(FloorToInt(currentDriftScore));
        StartRoutine("CurrentDriftScore", CurrentDriftScore());
    }
}

void DriftManager::HeatColour() {
    if (!healthSlider) return;
    // With a maximum of 300, a value of 270 is exactly 90 and still yellow, 271 is red and 210 is
    // green. Above 70 and up to 90 the icon is left as it was, so after a peak it stays on until
    // the level is down to 70.
    float level = healthSlider->value() * 100.0f / maxHealth;
    if (level > 90) {
        if (healthSliderImage) healthSliderImage->color = kRed;
        SetShown(damageIcon, true);
    } else if (level > 70) {
        if (healthSliderImage) healthSliderImage->color = kYellow;
    } else {
        if (healthSliderImage) healthSliderImage->color = kGreen;
        SetShown(damageIcon, false);
    }
}

// Used while isDrifting holds; LowerHeatWhenIdle takes over afterwards, so the heat moves by at
// most 1 per tick.
void DriftManager::HeatStep() {
    if (!healthSlider) return;
    float v = healthSlider->value();
    if (isDriftingTemp) {
        if (v < maxHealth) healthSlider->SetValue(v + 1);
    } else if (v > 0) {
        healthSlider->SetValue(v - 1);
    }
}

void DriftManager::LowerHeatWhenIdle() {
    if (healthSlider && !isDriftingTemp && healthSlider->value() > 0)
        healthSlider->SetValue(healthSlider->value() - 1);
}

void DriftManager::HandlePower() {
    HeatColour();
    if (isDrifting) {
        LiveUpdate(kOtherDivisor, true);
        return;
    }
    Bank();
    PanelClose();
    LowerHeatWhenIdle();
}

void DriftManager::HandleDelay(bool withHeat) {
    if (withHeat) HeatColour();
    engine::GameObject* gauge = delaySliderImage ? &delaySliderImage->gameObject() : nullptr;
    if (isDrifting) {
        if (gauge) gauge->SetActive(true);
        if (canDrift) {
            LiveUpdate(kOtherDivisor, withHeat);
        } else if (delaySliderImage) {
            const float dt = static_cast<float>(kTickSeconds);
            // With a delay speed of 10, speed 100 drains 1/30 per tick, about half a second for
            // the whole gauge, and speed 50 takes twice as long.
            float fill = delaySliderImage->fillAmount() -
                         dt * 0.1f * driftDelaySpeed * (speed / 100.0f) * 2.0f;
            // The clamp makes the value land on exactly 0, which the next test relies on.
            delaySliderImage->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
            if (delaySliderImage->fillAmount() == 0.0f) canDrift = true;
        }
        return;
    }
    // Each new slide has to drain the gauge again before it scores.
    canDrift = false;
    if (delaySliderImage) delaySliderImage->SetFillAmount(1);
    if (gauge) gauge->SetActive(false);
    Bank();
    PanelClose();
    if (withHeat) LowerHeatWhenIdle();
}

void DriftManager::RoadCheck() {
    if (!raycastSpot) return;
    auto* physics = engine().Module<engine::PhysicsWorld>();
    if (!physics) return;
    const engine::Transform& spot = raycastSpot->transform();
    engine::Vec3 down = -spot.up();
    auto result = physics->Raycast(spot.position(), down, 100.0f);
    // A miss keeps the last hit, isOnRoad and colour.
    if (!result) return;
    hit = result;
    if (showDebug) engine::LogInfo("Ground Name : " + result->gameObject->name);
    isOnRoad = result->gameObject->tag == roadTag;
    color = isOnRoad ? kRed : kGreen;
}

// The factor is shown first and raised after the wait: with a delay of 1, a slide of 2.5 seconds
// has reached 3. Each round also hides the last-drift panel, which hangs at the same place as the
// live one.
engine::Routine DriftManager::DriftFactor() {
    for (;;) {
        SetShown(CurrentScoreMenu, false);
        if (driftFactorText) driftFactorText->text = PlainFloat(driftFactor) + "x";
        co_await engine::WaitForSeconds{driftFactorDelay};
        driftFactor += 1;
    }
}

engine::Routine DriftManager::CurrentDriftScore() {
    co_await engine::WaitForSeconds{3};
    SetShown(CurrentScoreMenu, false);
    currentDriftScore = 0;
}

engine::Routine DriftManager::StopDriftNow() {
    co_await engine::WaitForSeconds{driftTime};
    if (!isDriftingTemp) isDrifting = false;
}

engine::Routine DriftManager::SaveScore() {
    for (;;) {
        co_await engine::WaitForSeconds{3};
        // The stored score is a whole number and trails the live total by up to three seconds.
        engine().prefs().SetInt(keys::kTotalScores, FloorToInt(totalDriftScore));
    }
}

engine::Routine DriftManager::RayscastUpdate() {
    showDebug = false;
    for (;;) {
        co_await engine::WaitForSeconds{0.1f};
        RoadCheck();
    }
}

}  // namespace game
