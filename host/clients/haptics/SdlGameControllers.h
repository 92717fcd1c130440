#pragma once
// SDL's game controllers as the rumble reaches them. Controllers plugged in or pulled out while
// the game runs are picked up at the next rumble, from the list that SDL keeps while the
// window's event loop runs. Main thread only. The window shell binds the rumble:
//
//     std::string whyNot;
//     if (auto rumble = host::clients::OpenControllerRumble(whyNot)) sandboxHaptics.SetRumble(std::move(rumble));
//     else log the reason: the game plays on without rumble

#include <memory>
#include <string>
#include <vector>

#include "host/clients/haptics/ControllerRumble.h"

struct _SDL_GameController;

namespace host::clients {

class SdlGameControllers final : public GameControllerPort {
public:
    // Starts SDL's controller subsystem; null, with the reason, when it does not start.
    static std::unique_ptr<SdlGameControllers> Open(std::string& whyNot);
    ~SdlGameControllers() override;
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    const std::vector<int>& Connected() override;
    bool Rumble(int id, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) override;

private:
    SdlGameControllers() = default;
    struct Pad {
        int id;  // SDL's joystick instance id: stays the controller's while it is connected
        _SDL_GameController* controller;
    };
    std::vector<Pad> pads;
    std::vector<int> ids;
};

// The rumble on SDL's game controllers. Null, with the reason, when SDL's controller support
// does not start; no controller connected is not a failure.
std::unique_ptr<ControllerRumble> OpenControllerRumble(std::string& whyNot);

}  // namespace host::clients
