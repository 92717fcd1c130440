#pragma once
// The slow motion of the winning kill; a fresh game area starts at full speed.

#include "host/core/Component.h"

namespace lancer {

class GameTimeManager final : public host::Component {
    HOST_COMPONENT(GameTimeManager)
public:
    float SlowDownTime = 0.45f;

    void Fields(host::FieldVisitor& v) override { v("SlowDownTime", SlowDownTime); }
    void Start() override;
    // The time scale drops to SlowDownTime for one second of real time.
    void SlowDownTimeOnLastHit();

private:
    host::Routine SlowDown();
};

}  // namespace lancer
