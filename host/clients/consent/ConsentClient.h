#pragma once
// The consent platform (the privacy-message platform that shows the consent form): a consent
// information update, whether a form is available and the consent status, loading and showing
// the form, and forgetting what was answered. Calls come from the main thread; every callback
// is raised on the platform's own thread. After the user answers, the platform writes the
// TCF values "IABTCF_PurposeConsents" and "IABTCF_gdprApplies" into the operating system's
// default application preferences.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::clients {

// The purposes of TCF version 2 that a consent form asks about; the platform writes one flag
// per purpose, purpose 1 first.
inline constexpr std::size_t CONSENT_PURPOSES = 11;

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);

// Where the platform takes the device to be, for test devices only.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };
const char* DebugGeographyName(DebugGeography geography);
std::optional<DebugGeography> ParseDebugGeography(std::string_view name);

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    // The devices the debug geography applies to; any other device is left as it is.
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings DebugSettings;
};

struct ConsentError {
    int Code = 0;
    std::string Message;
};

// None: the stage succeeded.
using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form over the game; `onDismissed` once the user has answered and the answer is
    // written to the default preferences.
    virtual void Show(ConsentCallback onDismissed) = 0;
};

using ConsentFormCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)>;

class ConsentClient {
public:
    virtual ~ConsentClient() = default;
    virtual void Update(const ConsentRequestParameters& parameters, ConsentCallback onUpdated) = 0;
    // As known after the last successful update (false and Unknown before it).
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void LoadConsentForm(ConsentFormCallback onLoaded) = 0;
    // Forgets the answer, so that the next update asks for consent again.
    virtual void Reset() = 0;
};

}  // namespace host::clients
