#include "services/InternetConnectivity.h"

#include "host/android/OsBridge.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Time.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(InternetConnectivity);

void InternetConnectivity::Fields(host::FieldVisitor& v) {
    v("timeOut", timeOut);
    v("IP_Address", IP_Address);
}

void InternetConnectivity::CheckInternetConnection(float to, std::int64_t p, Callback callback) {
    ping = p;
    timeOut = to;
    if (busy) return;  // the running probe keeps its own callback
    busy = true;
    StartCoroutine(StartPing(IP_Address, std::move(callback)));
}

void InternetConnectivity::CheckPing(const std::string& address, Callback callback) {
    StartCoroutine(StartPing(address, std::move(callback)));
}

host::Routine InternetConnectivity::StartPing(std::string address, Callback callback) {
    const host::WaitForSecondsRealtime step{0.05f};
    host::android::OsBridge* bridge = host::android::OsBridge::Current();
    std::shared_ptr<host::android::PingAnswer> answer = bridge ? bridge->StartPing(address) : nullptr;
    // The counter grows by a frame's length per wait, not by the time waited.
    while (answer && !answer->IsDone() && timeOut > tempTime) {
        tempTime += host::Time::unscaledDeltaTime();
        co_await step;
    }
    PingFinished(answer.get(), callback);
}

void InternetConnectivity::PingFinished(const host::android::PingAnswer* answer, const Callback& callback) {
    busy = false;
    const float elapsed = tempTime;
    tempTime = 0;
    // A ping that got no answer reports -1, which is below any threshold: it must not count.
    const int time = answer && answer->IsDone() ? answer->Time() : -1;
    const bool connected = timeOut > elapsed && time >= 0 && static_cast<std::int64_t>(time) < ping;
    if (callback) callback(connected, time);
    host::Destroy(gameObject());
}

}  // namespace KestrelvaneMediation
