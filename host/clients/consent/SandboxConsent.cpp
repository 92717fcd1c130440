/*
 * Plays the consent platform by passing work between two threads: delayed tasks on `thread`
 * produce the platform's answers, and the `ready` queue carries preference writes to the main
 * thread. An update decides whether a form is available, a load hands out a Form that calls back
 * into its owner, and showing it parks the dismissal callback until Dismiss takes it. A serial
 * number ties each answer to its form. Status, availability and the GDPR flag are atomics, while
 * the waiting form and the queue are each guarded by a mutex.
 */
#include "host/clients/consent/SandboxConsent.h"

#include <algorithm>

#include "host/clients/Services.h"
#include "host/prefs/DefaultPreferences.h"

namespace host::clients {

namespace {
// No error is written as JSON null, so a record has its "error" key either way.
nlohmann::json ErrorJson(const std::optional<ConsentError>& error) {
    if (!error) return nullptr;
    return {{"code", error->Code}, {"message", error->Message}};
}

std::optional<ConsentError> ErrorFrom(const std::string& message, int code) {
    if (message.empty()) return std::nullopt;
    return ConsentError{code, message};
}

// The platform's error codes: internal error, form unavailable, form already used.
constexpr int INTERNAL_ERROR = 1, FORM_UNAVAILABLE = 5, FORM_USED = 7;
}  // namespace

// Keeps nothing but a reference to its owner, so Show must not be called once that SandboxConsent
// is gone.
class SandboxConsent::Form final : public ConsentForm {
public:
    explicit Form(SandboxConsent& owner) : owner(owner) {}
    void Show(ConsentCallback onDismissed) override { owner.ShowForm(std::move(onDismissed)); }

private:
    SandboxConsent& owner;
};

SandboxConsent::SandboxConsent(SandboxTimeline& timeline, EventStore& store, ConsentProfile p, std::string id, bool answers)
    : profile(std::move(p)),
      deviceId(std::move(id)),
      worker(CLIENT, store, "consent"),
      autoAnswer(answers),
      thread(timeline, "consent") {
    // The class has two bases, so its ConsentClient pointer may differ from `this`; the destructor
    // passes the same pointer type to Unbind.
    Services::Bind(static_cast<ConsentClient*>(this));
}

// The body runs before any member is destroyed, so the client is withdrawn while it is still
// whole.
SandboxConsent::~SandboxConsent() { Services::Unbind(static_cast<ConsentClient*>(this)); }

void SandboxConsent::ToMainThread(std::function<void()> work) {
    std::lock_guard lock(readyMutex);
    ready.push_back(std::move(work));
}

void SandboxConsent::RunOnMainThread() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(readyMutex);
        // Swapping the queue out lets the work run without the lock. A piece of work that called
        // ToMainThread would otherwise lock readyMutex twice on one thread. Work queued meanwhile
        // waits for the next call.
        batch.swap(ready);
    }
    for (auto& work : batch) work();
}

// Callers record the answer here before they run the callback, so its record comes ahead of those
// the callback causes.
void SandboxConsent::Answer(const std::string& event, nlohmann::json outcome) {
    outcome["event"] = event;
    worker.Record("callback", event, [outcome] { return outcome; });
}

void SandboxConsent::Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated) {
    worker.Record("requestConsentInfoUpdate", "", [parameters] {
        return nlohmann::json{{"tagForUnderAgeOfConsent", parameters.TagForUnderAgeOfConsent},
                              {"debugGeography", DebugGeographyName(parameters.DebugSettings.Geography)},
                              {"testDeviceHashedIds", parameters.DebugSettings.TestDeviceHashedIds}};
    });
    // What the platform keeps on the device is read here, on the main thread.
    const bool answered = DefaultPreferences::HasKey(PURPOSE_CONSENTS);
    const auto& ids = parameters.DebugSettings.TestDeviceHashedIds;
    const bool testDevice = std::find(ids.begin(), ids.end(), deviceId) != ids.end();
    // The debug geography counts only on a listed device. With a profile of NotEEA and a request
    // for EEA, a listed device gets EEA and an unlisted one stays NotEEA.
    const DebugGeography where = testDevice && parameters.DebugSettings.Geography != DebugGeography::Disabled
                                     ? parameters.DebugSettings.Geography
                                     : profile.Geography;
    const bool underAge = parameters.TagForUnderAgeOfConsent;
    thread.After(profile.Latency, [this, where, answered, underAge, onUpdated = std::move(onUpdated)] {
        const auto error = ErrorFrom(profile.UpdateError, INTERNAL_ERROR);
        // A failed update leaves the earlier status, availability and GDPR flag as they were.
        if (!error) {
            const bool regulated = where == DebugGeography::EEA;
            // A user under the age of consent is never asked: ads are limited instead.
            const bool ask = regulated && !underAge;
            // These two are stored before the status, so a thread that reads the status written
            // below also sees them.
            gdprApplies.store(regulated, std::memory_order_release);
            formAvailable.store(ask, std::memory_order_release);
            // In the EEA and of age, no stored answer gives Required and a stored one Obtained. In
            // the EEA but under age it is NotRequired, although gdprApplies is true.
            status.store(!ask ? ConsentStatus::NotRequired : answered ? ConsentStatus::Obtained : ConsentStatus::Required,
                         std::memory_order_release);
        }
        Answer("consentInfoUpdated", {{"error", ErrorJson(error)},
                                      {"geography", DebugGeographyName(where)},
                                      {"formAvailable", IsConsentFormAvailable()},
                                      {"status", ConsentStatusName(GetConsentStatus())}});
        onUpdated(error);
    });
}

