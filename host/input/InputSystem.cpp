/*
 * Turns scripted and pushed events into the touches and mouse buttons of one frame. Each OnInput
 * call ages the fingers and buttons, applies the script's due events, then those left waiting and
 * those newly pushed, and finally copies the fingers into the list that the touch queries read.
 * Apply and its helpers return false when an event must wait for the next frame and true when it
 * is finished, even if it was ignored. Finger 0 and the left mouse button are tied together: the
 * button's presses and drags become touches, and its queries read that touch.
 */
#include "host/input/InputSystem.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/core/Log.h"

namespace host {

InputSystem::InputSystem(Host& owner) : host(owner) {
    // Ten fingers and a few events a frame without allocating once a level runs.
    fingers.reserve(10);
    touches.reserve(10);
    pushed.reserve(16);
    waiting.reserve(16);
    batch.reserve(32);
    takenPresses.reserve(4);
}

void InputSystem::SetScript(InputScript value) {
    script = std::move(value);
    pointerEvents.clear();
    lifecycleEvents.clear();
    // Two index lists let lifecycle events pass a held touch: touch, pause, touch gives pointer
    // {0, 2} and lifecycle {1}. The indexes keep the file order, by which ApplyScript merges them.
    for (std::size_t i = 0; i < script.Events().size(); ++i)
        (IsPointerEvent(script.Events()[i].event) ? pointerEvents : lifecycleEvents).push_back(static_cast<std::uint32_t>(i));
    pointerCursor = lifecycleCursor = 0;
}

// False means something was logged, but the sound events are in use all the same. An unreadable
// file leaves an empty script in place of the earlier one.
bool InputSystem::LoadScript(const std::filesystem::path& file) {
    InputScript::Result result = InputScript::Load(file);
    for (const std::string& error : result.errors) Log::Error(error);
    SetScript(std::move(result.script));
    return result.Ok();
}

bool InputSystem::Due(const ScheduledInput& item) const {
    const Host::Clock& clock = host.Clocks();
    if (item.clock == ScheduledInput::Clock::Frame) return item.frame <= clock.frameCount;
    // The virtual clock adds 1/60 at a time; a time written as 0.5 must not slip a frame.
    return item.time <= clock.realtime + 1e-9;
}

void InputSystem::OnInput() {
    // Lifted fingers are gone one frame after; the others hold still until an event moves them.
    std::erase_if(fingers, [](const FingerState& f) { return IsTouchOver(f.touch.phase); });
    for (FingerState& f : fingers) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {0, 0};
        f.frameStart = f.touch.position;
        f.changedThisFrame = false;
    }
    for (Button& b : buttons) b.down = b.up = b.changed = false;
    // This has to follow the loop above, which would turn Canceled back into Stationary. Fingers
    // that ended last frame are already erased and get no second end.
    if (cancelFingers) {
        cancelFingers = false;
        for (FingerState& f : fingers) {
            f.touch.phase = TouchPhase::Canceled;
            f.changedThisFrame = true;
        }
        // The mouse button that drove finger 0 is let go with it.
        if (Finger(0) && buttons[0].held) buttons[0].up = buttons[0].changed = true;
        buttons[0].held = false;
    }
    if (!Finger(0)) buttons[0].held = false;  // finger 0 may have been lifted by a touch, not the mouse

    // A pointer event that must wait holds back the pointer events after it (they keep their
    // order); pause, resume, quit and low memory are not held and happen at their time.
    const InputEvent* held = ApplyScript();
    // Leftovers go ahead of the newly pushed events because they are older. They are copied
    // because the loop refills waiting, and batch must keep its contents until LogWait has read
    // held, which may point into it.
    batch.clear();
    batch.insert(batch.end(), waiting.begin(), waiting.end());
    waiting.clear();
    batch.insert(batch.end(), pushed.begin(), pushed.end());
    pushed.clear();
    for (const InputEvent& event : batch) {
        if (held && IsPointerEvent(event)) waiting.push_back(event);
        else if (!Apply(event)) {
            held = &event;
            waiting.push_back(event);
        }
    }
    if (held) LogWait(*held);

    touches.clear();
    for (const FingerState& f : fingers) touches.push_back(f.touch);
    if (const Touch* t = FindTouch(0)) mouse = t->position;
}

