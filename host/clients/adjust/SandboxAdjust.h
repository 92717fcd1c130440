#pragma once
// The local stand-in for Adjust: records every call; answers purchase verifications on its own
// thread with the answer of the sandbox profile.

#include "host/clients/SandboxWorker.h"
#include "host/clients/adjust/AdjustClient.h"

namespace host::clients {

class SandboxAdjust final : public AdjustClient {
public:
    SandboxAdjust(EventStore& store, AdjustPurchaseVerificationResult verificationAnswer)
        : answer(std::move(verificationAnswer)), worker(CLIENT, store) {}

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
    SandboxWorker worker;
};

}  // namespace host::clients
