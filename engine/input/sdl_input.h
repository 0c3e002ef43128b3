// Feeds SDL's mouse, touch, keyboard and text events into Input. Touches drive the pointer too: the
// first finger down acts as the primary button until it lifts. Mouse events SDL makes up from touches
// are ignored, so a tap is not seen twice. A cursor the game locks (Input::SetCursorLocked) is put in
// relative mode: hidden and held in the window; a confined one (Input::SetCursorConfined) is grabbed
// by the window it moves in.
#pragma once

#include <functional>
#include <optional>

#include <SDL2/SDL_events.h>

#include "engine/core/math.h"

namespace engine {

class SdlInput {
public:
    // Maps a window position (in window coordinates) to canvas units.
    using WindowToCanvas = std::function<Vector2(Vector2 windowPoint)>;
    explicit SdlInput(WindowToCanvas toCanvas) : toCanvas_(std::move(toCanvas)) {}

    // Queues the event if it is input; `windowSize` (window coordinates) places touch points.
    // Returns whether it was input.
    bool Handle(const SDL_Event& event, Vector2 windowSize);

private:
    void ApplyCursorLock();
    void ApplyCursorConfinement(const SDL_Event& event);

    WindowToCanvas toCanvas_;
    bool cursorLocked_ = false;
    bool cursorConfined_ = false;
    std::optional<SDL_FingerID> primaryFinger_;
};

}  // namespace engine
