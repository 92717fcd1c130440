#pragma once
// A count-down on its own object: after some seconds of game time it runs its callbacks once,
// then destroys its object. It survives scene loads while it counts.

#include <functional>
#include <vector>

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class RequestTimeOut : public host::Component {
    HOST_COMPONENT(RequestTimeOut)
public:
    float TimeOut = 0;      // seconds left
    bool StartTime = false; // counting
    // Run in the order added; StartTimer adds the caller's callback, then the destruction.
    std::vector<std::function<void()>> TimerFinished;

    void StartTimer(int seconds, std::function<void()> callback);

    void Start() override;
    void Update() override;

    // A new object named `timerName` with a started count-down.
    static RequestTimeOut& Create(const std::string& timerName, int seconds, std::function<void()> callback);
};

}  // namespace KestrelvaneMediation
