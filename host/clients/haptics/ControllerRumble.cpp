/*
 * Turns a haptic pattern into motor strengths and a length and sends them through the controller
 * port. Rumble looks up the feel and scales it, then Each picks the controllers; Silence goes
 * through Each as well, with zeros.
 */
#include "host/clients/haptics/ControllerRumble.h"

#include <algorithm>
#include <cmath>

namespace host::clients {

// Sharp kinds lean on the small fast motor, heavy and soft ones on the big slow one; the
// stronger the kind, the longer it lasts.
RumbleFeel RumbleFeelOf(HapticPattern p) {
    switch (p) {
        case HapticPattern::Selection: return {0.0f, 0.25f, 0.03f};
        case HapticPattern::Success: return {0.3f, 0.6f, 0.15f};
        case HapticPattern::Warning: return {0.5f, 0.5f, 0.2f};
        case HapticPattern::Failure: return {0.8f, 0.4f, 0.3f};
        case HapticPattern::LightImpact: return {0.1f, 0.45f, 0.05f};
        case HapticPattern::MediumImpact: return {0.45f, 0.6f, 0.07f};
        case HapticPattern::HeavyImpact: return {0.9f, 0.5f, 0.1f};
        case HapticPattern::RigidImpact: return {0.6f, 1.0f, 0.06f};
        case HapticPattern::SoftImpact: return {0.4f, 0.1f, 0.12f};
        case HapticPattern::None: return {};
    }
    return {};
}

namespace {
// Scales 0 to 1 onto 0 to 0xFFFF with rounding: 0.25 gives 16383.75, hence 16384. The clamp keeps
// strengths outside that range from wrapping in the cast.
std::uint16_t Motor(float strength) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
}
}  // namespace

ControllerRumble::ControllerRumble(std::unique_ptr<GameControllerPort> controllers) : port(std::move(controllers)) {}

void ControllerRumble::Each(int controller, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    if (!port) return;
    const std::vector<int>& ids = port->Connected();
    // The index counts places, not ids: with ids 4 and 7 connected, 1 rumbles 7 and 2 does
    // nothing.
    if (controller < 0) {
        for (int id : ids) port->Rumble(id, low, high, milliseconds);
    } else if (static_cast<std::size_t>(controller) < ids.size()) {
        port->Rumble(ids[static_cast<std::size_t>(controller)], low, high, milliseconds);
    }
}

void ControllerRumble::Rumble(HapticPattern pattern, int controller) {
    const RumbleFeel feel = RumbleFeelOf(pattern);
    // None has no length and stops here; sending its 0, 0 would end a rumble still running.
    if (feel.seconds <= 0) return;
    Each(controller, Motor(feel.low), Motor(feel.high), static_cast<std::uint32_t>(std::lround(feel.seconds * 1000)));
}

void ControllerRumble::Silence() { Each(-1, 0, 0, 0); }

}  // namespace host::clients
