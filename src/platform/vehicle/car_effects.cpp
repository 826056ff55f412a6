/*
 * Turns wheel slip, impacts, the explosion and engine state into smoke, skid marks and sound.
 * Refresh drives it all: it updates the wheels, then plays the one-shot bangs and crunches, then
 * adjusts the looping sounds. Members carry what the previous call saw, so a one-shot plays on a
 * change and a skid mark can continue the one before it. Reset stops the smoke, explosion and
 * squeal and forgets the marks, but leaves the engine loops and the impact count alone.
 */
#include "platform/vehicle/car_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/skidmarks.h"
#include "platform/sound/audio_module.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_effects.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

engine::Skidmarks* CarEffects::SceneSkidmarks() {
    if (!skidmarks_) {
        skidmarks_ = engine().FindObjectOfType<engine::Skidmarks>();
        // The first sliding car of a scene lays the scene's marks.
        if (!skidmarks_)
            skidmarks_ = &engine().CreateObject("Skidmarks").AddComponent<engine::Skidmarks>();
    }
    return skidmarks_.get();
}

void CarEffects::Refresh(Car& car) {
    const VehicleSettings& settings = Settings(engine());
    const bool particles = !settings.dontUseAnyParticleEffects;
    // With marks switched off the scene object is neither looked up nor created, and the null
    // makes UpdateWheel drop each wheel's last mark.
    engine::Skidmarks* marks = settings.dontUseSkidmarks ? nullptr : SceneSkidmarks();
    for (int i = 0; i < kWheelCount; ++i) UpdateWheel(car, i, particles, marks);

    // Whoever sets the explosion off, the bang goes with it.
    const bool exploding = explosion && explosion->isPlaying();
    if (exploding && !exploded_ && engine().Module<engine::AudioModule>() && oneShots)
        oneShots->PlayOneShot(engine::SoundBank::Of(engine()).Get(engine::sound_names::kExplosion));
    // Updated even when no sound could play, so an explosion already under way does not bang late.
    exploded_ = exploding;

    // A solid hit crunches, louder the harder it was.
    const Car::Impact& hit = car.lastImpact();
    // Several hits between two calls give one crunch, at the latest hit's speed.
    if (hit.count != impactsHeard_) {
        impactsHeard_ = hit.count;
        if (engine().Module<engine::AudioModule>() && oneShots) {
            // Full volume from a speed of 15; 7.5 gives 0.5, and anything under 3.75 stays at
            // 0.25.
            const float loudness = std::clamp(hit.speed / 15.0f, 0.25f, 1.0f);
            oneShots->PlayOneShot(engine::SoundBank::Of(engine()).Get(engine::sound_names::kCrunch),
                                  loudness);
            ++crunches_;
        }
    }
    UpdateSound(car);
}

void CarEffects::UpdateWheel(Car& car, int index, bool particles, engine::Skidmarks* marks) {
    const size_t k = static_cast<size_t>(index);
    const Wheel& w = car.wheel(index);
    // Forward slip counts for less: 0.5 of wheelspin weighs as much as 0.35 of sideways slip.
    const float slip = std::max(std::fabs(w.hit.sidewaysSlip), std::fabs(w.hit.forwardSlip) * 0.7f);
    const bool sliding = w.grounded() && slip > slipThreshold && car.speed() > 8.0f;

    engine::ParticleSystem* plume = smoke[k].get();
    if (plume) {
        const bool want = particles && sliding;
        if (want) {
            plume->transform().SetPosition(w.hit.point + engine::Vec3{0, 0.15f, 0});
            if (!plume->isEmitting()) plume->Play();
            // Slip of 0.5 gives a rate of 32; from 1 up it stays at 52.
            plume->rateOverTime = 12.0f + 40.0f * std::min(1.0f, slip);
        } else if (plume->isEmitting()) {
            plume->Stop();
        }
    }
    smoking_[k] = particles && sliding;
    sliding_[k] = sliding;

    if (marks && sliding) {
        // A mark starts at 0.3 right at the threshold and reaches full strength 0.28 of slip above
        // it.
        const float intensity = std::clamp((slip - slipThreshold) / 0.4f + 0.3f, 0.0f, 1.0f);
        lastMark_[k] = marks->AddSkidMark(w.hit.point, w.hit.normal, intensity, lastMark_[k]);
    } else {
        // Forgetting the index keeps the next slide from being joined to this one.
        lastMark_[k] = -1;
    }
}

void CarEffects::UpdateSound(Car& car) {
    // Both engine sources are required; without either, the squeal is not updated.
    if (!engine().Module<engine::AudioModule>() || !engineLow || !engineHigh) return;
    engine::SoundBank& bank = engine::SoundBank::Of(engine());
    if (!soundsStarted_) {
        engineLow->clip = bank.Get(engine::sound_names::kEngineLow);
        engineHigh->clip = bank.Get(engine::sound_names::kEngineHigh);
        if (squeal) squeal->clip = bank.Get(engine::sound_names::kTyreSqueal);
        soundsStarted_ = true;
    }
    const float pitchScale = car.model().engineSoundPitch;
    if (car.engineRunning()) {
        const auto levels = engine::sfx::EngineSoundFor(car.rpm(), car.appliedInput().throttle,
                                                        car.powertrain().engine.idleRpm,
                                                        car.powertrain().engine.maximumRpm);
        engineLow->pitch = std::clamp(levels.lowPitch * pitchScale, 0.05f, 3.0f);
        engineLow->volume = levels.lowVolume;
        engineHigh->pitch = std::clamp(levels.highPitch * pitchScale, 0.05f, 3.0f);
        engineHigh->volume = levels.highVolume;
        if (!engineLow->isPlaying()) engineLow->Play();
        if (!engineHigh->isPlaying()) engineHigh->Play();
    } else {
        if (engineLow->isPlaying()) engineLow->Stop();
        if (engineHigh->isPlaying()) engineHigh->Stop();
    }
    if (squeal) {
        // The worst grounded wheel sets the squeal, by sideways slip alone, so pure wheelspin can
        // smoke without adding to it.
        float slip = 0;
        for (const Wheel& w : car.wheels())
            if (w.grounded()) slip = std::max(slip, std::fabs(w.hit.sidewaysSlip));
        const auto levels = engine::sfx::TyreSquealFor(car.speed() > 8.0f ? slip : 0.0f);
        squeal->volume = levels.volume;
        squeal->pitch = levels.pitch;
        if (levels.volume > 0.01f && !squeal->isPlaying()) squeal->Play();
        if (levels.volume <= 0.01f && squeal->isPlaying()) squeal->Stop();
    }
}

void CarEffects::Reset() {
    for (size_t k = 0; k < smoke.size(); ++k) {
        if (smoke[k]) {
            smoke[k]->Stop();
            smoke[k]->Clear();
        }
        smoking_[k] = false;
        sliding_[k] = false;
        lastMark_[k] = -1;
    }
    if (explosion) {
        explosion->Stop();
        explosion->Clear();
    }
    // Lets an explosion started again before the next Refresh be heard.
    exploded_ = false;
    if (squeal && squeal->isPlaying()) squeal->Stop();
}

}  // namespace vehicle
