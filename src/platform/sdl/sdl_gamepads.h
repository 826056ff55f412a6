#pragma once

#include <SDL.h>

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace engine {

// Radial dead zone for a stick: lengths below 0.125 read as rest, lengths from 0.925 up as a
// full push, and the range between is stretched to 0..1 with the direction kept.
Vec2 StickDeadZone(Vec2 raw);

// The game controllers SDL knows, opened as they are plugged in and closed as they go. The
// current gamepad is the one used last (a button pressed or a stick or trigger moved past its
// dead zone); a controller that is plugged in becomes current at once.
class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Opens every connected controller that is not open yet.
    void OpenAll();
    void CloseAll();
    // Clears the went-down flags; call once per frame before the events.
    void BeginFrame();
    // Device, button and axis events; returns whether the event was a controller event.
    bool HandleEvent(const SDL_Event& event);

    // The current gamepad's state, or none.
    std::optional<GamepadState> Current() const;
    int connected() const { return static_cast<int>(pads_.size()); }
    std::string currentName() const;

private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        std::bitset<static_cast<size_t>(PadButton::Count)> wentDown;
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);
    void MarkUsed(SDL_JoystickID id);

    std::vector<Pad> pads_;  // least recently used first; the back one is current
};

}  // namespace engine
