// The stored consent switches and their hand-over to the services.

#include "analytics/AdjustEventScript.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsEventsScript.h"
#include "host/clients/Services.h"
#include "host/clients/max/MaxClient.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

namespace {
// These keys name values already stored on devices; after a rename the old answers would no longer
// be found and the defaults would apply.
constexpr const char* GDPR_KEY = "KestrelvaneISGDPRAPPLIES";
constexpr const char* PERSONALIZED_KEY = "KestrelvaneISPERSONALIZEDADS";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// With nothing stored this reads false; a stored number other than 1 is false as well.
bool AnalyticsManager::ISGDPRAPPLIES() { return host::PlayerPrefs::GetInt(GDPR_KEY, 0) == 1; }
void AnalyticsManager::SetISGDPRAPPLIES(bool value) { host::PlayerPrefs::SetInt(GDPR_KEY, value ? 1 : 0); }
// The default is 1 here, so personalised ads count as allowed until a 0 is stored.
bool AnalyticsManager::ISPERSONALIZEDADS() { return host::PlayerPrefs::GetInt(PERSONALIZED_KEY, 1) == 1; }
void AnalyticsManager::SetISPERSONALIZEDADS(bool value) { host::PlayerPrefs::SetInt(PERSONALIZED_KEY, value ? 1 : 0); }

// Only stores the answers. The services learn of them from ConsentCallBack, which reads the stored
// values and so has to run afterwards.
void AnalyticsManager::SetConsentParameters(bool gdpr_region, bool personalized_ads) {
    SetISGDPRAPPLIES(gdpr_region);
    SetISPERSONALIZEDADS(personalized_ads);
}

void AnalyticsManager::ConsentCallBack() {
    const bool applies = ISGDPRAPPLIES();
    const bool personalised = ISPERSONALIZEDADS();
    // Firebase is told only if it is initialised at this moment; Adjust and MAX are told on every
    // call.
    if (SDKManager::FirebaseInitialized.load()) FirebaseAnalyticsEventsScript::SendFirebaseConsentDetail(personalised);
    AdjustEventScript::AdjustConsentEvent(applies, personalised);
    auto& max = host::clients::Services::Max();
    max.SetHasUserConsent(personalised);
    // The opposite of the consent flag: a refusal sends consent false and do-not-sell true.
    max.SetDoNotSell(!personalised);
    Print::Log({Print::gdpr, "GDPR Values That Has Been Sent Are", "ISGDPRAPPLIES", TrueFalse(applies),
                "ISPERSONALIZEDADS", TrueFalse(personalised)});
}

}  // namespace KestrelvaneMediation
