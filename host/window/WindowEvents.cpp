/*
 * Takes events from SDL's queue and turns them into input events for the game. Positions are first
 * converted to screen pixels; presses and releases of the left button and of fingers are then
 * offered to the tap handler, and only what it leaves goes on to the input system. The taken flags
 * and the finger list carry that decision from a press to its release. Window events feed the
 * minimised and focus flags, from which the pause state is worked out.
 */
#include "host/window/WindowEvents.h"

#include <SDL.h>

#include <algorithm>

#include "host/input/InputSystem.h"

namespace host {

WindowEvents::WindowEvents(InputSystem& input, std::uint32_t windowId) : input(input), windowId(windowId) {
    fingers.reserve(10);
}

void WindowEvents::SetSize(int pw, int ph, int xw, int xh) {
    // At least 1 in each direction, so that FromPoints never divides by zero.
    pointWidth = std::max(pw, 1), pointHeight = std::max(ph, 1);
    screenWidth = std::max(xw, 1), screenHeight = std::max(xh, 1);
}

void WindowEvents::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

// Scales points to screen pixels and flips y. With a 540 x 960 window showing a 1080 x 1920
// screen, a click at (270, 240) becomes (540, 1440).
Vector2 WindowEvents::FromPoints(float x, float y) const {
    const float sx = float(screenWidth) / float(pointWidth), sy = float(screenHeight) / float(pointHeight);
    return {x * sx, float(screenHeight) - y * sy};
}

// SDL gives touch positions as fractions of the window, so the size in points plays no part: (0.5,
// 0.25) on a 1080 x 1920 screen is (540, 1440).
Vector2 WindowEvents::FromNormalised(float x, float y) const {
    return {x * float(screenWidth), float(screenHeight) - y * float(screenHeight)};
}

void WindowEvents::Handle(const SDL_Event& event) {
    auto ours = [this](std::uint32_t id) { return windowId == 0 || id == windowId; };
    switch (event.type) {
    case SDL_QUIT:
        // SDL can send both a close event and a quit event when the last window closes; the shared
        // flag lets just one quit through.
        if (!quitRaised) input.Push(InputEvent::QuitEvent());
        quitRaised = true;
        break;
    case SDL_WINDOWEVENT:
        if (!ours(event.window.windowID)) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!quitRaised) input.Push(InputEvent::QuitEvent());
            quitRaised = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        {
            // The event's own numbers serve for both sizes if the window can no longer be found by
            // its id.
            int pw = event.window.data1, ph = event.window.data2, xw = pw, xh = ph;
            if (SDL_Window* w = SDL_GetWindowFromID(event.window.windowID)) {
                SDL_GetWindowSize(w, &pw, &ph);
                SDL_GL_GetDrawableSize(w, &xw, &xh);
            }
            if (onResize) onResize(pw, ph, xw, xh);
            else SetSize(pw, ph, xw, xh);
            break;
        }
        default: break;
        }
        UpdatePause();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes out of touches are dropped, or one touch would count as both
        // a finger and a button.
        if (event.button.which == SDL_TOUCH_MOUSEID || !ours(event.button.windowID)) break;
        MouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, FromPoints(float(event.button.x), float(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !ours(event.motion.windowID)) break;
        if (!mouseTaken) input.PushMouseMove(FromPoints(float(event.motion.x), float(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
        FingerDown(event.tfinger.touchId, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        FingerMotion(event.tfinger.touchId, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        FingerUp(event.tfinger.touchId, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_KEYDOWN:
        if (ours(event.key.windowID) && onKey) onKey(event.key);
        break;
    default: break;
    }
}

// Pushes an event only when the combined state changes. Minimising and then losing the focus gives
// one pause, and a restored window stays paused until it also has the focus.
void WindowEvents::UpdatePause() {
    const bool shouldPause = minimised || !focused;
    if (shouldPause == paused) return;
    paused = shouldPause;
    input.Push(InputEvent::PauseEvent(paused));
}

void WindowEvents::MouseButton(int sdlButton, bool down, Vector2 position) {
    // SDL numbers left 1, middle 2, right 3; the game reads left 0, right 1, middle 2.
    const int button = sdlButton == SDL_BUTTON_LEFT ? 0 : sdlButton == SDL_BUTTON_RIGHT ? 1 : sdlButton == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (button < 0) return;
    if (button == 0) {
        if (down == mouseDown) return;  // a second press of a button already down
        // Noted even if the handler then takes the press, so the release is recognised and
        // FreeFingerId keeps 0 reserved meanwhile.
        mouseDown = down;
        if (down) {
            mouseTaken = onTap && onTap(position, true);
            if (mouseTaken) return;
        } else {
            if (onTap) onTap(position, false);
            if (mouseTaken) {
                mouseTaken = false;
                // Motion was withheld while the press was taken, so the game is given the current
                // position now, but no release for a press it never saw.
                input.PushMouseMove(position);
                return;
            }
        }
    }
    input.PushMouseButton(button, down, position);
}

WindowEvents::Finger* WindowEvents::FindFinger(std::int64_t touchId, std::int64_t sdlFinger) {
    for (Finger& f : fingers)
        if (f.touchId == touchId && f.sdlFinger == sdlFinger) return &f;
    return nullptr;
}

// Ends because the list is finite. If fingers 0, 1 and 2 are down and 1 lifts, the next finger
// gets 1; with only the left button held, the first finger gets 1.
int WindowEvents::FreeFingerId() const {
    for (int id = 0;; ++id) {
        if (id == 0 && mouseDown) continue;
        if (std::none_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; })) return id;
    }
}

void WindowEvents::FingerDown(std::int64_t touchId, std::int64_t sdlFinger, Vector2 position) {
    if (FindFinger(touchId, sdlFinger)) return;  // a repeated down: the driver lost an up
    Finger finger{touchId, sdlFinger, FreeFingerId(), false};
    finger.taken = onTap && onTap(position, true);
    // A taken finger is listed too: its motion can then be held back, its release matched, and its
    // id is not given to another finger.
    fingers.push_back(finger);
    if (!finger.taken) input.PushTouch(finger.id, TouchPhase::Began, position);
}

void WindowEvents::FingerMotion(std::int64_t touchId, std::int64_t sdlFinger, Vector2 position) {
    const Finger* f = FindFinger(touchId, sdlFinger);
    if (f && !f->taken) input.PushTouch(f->id, TouchPhase::Moved, position);
}

void WindowEvents::FingerUp(std::int64_t touchId, std::int64_t sdlFinger, Vector2 position) {
    Finger* f = FindFinger(touchId, sdlFinger);
    if (!f) return;
    // The handler hears of the release whether or not it took the press; the game hears of it only
    // if it saw the press.
    if (onTap) onTap(position, false);
    if (!f->taken) input.PushTouch(f->id, TouchPhase::Ended, position);
    // Comes last because f points into the vector and its id is still needed for the Ended touch;
    // the subtraction turns the pointer into an index.
    fingers.erase(fingers.begin() + (f - fingers.data()));
}

}  // namespace host
