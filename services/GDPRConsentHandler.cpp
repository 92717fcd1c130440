/*
 * Runs the consent flow as a chain of stages, in which the answer to each one starts the next:
 * information update, form load, form show, evaluation. Each platform callback only posts its
 * stage through `life`, and the public On... methods enter the same stages by the same route.
 * `initialized` marks the end of the flow: it is set when no form is available, when a loaded form
 * need not be shown, or when a shown form closes without an error. An error reported by the
 * platform, or no network at the start, ends the chain with `initialized` untouched.
 */
#include "services/GDPRConsentHandler.h"

#include <cctype>
#include <stdexcept>

#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/core/ComponentRegistry.h"
#include "host/device/SystemInfo.h"
#include "host/prefs/DefaultPreferences.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(GDPRConsentHandler);

namespace {
using host::clients::ConsentError;
using host::clients::ConsentForm;
using host::clients::ConsentStatus;

// Keys of the IAB consent framework, which the consent platform writes to the default preferences;
// they must match its spelling exactly, or Evaluate reads only its fallback values.
constexpr const char* PURPOSE_CONSENTS = "IABTCF_PurposeConsents";
constexpr const char* GDPR_APPLIES = "IABTCF_gdprApplies";

// Purposes 1, 2, 3, 4, 7, 9 and 10: personalised ads. Purposes 1, 2, 7, 9 and 10: ads, but
// not personalised.
constexpr std::size_t PERSONALISED[] = {0, 1, 2, 3, 6, 8, 9};
// Positions are zero-based, so purpose 7 is index 6. This list is a subset of PERSONALISED, which
// is why the wider list has to be tested first.
constexpr std::size_t NON_PERSONALISED[] = {0, 1, 6, 8, 9};

// Stops at the first purpose that is not granted, so a short text fails only if every listed
// position before its end is '1'. With PERSONALISED, "10" returns false at index 1, while "11"
// passes both and then throws at index 2.
template <std::size_t N> bool AllGranted(const std::string& purposes, const std::size_t (&indexes)[N]) {
    for (std::size_t i : indexes) {
        if (purposes.at(i) != '1') return false;  // at(): a text too short to test is a failure
    }
    return true;
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// NUL (no decision yet) is logged as an empty text rather than a raw control character.
std::string FlagText(char flag) { return flag == '\0' ? std::string() : std::string(1, flag); }
}  // namespace

void GDPRConsentHandler::StartGDPRConsentInitialization() {
    if (host::SystemInfo::InternetReachability() == host::NetworkReachability::NotReachable) return;
    GetGDPRStatus();
}

void GDPRConsentHandler::ConsentCallBack() { AnalyticsManager::ConsentCallBack(); }

void GDPRConsentHandler::GetGDPRStatus() {
    Print::Log({Print::gdpr, "Getting Status..."});
    host::clients::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    const bool testing = SDKManager::InTestingMode();
    if (testing) {
        // A testing build is treated as being in the EEA, so that the form is shown.
        const std::string id = Upper(host::SystemInfo::DeviceUniqueIdentifier());
        Print::Log({Print::gdpr, "ID", id});
        request.DebugSettings.Geography = host::clients::DebugGeography::EEA;
        request.DebugSettings.TestDeviceHashedIds = {id};
    }
    // The callback captures the shared handle rather than `this`, because the platform may answer
    // after the component has gone.
    auto handle = life.Share();
    host::clients::Services::Consent().Update(request, [handle](std::optional<ConsentError> error) {
        MainThreadLife<GDPRConsentHandler>::Post(
            handle, [error](GDPRConsentHandler& self) { self.ConsentInfoUpdated(error); });
    });
    if (!testing) Print::Log({Print::gdpr, "Update"});
}

void GDPRConsentHandler::OnConsentInfoUpdated(std::optional<ConsentError> error) {
    life.Post([error](GDPRConsentHandler& self) { self.ConsentInfoUpdated(error); });
}

void GDPRConsentHandler::ConsentInfoUpdated(const std::optional<ConsentError>& error) {
    Print::Log({Print::gdpr, "OnConsentInfoUpdated"});
    if (error) {
        Print::Log({Print::gdpr, error->Message});
        return;
    }
    if (host::clients::Services::Consent().IsConsentFormAvailable()) {
        Print::Log({Print::gdpr, "Consent Form Is Available"});
        LoadConsentForm();
    } else {
        Print::Log({Print::gdpr, "Consent Form Is Not Available"});
        // With no form to show there is nothing to wait for, so the flow ends here without an
        // evaluation and the stored consent switches stay as they were.
        initialized = true;
    }
}

void GDPRConsentHandler::LoadConsentForm() {
    Print::Log({Print::gdpr, "LoadConsentForm"});
    auto handle = life.Share();
    host::clients::Services::Consent().LoadConsentForm(
        [handle](std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error) {
            MainThreadLife<GDPRConsentHandler>::Post(handle, [form, error](GDPRConsentHandler& self) {
                self.ConsentFormLoaded(form, error);
            });
        });
}

void GDPRConsentHandler::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error) {
    life.Post([form, error](GDPRConsentHandler& self) { self.ConsentFormLoaded(form, error); });
}

