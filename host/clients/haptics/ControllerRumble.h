#pragma once
// The haptics felt on game controllers: each pattern kind is one rumble of its own strength and
// length on the two motors of every connected controller (or of one chosen by its place among
// them). Controllers may come and go while the game runs; with none connected nothing is felt
// and nothing fails. Main thread only.
//
// The sandbox haptics client decides what is felt (the global switch, the caller's options) and
// hands each felt pulse to its rumble output (see SdlGameControllers.h for the window's).

#include <cstdint>
#include <memory>
#include <vector>

#include "host/clients/haptics/HapticsClient.h"

namespace host::clients {

// One pulse on a controller: the big low-frequency motor and the small high-frequency one,
// each 0 to 1, for a length in seconds.
struct RumbleFeel {
    float low = 0;
    float high = 0;
    float seconds = 0;
    friend bool operator==(const RumbleFeel&, const RumbleFeel&) = default;
};
RumbleFeel RumbleFeelOf(HapticPattern pattern);

// Where felt pulses go besides the phone's own actuator.
class RumbleOutput {
public:
    virtual ~RumbleOutput() = default;
    // One pulse; `controller` -1 for every connected controller, else the n-th connected one.
    virtual void Rumble(HapticPattern pattern, int controller) = 0;
    // Ends whatever still rumbles (the global switch went off).
    virtual void Silence() = 0;
};

// The connected game controllers as the rumble reaches them: SDL's in a window, a fake in tests.
class GameControllerPort {
public:
    virtual ~GameControllerPort() = default;
    // Catches up with controllers plugged in or pulled out since the last call and returns the
    // ids of those connected, in the order they came.
    virtual const std::vector<int>& Connected() = 0;
    // Motor strengths 0 to 0xFFFF; 0, 0 stops a rumble. False when the controller cannot rumble.
    virtual bool Rumble(int id, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) = 0;
};

class ControllerRumble final : public RumbleOutput {
public:
    explicit ControllerRumble(std::unique_ptr<GameControllerPort> port);

    void Rumble(HapticPattern pattern, int controller) override;
    void Silence() override;

private:
    // A controller without motors just does not rumble; that is no failure of the game's.
    void Each(int controller, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);

    std::unique_ptr<GameControllerPort> port;
};

}  // namespace host::clients
