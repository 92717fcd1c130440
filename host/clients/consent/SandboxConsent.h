#pragma once
// The local stand-in for the consent platform. Where the device is comes from the profile,
// unless the request's debug settings name this device as a test device; a form is available
// where the GDPR applies and the user is not tagged as under the age of consent. The status is
// Required there until an answer is stored, Obtained after, NotRequired elsewhere. In a
// headless run the user answers the form with the profile's answer after its delay.
//
// The default preferences are main-thread only: an answer is written there by the host's frame
// (this system's input step) and only then reported on the platform's thread, as the real
// platform has written its values before the form's dismissal is raised. Every call and every
// answer is a `consent` trace record and an event-store row.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/consent/ConsentClient.h"
#include "host/clients/consent/ConsentProfile.h"
#include "host/core/Host.h"

namespace host::clients {

class SandboxConsent final : public host::System, public ConsentClient {
public:
    static constexpr const char* CLIENT = "consent";
    static constexpr const char* PURPOSE_CONSENTS = "IABTCF_PurposeConsents";
    static constexpr const char* GDPR_APPLIES = "IABTCF_gdprApplies";

    // `deviceId` is the identifier a test device is listed by.
    SandboxConsent(SandboxTimeline& timeline, EventStore& store, ConsentProfile profile, std::string deviceId);
    ~SandboxConsent() override;

    // ---- ConsentClient ----
    void Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated) override;
    bool IsConsentFormAvailable() const override { return formAvailable.load(std::memory_order_acquire); }
    ConsentStatus GetConsentStatus() const override { return status.load(std::memory_order_acquire); }
    void LoadConsentForm(ConsentFormCallback onLoaded) override;
    void Reset() override;

    // ---- host::System ----
    // Writes the answers that have come in.
    void OnInput() override { RunOnMainThread(); }
    void OnPause(bool) override { worker.Flush(); }
    void OnQuit() override { worker.Flush(); }

    void RunOnMainThread();
    SandboxWorker& Worker() { return worker; }

private:
    class Form;
    void ShowForm(ConsentCallback onDismissed);
    void ToMainThread(std::function<void()> work);
    void Answer(const std::string& event, nlohmann::json outcome);

    const ConsentProfile profile;
    const std::string deviceId;
    SandboxWorker worker;
    // Set on the platform's thread by an update, read on any thread.
    std::atomic<bool> formAvailable{false};
    std::atomic<ConsentStatus> status{ConsentStatus::Unknown};
    std::atomic<bool> gdprApplies{false};
    std::mutex readyMutex;
    std::vector<std::function<void()>> ready;
    SandboxThread thread;  // last: stops before the rest goes
};

}  // namespace host::clients
