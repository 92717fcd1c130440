/*
 * Hands each Adjust call to the worker together with a lambda that builds its arguments. Both
 * purchase verifications share one path, which records the purchase first and then schedules the
 * configured answer.
 */
#include "host/clients/adjust/SandboxAdjust.h"

namespace host::clients {

void SandboxAdjust::Start(const AdjustConfig& config) { worker.Record("start", {}, [config] { return AdjustCallArgs::Start(config); }); }

void SandboxAdjust::TrackEvent(const AdjustEvent& event) {
    // The event is captured by value: the lambda may run on the worker after the caller's object
    // is gone.
    worker.Record("trackEvent", event.EventToken, [event] { return AdjustCallArgs::Event(event); });
}

void SandboxAdjust::TrackAdRevenue(const AdjustAdRevenue& revenue) {
    worker.Record("trackAdRevenue", revenue.Source, [revenue] { return AdjustCallArgs::AdRevenue(revenue); });
}

void SandboxAdjust::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
    worker.Record("trackThirdPartySharing", {}, [sharing] { return AdjustCallArgs::ThirdPartySharing(sharing); });
}

void SandboxAdjust::VerifyAndTrackPlayStorePurchase(const AdjustEvent& event, AdjustVerificationCallback callback) {
    Verify("verifyAndTrackPlayStorePurchase", event, std::move(callback));
}

void SandboxAdjust::VerifyAndTrackAppStorePurchase(const AdjustEvent& event, AdjustVerificationCallback callback) {
    Verify("verifyAndTrackAppStorePurchase", event, std::move(callback));
}

void SandboxAdjust::Verify(const char* op, const AdjustEvent& event, AdjustVerificationCallback callback) {
    worker.Record(op, event.EventToken, [event] { return AdjustCallArgs::Event(event); });
    // Without a callback the purchase is still recorded; only the answer is dropped.
    if (!callback) return;
    if (!answers) {
        // A posted task runs after the rows recorded before it are written, so this path needs no
        // Flush; the timeline's thread below has no such order with the worker.
        worker.Post([this, callback = std::move(callback)] { callback(answer); });
        return;
    }
    answers->After(delay, [this, callback = std::move(callback)] {
        worker.Flush();  // the purchase is in the store before its answer
        callback(answer);
    });
}

void SandboxAdjust::SetLogLevel(AdjustLogLevel level) {
    worker.Record("setLogLevel", {}, [level] { return AdjustCallArgs::LogLevel(level); });
}

}  // namespace host::clients