void GDPRConsentHandler::ConsentFormLoaded(std::shared_ptr<ConsentForm> form, const std::optional<ConsentError>& error) {
    Print::Log({Print::gdpr, "OnLoadConsentForm"});
    if (error) {
        Print::Log({Print::gdpr, error->Message});
        return;
    }
    // The member keeps a reference to the form after this function returns, while its answer to
    // Show is still pending.
    _consentForm = std::move(form);
    const ConsentStatus status = host::clients::Services::Consent().GetConsentStatus();
    // A null form or any status other than Required falls through to the end of the flow, without
    // running Evaluate.
    if (status == ConsentStatus::Required && _consentForm) {
        Print::Log({Print::gdpr, "Show"});
        auto handle = life.Share();
        _consentForm->Show([handle](std::optional<ConsentError> shown) {
            MainThreadLife<GDPRConsentHandler>::Post(handle, [shown](GDPRConsentHandler& self) { self.FormShown(shown); });
        });
        return;
    }
    Print::Log({Print::gdpr, "Consent Status", host::clients::ConsentStatusName(status)});
    // Before the start-up has ended there are no started services to notify, so the call is left
    // out.
    if (SDKManager::AllSDKInitialized.load()) ConsentCallBack();
    initialized = true;
}

void GDPRConsentHandler::OnShowForm(std::optional<ConsentError> error) {
    life.Post([error](GDPRConsentHandler& self) { self.FormShown(error); });
}

void GDPRConsentHandler::FormShown(const std::optional<ConsentError>& error) {
    if (error) {
        Print::Log({Print::gdpr, error->Message});
        return;
    }
    // Set before the evaluation: the flow has ended even if the stored values cannot be read.
    initialized = true;
    Print::Log({Print::gdpr, "Consent Status",
                host::clients::ConsentStatusName(host::clients::Services::Consent().GetConsentStatus())});
    Evaluate();
}

// Tries the stricter set first and falls back step by step. "1111001011" grants all of
// PERSONALISED and gives '1'; "1100001011" lacks purposes 3 and 4 but grants the smaller set,
// giving '0'; "0000000000" meets neither and returns `previous`, which may still be NUL. An empty
// text counts as personalised.
char GDPRConsentHandler::DecidePersonalised(const std::string& purposes, char previous) {
    if (purposes.empty()) return '1';
    if (purposes.size() > PURPOSES) throw std::out_of_range("Index was outside the bounds of the array.");
    if (AllGranted(purposes, PERSONALISED)) return '1';
    if (AllGranted(purposes, NON_PERSONALISED)) return '0';
    return previous;
}

// Copies the purpose text into the array, takes the decision and then stores the switches. A text
// that is too long or too short throws before SetConsentParameters, so the switches keep their
// earlier values and the failure is sent as an error event.
void GDPRConsentHandler::Evaluate() {
    try {
        const std::string purposes = host::DefaultPreferences::GetString(PURPOSE_CONSENTS, "");
        const int applies = host::DefaultPreferences::GetInt(GDPR_APPLIES, 0);
        // The text may be shorter than the array, so the positions it does not reach must read as
        // not granted instead of keeping values from an earlier evaluation.
        purposeConsentsDefault.fill('0');
        for (std::size_t i = 0; i < purposes.size(); ++i) {
            // Guards the write below: a text of 12 characters fills indexes 0 to 10 and throws at
            // 11.
            if (i >= PURPOSES) throw std::out_of_range("Index was outside the bounds of the array.");
            purposeConsentsDefault[i] = purposes[i];
            Print::Log({Print::gdpr, "purposeConsents values", std::to_string(i), std::string(1, purposes[i])});
        }
        ispersonlizd = DecidePersonalised(purposes, ispersonlizd);
        purposeOneString = purposeConsentsDefault[0];
        // A missing applies key reads as 0 and so as false; an undecided NUL also reads as not
        // personalised.
        AnalyticsManager::SetConsentParameters(applies == 1, ispersonlizd == '1');
        // Must come after SetConsentParameters, so that the callback runs with the new switches
        // already set.
        if (SDKManager::AllSDKInitialized.load()) ConsentCallBack();
        Print::Log({Print::gdpr, "GdprApplies", std::to_string(applies), "purposeConsents", purposes,
                    "ispersonalized ads", FlagText(ispersonlizd)});
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("On OnShowForm : ") + e.what());
    }
}

void GDPRConsentHandler::ResetConsentInformation() { host::clients::Services::Consent().Reset(); }

}  // namespace KestrelvaneMediation
