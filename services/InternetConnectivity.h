#pragma once
// A one-shot connectivity probe on its own object: pings an address, reports connected (the
// ping answered within the time-out and its round trip is below the threshold) or not to a
// callback, then removes its object. A second request while a probe runs only changes the
// running probe's threshold and time-out.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/core/Component.h"

namespace host::android {
class PingAnswer;
}

namespace KestrelvaneMediation {

class InternetConnectivity : public host::Component {
    HOST_COMPONENT(InternetConnectivity)
public:
    // connected, and the ping's round trip in milliseconds (-1 when it got no answer).
    using Callback = std::function<void(bool connected, int ping)>;

    float timeOut = 1.0f;      // seconds: give up once the elapsed counter reaches this
    std::int64_t ping = 130;   // milliseconds: a round trip below this counts as connected
    float tempTime = 0;        // elapsed counter of the running probe
    bool busy = false;
    std::string IP_Address = "8.8.8.8";

    void Fields(host::FieldVisitor& v) override;

    void CheckInternetConnection(float to, std::int64_t p, Callback callback);
    void CheckPing(const std::string& address, Callback callback);

private:
    host::Routine StartPing(std::string address, Callback callback);
    void PingFinished(const host::android::PingAnswer* answer, const Callback& callback);
};

}  // namespace KestrelvaneMediation