void InputSystem::OnPause(bool paused) {
    // Only a flag is set: the next OnInput publishes the Canceled phase, so the game can see it
    // for a frame. A resume does not clear the flag, so a short pause still cancels.
    if (paused && !fingers.empty()) cancelFingers = true;
}

const InputEvent* InputSystem::ApplyScript() {
    const auto& timeline = script.Events();
    constexpr std::size_t NONE = SIZE_MAX;
    const InputEvent* held = nullptr;
    // Take began and ended for finger 0 and a pause as events 0, 1 and 2, all due: 0 is applied, 1
    // must wait and becomes held, 2 is still applied, and the loop ends. The pointer cursor stays
    // on 1, which is tried again next frame.
    while (true) {
        const std::size_t pointer = pointerCursor < pointerEvents.size() ? pointerEvents[pointerCursor] : NONE;
        const std::size_t lifecycle = lifecycleCursor < lifecycleEvents.size() ? lifecycleEvents[lifecycleCursor] : NONE;
        if (pointer == NONE && lifecycle == NONE) break;
        if (pointer < lifecycle && !held) {
            // Next in file order; an event not due yet holds back everything after it.
            if (!Due(timeline[pointer])) break;
            if (TakenByTapFilter(timeline[pointer].event) || Apply(timeline[pointer].event)) ++pointerCursor;
            else held = &timeline[pointer].event;
            continue;
        }
        if (lifecycle == NONE || !Due(timeline[lifecycle])) break;
        Apply(timeline[lifecycle].event);
        ++lifecycleCursor;
    }
    return held;
}

// Offers a script's press to the filter before the game gets it. Once taken, the finger's events
// are kept from the game until it lifts; the filter hears of the press and the lift but not of
// moves between.
bool InputSystem::TakenByTapFilter(const InputEvent& event) {
    if (!scriptTapFilter || event.kind != InputEvent::Kind::Touch) return false;
    const auto taken = std::find_if(takenPresses.begin(), takenPresses.end(),
                                    [&](const TakenPress& p) { return p.finger == event.finger; });
    if (taken == takenPresses.end()) {
        // Only a fresh press is offered: a finger the game holds stays the game's.
        const FingerState* f = Finger(event.finger);
        if (event.phase != TouchPhase::Began || (f && !IsTouchOver(f->touch.phase))) return false;
        if (!scriptTapFilter(event.position, true)) return false;
        takenPresses.push_back({event.finger, event.position});
        return true;
    }
    if (IsTouchOver(event.phase)) {
        // A lift without a position is reported at the place of the press, since moves are not
        // recorded. The entry is erased only after the call, which reads taken->at.
        scriptTapFilter(event.hasPosition ? event.position : taken->at, false);
        takenPresses.erase(taken);
    }
    return true;
}

void InputSystem::LogWait(const InputEvent& held) const {
    const std::string what = held.kind == InputEvent::Kind::Touch
                                 ? "finger " + std::to_string(held.finger) + " " + TouchPhaseName(held.phase)
                                 : std::string("mouse button ") + std::to_string(held.finger);
    Log::Info("input: " + what + " waits for the next frame (it already changed in this one); the touch and "
              "mouse events after it wait with it");
}

bool InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Touch: return ApplyTouch(event);
    case InputEvent::Kind::MouseButton: return ApplyMouseButton(event);
    case InputEvent::Kind::MouseMove: {
        mouseFromDevice = true;
        mouse = event.position;
        FingerState* f = Finger(0);
        // Only a press by the mouse sets held, so moving the mouse does not drag a finger 0 put
        // down by a touch event.
        if (f && !IsTouchOver(f->touch.phase) && buttons[0].held)
            return ApplyTouch(InputEvent::TouchAt(0, TouchPhase::Moved, event.position));
        return true;
    }
    case InputEvent::Kind::Pause: host.NotifyPause(event.flag); return true;
    case InputEvent::Kind::Quit: host.NotifyQuit(); return true;
    case InputEvent::Kind::LowMemory: host.NotifyLowMemory(); return true;
    case InputEvent::Kind::DialogButton: host.NotifyDialogButton(); return true;
    }
    return true;
}

