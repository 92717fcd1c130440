/*
 * Keeps a list of open SDL controllers and sends rumbles to them by instance id. Connected brings
 * the list up to date, closing what was pulled out and opening what is new; Rumble searches only
 * that list, so a new controller can be reached after the next Connected.
 */
#include "host/clients/haptics/SdlGameControllers.h"

#include <SDL.h>

#include <algorithm>

namespace host::clients {

std::unique_ptr<SdlGameControllers> SdlGameControllers::Open(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        whyNot = std::string("game controllers are not available: ") + SDL_GetError();
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<SdlGameControllers> port(new SdlGameControllers);
    port->Connected();
    return port;
}

SdlGameControllers::~SdlGameControllers() {
    // A shell that quit SDL first has closed the controllers with it.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (const Pad& p : pads) SDL_GameControllerClose(p.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

const std::vector<int>& SdlGameControllers::Connected() {
    std::erase_if(pads, [](const Pad& p) {
        if (SDL_GameControllerGetAttached(p.controller)) return false;
        SDL_GameControllerClose(p.controller);
        return true;
    });
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (!SDL_IsGameController(index)) continue;
        const int id = SDL_JoystickGetDeviceInstanceID(index);
        // The index is only a place in SDL's present list and shifts as devices come and go, so
        // known controllers are told by id. Without this check each call would add them again.
        if (std::any_of(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; })) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(index)) pads.push_back({id, c});
    }
    // The caller gets a reference to this member, which the next call overwrites.
    ids.clear();
    for (const Pad& p : pads) ids.push_back(p.id);
    return ids;
}

bool SdlGameControllers::Rumble(int id, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    for (const Pad& p : pads)
        if (p.id == id) return SDL_GameControllerRumble(p.controller, low, high, milliseconds) == 0;
    return false;
}

std::unique_ptr<ControllerRumble> OpenControllerRumble(std::string& whyNot) {
    auto port = SdlGameControllers::Open(whyNot);
    if (!port) return nullptr;
    return std::make_unique<ControllerRumble>(std::move(port));
}

}  // namespace host::clients
