#pragma once
// The local stand-in for Adjust: records every call; answers purchase verifications on its own
// thread with the answer of the sandbox profile. With a sandbox timeline the answer comes on the
// client's timeline thread `answerDelay` seconds after the call, in the timeline's order with
// every other client's answers; without one (a bare store, in tests) on its worker at once.

#include <memory>

#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/adjust/AdjustClient.h"

namespace host::clients {

class SandboxAdjust final : public AdjustClient {
public:
    SandboxAdjust(EventStore& store, AdjustPurchaseVerificationResult verificationAnswer,
                  SandboxTimeline* timeline = nullptr, double answerDelay = 0)
        : answer(std::move(verificationAnswer)), delay(answerDelay), worker(CLIENT, store),
          answers(timeline ? std::make_unique<SandboxThread>(*timeline, CLIENT) : nullptr) {}

    void Start(const AdjustConfig& config) override;
    void TrackEvent(const AdjustEvent& event) override;
    void TrackAdRevenue(const AdjustAdRevenue& revenue) override;
    void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) override;
    void VerifyAndTrackPlayStorePurchase(const AdjustEvent& event, AdjustVerificationCallback callback) override;
    void VerifyAndTrackAppStorePurchase(const AdjustEvent& event, AdjustVerificationCallback callback) override;
    void SetLogLevel(AdjustLogLevel level) override;

    SandboxWorker& Worker() { return worker; }

private:
    void Verify(const char* op, const AdjustEvent& event, AdjustVerificationCallback callback);

    const AdjustPurchaseVerificationResult answer;
    const double delay;
    SandboxWorker worker;
    std::unique_ptr<SandboxThread> answers;  // goes first: its tasks use the worker
};

}  // namespace host::clients
