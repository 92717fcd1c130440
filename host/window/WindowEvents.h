#pragma once
// The window's event pump: SDL's events into the host, as a phone would give them.
//
// - the left mouse button is finger 0 (down: began, motion: moved, up: ended; a finger held
//   still reads stationary, the input system's own rule); the right and middle buttons are
//   mouse buttons 1 and 2;
// - SDL touch events are touches; each finger gets the smallest id not in use when it goes
//   down (0 for the first, as on a phone; never 0 while the mouse holds finger 0), whatever
//   number the touch screen's driver gave it;
// - positions become pixels of the game's screen from its bottom-left corner (the screen may be
//   larger than the window, which shows it scaled);
// - minimising the window or losing the focus raises the pause notification, restoring it (and
//   having the focus) the resume one; closing the window raises quit;
// - a tap a handler takes (a modal overlay's button) is not seen by the game: that finger or
//   button is kept from the game until it lifts.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/math/Math.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace host {

class InputSystem;

class WindowEvents {
public:
    // A press or release of a pointer (finger or left button) at a pixel position (bottom-left
    // origin). On a press, true takes the pointer away from the game until it lifts; the release
    // is always offered.
    using TapHandler = std::function<bool(Vector2 position, bool down)>;
    using KeyHandler = std::function<void(const SDL_KeyboardEvent& key)>;
    // The window changed size, in points and in pixels of its drawing surface. The handler
    // says which screen the window now shows (SetSize); without one, the drawing surface.
    using ResizeHandler = std::function<void(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight)>;

    // `windowId`: events of other windows are ignored (0: every window's).
    explicit WindowEvents(InputSystem& input, std::uint32_t windowId = 0);

    // The window's size in points (event coordinates) and the size of the screen it shows, in
    // the screen's pixels (positions the game sees).
    void SetSize(int pointWidth, int pointHeight, int screenWidth, int screenHeight);
    void SetTapHandler(TapHandler handler) { onTap = std::move(handler); }
    void SetKeyHandler(KeyHandler handler) { onKey = std::move(handler); }
    void SetResizeHandler(ResizeHandler handler) { onResize = std::move(handler); }

    // Handles every event waiting in SDL's queue.
    void Pump();
    void Handle(const SDL_Event& event);

    bool Paused() const { return paused; }
    bool QuitRaised() const { return quitRaised; }

private:
    struct Finger {
        std::int64_t touchId, sdlFinger;
        int id;            // the finger id the game sees
        bool taken;        // a tap handler took it: the game never sees it
    };

    Vector2 FromPoints(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    void MouseButton(int sdlButton, bool down, Vector2 position);
    void FingerDown(std::int64_t touchId, std::int64_t sdlFinger, Vector2 position);
    void FingerMotion(std::int64_t touchId, std::int64_t sdlFinger, Vector2 position);
    void FingerUp(std::int64_t touchId, std::int64_t sdlFinger, Vector2 position);
    Finger* FindFinger(std::int64_t touchId, std::int64_t sdlFinger);
    int FreeFingerId() const;
    void UpdatePause();

    InputSystem& input;
    std::uint32_t windowId;
    int pointWidth = 1, pointHeight = 1, screenWidth = 1, screenHeight = 1;
    TapHandler onTap;
    KeyHandler onKey;
    ResizeHandler onResize;

    std::vector<Finger> fingers;
    bool mouseDown = false, mouseTaken = false;
    bool minimised = false, focused = true, paused = false, quitRaised = false;
};

}  // namespace host
