#pragma once
// The consent flow: a consent-information update on the consent platform, then, where a form
// is available, its load and (when consent is required) its show; once the user has answered,
// the TCF values the platform stored are turned into the two stored consent switches
// (AnalyticsManager) and, if the start-up has already ended, handed to the services. The
// platform answers on its own thread; each answer is only queued for the main thread, where
// all of this runs.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ads/MainThreadLife.h"
#include "host/clients/consent/ConsentClient.h"
#include "services/ConsentHandlerBase.h"

namespace KestrelvaneMediation {

class GDPRConsentHandler : public ConsentHandlerBase {
    HOST_COMPONENT(GDPRConsentHandler)
public:
    static constexpr std::size_t PURPOSES = 11;

    std::shared_ptr<host::clients::ConsentForm> _consentForm;
    std::array<char, PURPOSES> purposeConsentsDefault{};
    char purposeOneString = '\0';
    char ispersonlizd = '\0';  // '1' personalised ads allowed, '0' not; NUL before the first evaluation

    // Does nothing on a device with no network at all.
    void StartGDPRConsentInitialization() override;
    void ConsentCallBack() override;
    void GetGDPRStatus();
    void LoadConsentForm();
    // Forgets the stored consent, so that the form is shown again on the next launch.
    void ResetConsentInformation();

    // The platform's answers (any thread): each queues its stage for the main thread.
    void OnConsentInfoUpdated(std::optional<host::clients::ConsentError> error);
    void OnLoadConsentForm(std::shared_ptr<host::clients::ConsentForm> form,
                           std::optional<host::clients::ConsentError> error);
    void OnShowForm(std::optional<host::clients::ConsentError> error);

    // The personalised-ads decision for a purpose text (purpose 1 first), given the previous
    // decision. Throws std::out_of_range when the text has more than PURPOSES characters or
    // ends before a position the decision has to test.
    static char DecidePersonalised(const std::string& purposes, char previous);

private:
    void ConsentInfoUpdated(const std::optional<host::clients::ConsentError>& error);
    void ConsentFormLoaded(std::shared_ptr<host::clients::ConsentForm> form,
                           const std::optional<host::clients::ConsentError>& error);
    void FormShown(const std::optional<host::clients::ConsentError>& error);
    void Evaluate();

    MainThreadLife<GDPRConsentHandler> life{this};
};

}  // namespace KestrelvaneMediation
