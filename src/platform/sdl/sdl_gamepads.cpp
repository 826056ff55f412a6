/*
 * Keeps the open SDL controllers in one list ordered by last use and reports the one at the back.
 * Device events add and remove entries, while button presses and axis moves past a threshold carry
 * their pad to the back. Current reads sticks, triggers and held buttons live from SDL; only
 * presses are gathered from events, between one BeginFrame and the next, so a tap that ends before
 * Current runs is still seen.
 */
#include "platform/sdl/sdl_gamepads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/sdl/sdl_key_map.h"

namespace engine {

namespace {

constexpr float kStickMin = 0.125f;
constexpr float kStickMax = 0.925f;
// Decides just when a trigger counts as used; Current reports smaller pulls as they are.
constexpr float kTriggerUse = 0.125f;

float AxisValue(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
    return Clamp(static_cast<float>(raw) / 32767.0f, -1, 1);
}

}  // namespace

Vec2 StickDeadZone(Vec2 raw) {
    const float len = raw.Length();
    // Written as a negation so that a NaN length also reads as rest; it also keeps zero away from
    // the division by len below.
    if (!(len >= kStickMin)) return {};
    // A length of 0.525 gives (0.525 - 0.125) / 0.8 = 0.5, and lengths above 0.925 are held at 1.
    const float scaled = Clamp01((len - kStickMin) / (kStickMax - kStickMin));
    return raw * (scaled / len);
}

SdlGamepads::~SdlGamepads() {
    CloseAll();
}

void SdlGamepads::CloseAll() {
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    pads_.clear();
}

// The pointer holds only until pads_ next changes.
SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void SdlGamepads::MarkUsed(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end() || it + 1 == pads_.end()) return;
    // A Pad closes nothing when it is destroyed, so it can be copied and erased; its presses of
    // this frame move with it.
    Pad pad = *it;
    pads_.erase(it);
    pads_.push_back(pad);
}

void SdlGamepads::Open(int index) {
    if (!SDL_IsGameController(index)) {
        const char* name = SDL_JoystickNameForIndex(index);
        LogInfo(std::string("Joystick \"") + (name ? name : "?") +
                "\" has no gamepad layout and is ignored");
        return;
    }
    // Device indices shift as controllers come and go but the instance id does not, so pads are
    // kept by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // SDL can announce a controller that OpenAll has already opened; it becomes current instead of
    // being opened twice.
    if (id < 0 || Find(id)) {
        MarkUsed(id);
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) {
        LogWarning(std::string("Could not open a gamepad: ") + SDL_GetError());
        return;
    }
    pads_.push_back({id, controller, {}});
    const char* name = SDL_GameControllerName(controller);
    LogInfo(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlGamepads::Close(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // The name belongs to the controller, so it has to be read before the close.
    const char* name = SDL_GameControllerName(it->controller);
    LogInfo(std::string("Gamepad disconnected: ") + (name ? name : "unnamed"));
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

void SdlGamepads::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && !Find(SDL_JoystickGetDeviceInstanceID(i))) Open(i);
}

void SdlGamepads::BeginFrame() {
    for (Pad& p : pads_) p.wentDown.reset();
}

bool SdlGamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(e.cdevice.which);  // a device index here
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);  // an instance id here
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (Pad* p = Find(e.cbutton.which)) {
                if (auto b = PadButtonFromSdl(e.cbutton.button))
                    p->wentDown.set(static_cast<size_t>(*b));
                // Comes last, because reordering the list can leave p pointing at another pad.
                MarkUsed(e.cbutton.which);
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = std::fabs(AxisValue(e.caxis.value));
            const bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                 e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            if (v > (trigger ? kTriggerUse : kStickMin) && Find(e.caxis.which))
                MarkUsed(e.caxis.which);
            return true;
        }
        default:
            return false;
    }
}

std::optional<GamepadState> SdlGamepads::Current() const {
    if (pads_.empty()) return std::nullopt;
    const Pad& p = pads_.back();
    SDL_GameController* c = p.controller;
    auto axis = [c](SDL_GameControllerAxis a) {
        return AxisValue(SDL_GameControllerGetAxis(c, a));
    };
    GamepadState s;
    // SDL's stick y grows downward; the game's grows upward.
    s.leftStick =
        StickDeadZone({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    s.rightStick =
        StickDeadZone({axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
    s.leftTrigger = Clamp01(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.rightTrigger = Clamp01(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        auto button = PadButtonFromSdl(b);
        if (button && SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)))
            s.held.set(static_cast<size_t>(*button));
    }
    // When two pads are pressed within one frame, the later one is current and only its presses
    // are reported.
    s.pressedThisFrame = p.wentDown;
    return s;
}

std::string SdlGamepads::currentName() const {
    if (pads_.empty()) return {};
    const char* name = SDL_GameControllerName(pads_.back().controller);
    return name ? name : "unnamed";
}

}  // namespace engine