bool InputSystem::ApplyTouch(const InputEvent& event) {
    FingerState* f = Finger(event.finger);
    // Built only for a warning: a drag runs through here every frame and allocates nothing.
    auto finger = [&] { return "input: finger " + std::to_string(event.finger); };
    if (event.phase == TouchPhase::Began) {
        if (f && IsTouchOver(f->touch.phase)) return false;  // lifted this frame: down again next frame
        if (f) {
            Log::Warning(finger() + " went down while already down; ignored");
            return true;
        }
        FingerState added;
        added.touch = Touch{event.finger, TouchPhase::Began, event.position, {0, 0}};
        added.frameStart = event.position;
        added.changedThisFrame = true;
        fingers.push_back(added);
        return true;
    }
    if (!f || IsTouchOver(f->touch.phase)) {
        Log::Warning(finger() + " " + TouchPhaseName(event.phase) + " while not down; ignored");
        return true;
    }
    switch (event.phase) {
    case TouchPhase::Moved:
        f->touch.position = event.position;
        // A move in the frame the finger went down is still that frame's Began.
        if (f->touch.phase != TouchPhase::Began) {
            f->touch.phase = TouchPhase::Moved;
            // Measured from the start of the frame, so several moves add up: from x 100 to 110 and
            // then 130 gives 30, not 20.
            f->touch.deltaPosition = f->touch.position - f->frameStart;
        }
        return true;
    case TouchPhase::Stationary: return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (f->changedThisFrame) return false;  // the game sees the Began first
        // A Moved does not set changedThisFrame, so a move and a lift may share a frame, and the
        // lift's phase replaces Moved. Without a position here, the move's position and delta
        // stay.
        if (event.hasPosition) {
            f->touch.position = event.position;
            f->touch.deltaPosition = f->touch.position - f->frameStart;
        }
        f->touch.phase = event.phase;
        f->changedThisFrame = true;
        return true;
    case TouchPhase::Began: break;
    }
    return true;
}

bool InputSystem::ApplyMouseButton(const InputEvent& event) {
    if (event.finger < 0 || event.finger >= MOUSE_BUTTONS) {
        Log::Warning("input: mouse button " + std::to_string(event.finger) + " is not 0, 1 or 2; ignored");
        return true;
    }
    if (event.finger == 0) {
        FingerState* f = Finger(0);
        // Compared with the finger, not with held, so a mouse release also lifts a finger 0 that a
        // touch put down.
        const bool down = f && !IsTouchOver(f->touch.phase);
        if (down == event.flag) return true;  // no change: a second press or release
        // For a click within one frame the press gives Began, then the release gets false here and
        // returns before held is cleared; the button stays held until the release is applied next
        // frame.
        if (!ApplyTouch(InputEvent::TouchAt(0, event.flag ? TouchPhase::Began : TouchPhase::Ended, event.position)))
            return false;
        buttons[0].held = event.flag;
        mouseFromDevice = true;
        mouse = event.position;
        return true;
    }
    Button& b = buttons[event.finger];
    if (b.held == event.flag) return true;
    // Buttons 1 and 2 change at most once a frame, so a quick press and release show down in one
    // frame and up in the next.
    if (b.changed) return false;
    b.held = event.flag;
    (event.flag ? b.down : b.up) = true;
    b.changed = true;
    mouseFromDevice = true;
    mouse = event.position;
    return true;
}

InputSystem::FingerState* InputSystem::Finger(int fingerId) {
    for (FingerState& f : fingers)
        if (f.touch.fingerId == fingerId) return &f;
    return nullptr;
}

// The index is a place in this frame's list, not a finger id. The reference points into touches,
// which the next OnInput refills.
const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(touchCount()) + " touches");
    return touches[static_cast<std::size_t>(index)];
}

// Searches the published copy, not the working list that Finger() goes through, so the button 0
// queries agree with GetTouch.
const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputSystem::GetMouseButton(int button) const {
    if (button == 0) {
        const Touch* t = FindTouch(0);
        return t && !IsTouchOver(t->phase);
    }
    return button > 0 && button < MOUSE_BUTTONS && buttons[button].held;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button == 0) {
        const Touch* t = FindTouch(0);
        return t && t->phase == TouchPhase::Began;
    }
    return button > 0 && button < MOUSE_BUTTONS && buttons[button].down;
}

// For button 0 this holds in the one frame where finger 0 is over, before OnInput erases it; a
// cancel caused by a pause counts as well.
bool InputSystem::GetMouseButtonUp(int button) const {
    if (button == 0) {
        const Touch* t = FindTouch(0);
        return t && IsTouchOver(t->phase);
    }
    return button > 0 && button < MOUSE_BUTTONS && buttons[button].up;
}

}  // namespace host
