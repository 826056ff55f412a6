#pragma once

#include "platform/sound/audio_clip.h"

// The game's sound effects, made in code (there are no sound files).
namespace engine::sfx {

// Engine loops (1 s, seamless). "Engine Low" is the rumble recorded at kEngineLowRpm, "Engine
// High" the brighter snarl at kEngineHighRpm; EngineSoundFor crossfades and pitches the two.
constexpr float kEngineLowRpm = 1800;
constexpr float kEngineHighRpm = 4500;
ClipRef MakeEngineLow();
ClipRef MakeEngineHigh();
// Tyre squeal loop (1 s, seamless): a howling tone over filtered noise.
ClipRef MakeTyreSqueal();
// The short beep for each count number, and the higher, longer one for "GO!".
ClipRef MakeCountdownBeep();
ClipRef MakeCountdownGo();
// A low double buzz for a refused purchase.
ClipRef MakeDenied();
// A noise burst with a falling rumble and a long decay.
ClipRef MakeExplosion();
// A car hitting a wall: a dull thud of the body, the crack of panels and a short rattle of
// loose bits, about half a second.
ClipRef MakeCrunch();

// How to play the two engine loops for an rpm and throttle (0..1): put "Engine Low" and
// "Engine High" on two looping sources and copy these values onto them every frame.
struct EngineSoundLevels {
    float lowPitch = 1, lowVolume = 0;
    float highPitch = 1, highVolume = 0;
};
EngineSoundLevels EngineSoundFor(float rpm, float throttle, float idleRpm = 800,
                                 float maxRpm = 7000);

// Volume and pitch of the squeal loop for a sideways slip (0 = gripping, 1 = fully sliding):
// silent below `start`, full at `full`.
struct SquealLevels {
    float volume = 0;
    float pitch = 1;
};
SquealLevels TyreSquealFor(float slip, float start = 0.25f, float full = 0.9f);

}  // namespace engine::sfx