void SandboxConsent::LoadConsentForm(ConsentFormCallback onLoaded) {
    worker.Record("loadConsentForm", "", [] { return nlohmann::json::object(); });
    thread.After(profile.Latency, [this, onLoaded = std::move(onLoaded)] {
        auto error = ErrorFrom(profile.LoadError, INTERNAL_ERROR);
        // Availability is looked up when the delay ends, not when the load was asked for, so an
        // update that finishes in between counts. An error set in the profile takes precedence.
        if (!error && !IsConsentFormAvailable()) error = ConsentError{FORM_UNAVAILABLE, "No available form can be built."};
        Answer("consentFormLoaded", {{"error", ErrorJson(error)}});
        // The callback gets either a form or an error, never both.
        onLoaded(error ? nullptr : std::make_shared<Form>(*this), error);
    });
}

void SandboxConsent::ShowForm(ConsentCallback onDismissed) {
    worker.Record("showConsentForm", "", [] { return nlohmann::json::object(); });
    // With an error set in the profile no form starts to wait and no answer is stored; the caller
    // only gets the failed dismissal.
    if (auto error = ErrorFrom(profile.ShowError, FORM_USED)) {
        thread.After(SandboxThread::SOON, [this, error, onDismissed = std::move(onDismissed)] {
            Answer("consentFormDismissed", {{"error", ErrorJson(error)}});
            onDismissed(error);
        });
        return;
    }
    std::uint64_t serial;
    {
        std::lock_guard lock(formMutex);
        waitingForm = std::move(onDismissed);
        // Raised under the same lock that sets the callback, so the timer below belongs to this
        // form alone. If form 1 is answered at the window and form 2 is shown before form 1's
        // delay ends, that timer arrives with serial 1, finds 2 and does nothing.
        serial = ++formSerial;
    }
    // The profile's user answers after a while.
    if (autoAnswer) thread.After(profile.AnswerDelay, [this, serial] { Dismiss(serial, profile.PurposeConsents()); });
}

bool SandboxConsent::FormShown() const {
    std::lock_guard lock(formMutex);
    return static_cast<bool>(waitingForm);
}

bool SandboxConsent::AnswerForm(const std::string& purposes) {
    if (purposes.size() != PURPOSE_COUNT || purposes.find_first_not_of("01") != std::string::npos) return false;
    std::uint64_t serial;
    {
        std::lock_guard lock(formMutex);
        if (!waitingForm) return false;
        // Only the serial is taken here and the lock is let go, because Dismiss locks formMutex
        // itself and a std::mutex cannot be locked twice by one thread.
        serial = formSerial;
    }
    worker.Record("answerConsentForm", "", [purposes] { return nlohmann::json{{PURPOSE_CONSENTS, purposes}}; });
    Dismiss(serial, purposes);
    return true;
}

void SandboxConsent::Dismiss(std::uint64_t serial, std::string purposes) {
    ConsentCallback onDismissed;
    {
        std::lock_guard lock(formMutex);
        // The first answer takes the callback out, so a second one for the same form finds none
        // waiting and stops here.
        if (!waitingForm || serial != formSerial) return;
        onDismissed = std::move(waitingForm);
        // A moved-from std::function has an unspecified state. FormShown and the check above need
        // it to be empty.
        waitingForm = nullptr;
    }
    // The answer is stored by the main thread, then reported from the platform's thread.
    ToMainThread([this, purposes = std::move(purposes), onDismissed = std::move(onDismissed)]() mutable {
        const bool applies = gdprApplies.load(std::memory_order_acquire);
        DefaultPreferences::SetString(PURPOSE_CONSENTS, purposes);
        DefaultPreferences::SetInt(GDPR_APPLIES, applies ? 1 : 0);
        // Set after both preferences, with the dismissal scheduled last, so a dismissal callback
        // finds the answer already stored.
        status.store(ConsentStatus::Obtained, std::memory_order_release);
        worker.Record("writePreferences", "", [purposes, applies] {
            return nlohmann::json{{PURPOSE_CONSENTS, purposes}, {GDPR_APPLIES, applies ? 1 : 0}};
        });
        // The callback can be moved on only because the enclosing lambda is mutable; its captures
        // would otherwise be const.
        thread.After(SandboxThread::SOON, [this, onDismissed = std::move(onDismissed)] {
            Answer("consentFormDismissed", {{"error", nullptr}, {"status", ConsentStatusName(GetConsentStatus())}});
            onDismissed(std::nullopt);
        });
    });
}

// Touches the preferences directly, so it belongs on the main thread. With the stored purposes
// gone, the next update finds no answer and can report Required again.
void SandboxConsent::Reset() {
    worker.Record("reset", "", [] { return nlohmann::json::object(); });
    DefaultPreferences::DeleteKey(PURPOSE_CONSENTS);
    DefaultPreferences::DeleteKey(GDPR_APPLIES);
    formAvailable.store(false, std::memory_order_release);
    status.store(ConsentStatus::Unknown, std::memory_order_release);
}

}  // namespace host::clients
