/*
 * Counts game time down in Update and then works through a list of callbacks whose tail destroys
 * the timer's own object. Create does the whole set-up, and the object needs no further care from
 * its caller.
 */
#include "services/RequestTimeOut.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Time.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(RequestTimeOut);

void RequestTimeOut::StartTimer(int seconds, std::function<void()> callback) {
    StartTime = true;
    TimeOut = static_cast<float>(seconds);
    if (callback) TimerFinished.push_back(std::move(callback));
    // Added even without a caller's callback, so the object still goes away. Zero seconds finish
    // on the next Update.
    TimerFinished.push_back([this] { host::Destroy(gameObject()); });
}

void RequestTimeOut::Start() { gameObject().DontDestroyOnLoad(); }

void RequestTimeOut::Update() {
    if (!StartTime) return;
    TimeOut -= host::Time::deltaTime();
    if (TimeOut > 0) return;
    StartTime = false;
    // A callback may add to the list; those run too, after the ones before them.
    for (std::size_t i = 0; i < TimerFinished.size(); ++i) {
        // Copied, because an addition may reallocate the vector while the callback runs.
        auto callback = TimerFinished[i];
        callback();
    }
}

RequestTimeOut& RequestTimeOut::Create(const std::string& timerName, int seconds, std::function<void()> callback) {
    host::Object& object = host::Host::Current().CreateObject(timerName);
    auto& timer = object.AddComponent<RequestTimeOut>();
    timer.StartTimer(seconds, std::move(callback));
    return timer;
}

}  // namespace KestrelvaneMediation
