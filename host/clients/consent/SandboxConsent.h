#pragma once
// The local stand-in for the consent platform. Where the device is comes from the profile,
// unless the request's debug settings name this device as a test device; a form is available
// where the GDPR applies and the user is not tagged as under the age of consent. The status is
// Required there until an answer is stored, Obtained after, NotRequired elsewhere. In a
// headless run the user answers the form with the profile's answer after its delay; in a
// windowed run the person at the window answers it on the drawn form.
//
// The default preferences are main-thread only: an answer is written there by the host's frame
// (this system's input step) and only then reported on the platform's thread, as the real
// platform has written its values before the form's dismissal is raised. Every call and every
// answer is a `consent` trace record and an event-store row.

#include <atomic>
#include <cstdint>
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

    // How many purposes the form asks about (TCF version 2).
    static constexpr std::size_t PURPOSE_COUNT = 11;

    // `deviceId` is the identifier a test device is listed by. autoAnswer: the profile's user
    // answers a shown form after its delay (headless runs); otherwise the form waits for the
    // person at the window (AnswerForm). Whichever answer comes first is the one kept.
    SandboxConsent(SandboxTimeline& timeline, EventStore& store, ConsentProfile profile, std::string deviceId,
                   bool autoAnswer = true);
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

    // ---- the user's side (the window) ----
    // A shown form waits for its answer. Any thread.
    bool FormShown() const;
    // The user's answer on the form: the purpose flags, '0' or '1' each, purpose 1 first (all
    // '1' for "accept all", all '0' for "reject all"). It is stored and reported as an answer of
    // the profile's user is. False, with nothing done, when no form waits or the flags are not
    // PURPOSE_COUNT zeros and ones. Any thread.
    bool AnswerForm(const std::string& purposeConsents);
    SandboxWorker& Worker() { return worker; }

private:
    class Form;
    void ShowForm(ConsentCallback onDismissed);
    void ToMainThread(std::function<void()> work);
    void Answer(const std::string& event, nlohmann::json outcome);
    // Ends the form `serial` with `purposes`, unless it was answered already.
    void Dismiss(std::uint64_t serial, std::string purposes);

    const ConsentProfile profile;
    const std::string deviceId;
    SandboxWorker worker;
    // Set on the platform's thread by an update, read on any thread.
    std::atomic<bool> formAvailable{false};
    std::atomic<ConsentStatus> status{ConsentStatus::Unknown};
    std::atomic<bool> gdprApplies{false};
    const bool autoAnswer;
    mutable std::mutex formMutex;
    ConsentCallback waitingForm;  // the dismissal of the form on screen, until it is answered
    std::uint64_t formSerial = 0;
    std::mutex readyMutex;
    std::vector<std::function<void()>> ready;
    SandboxThread thread;  // last: stops before the rest goes
};

}  // namespace host::clients
