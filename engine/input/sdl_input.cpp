/*
 * Translates SDL events into InputEvents and queues them for the next Input stage, with positions
 * converted by toCanvas_. Handle also compares the cursor state requested through Input with what
 * was last given to SDL, and applies any difference before looking at the event. A requested
 * change therefore takes effect when the next SDL event is handled, whatever its type. Between
 * events the object remembers just that cursor state and which finger is acting as the pointer.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_video.h>

#include "engine/input/input.h"

namespace engine {

namespace {

// Several SDL keys may share one KeyCode: the device back key reads as Escape, keypad Enter as
// Return, and either shift as LeftShift. Anything else becomes None, which Handle drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_w: return KeyCode::W;
        case SDLK_a: return KeyCode::A;
        case SDLK_s: return KeyCode::S;
        case SDLK_d: return KeyCode::D;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::LeftShift;
        default: return KeyCode::None;
    }
}

int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// SDL is called only when the wish differs from the remembered value, so running this for every
// event costs little.
void SdlInput::ApplyCursorLock() {
    if (Input::cursorLocked() == cursorLocked_) return;
    cursorLocked_ = Input::cursorLocked();
    SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
}

void SdlInput::ApplyCursorConfinement(const SDL_Event& event) {
    if (Input::cursorConfined() == cursorConfined_) return;
    SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
    // The event may not name a window, so the one with keyboard focus stands in. With neither,
    // cursorConfined_ keeps its old value and the next event tries again.
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) return;
    cursorConfined_ = Input::cursorConfined();
    SDL_SetWindowGrab(window, cursorConfined_ ? SDL_TRUE : SDL_FALSE);
}

bool SdlInput::Handle(const SDL_Event& event, Vector2 windowSize) {
    using Kind = InputEvent::Kind;
    ApplyCursorLock();
    ApplyCursorConfinement(event);
    auto pointer = [&](Kind kind, int button, float x, float y) {
        InputEvent e;
        e.kind = kind;
        e.button = button;
        e.position = toCanvas_({x, y});
        Input::Queue(std::move(e));
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // The button is a filler here; Input does not look at it for moves.
            pointer(Kind::PointerMove, 0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = ToButton(event.button.button);
            // Extra buttons are swallowed: reported as input, but nothing is queued.
            if (button < 0) return true;
            pointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, button,
                    static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // SDL gives touch positions as fractions of the window, so 0.25 across a window 800
            // wide is x = 200, the same units as mouse events.
            float x = f.x * windowSize.x, y = f.y * windowSize.y;
            if (event.type == SDL_FINGERDOWN) {
                // Every finger is counted, but only one that lands while no other is primary also
                // presses the pointer.
                Input::Queue({Kind::FingerDown});
                if (!primaryFinger_) {
                    primaryFinger_ = f.fingerId;
                    pointer(Kind::PointerDown, 0, x, y);
                }
            } else if (primaryFinger_ == f.fingerId) {
                if (event.type == SDL_FINGERMOTION) {
                    pointer(Kind::PointerMove, 0, x, y);
                } else {
                    // Fingers still down do not take over the pointer; the next finger to land
                    // does.
                    primaryFinger_.reset();
                    pointer(Kind::PointerUp, 0, x, y);
                }
            }
            // Sent for any finger, primary or not, to balance the FingerDown above and keep
            // touchCount right.
            if (event.type == SDL_FINGERUP) Input::Queue({Kind::FingerUp});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) return true;
            InputEvent e;
            e.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            e.key = key;
            // Repeats are passed on rather than dropped, because text editing needs them.
            e.repeat = event.key.repeat != 0;
            Input::Queue(std::move(e));
            return true;
        }
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.kind = Kind::Text;
            // Copies the text out of the SDL event, as the queued event is read later.
            e.text = event.text.text;
            Input::Queue(std::move(e));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
