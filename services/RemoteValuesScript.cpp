/*
 * Carries a table of settings out to Remote Config as text defaults and brings the fetched values
 * back into the services manager. ConfigFireBase starts a chain of callbacks through
 * InitializeAnalytics, FetchDataAsync, FetchComplete and InitializeFirebaseVariables, and the last
 * raises OnServerFetchedValues, on which GetPluginServerValues reads the keys. RemoteConfigValues
 * serves both directions: it first holds typed defaults and later the texts read. Callbacks keep a
 * host::Ref and look the component up again when they run. An exception thrown while a stage is
 * being started goes to Failed.
 */
#include "services/RemoteValuesScript.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/clients/firebase/FirebaseAnalyticsClient.h"
#include "host/core/ComponentRegistry.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(RemoteValuesScript);

using host::clients::ConfigValue;
using host::clients::Services;
using host::clients::TaskResult;

namespace {

// The services manager's keys, in registration order: the default each registers and where
// the fetched value lands.
struct ManagerKey {
    const char* key;
    // The variant alternative follows from the type of the member returned, and with it the text
    // sent as the default.
    RemoteValue (*local)(const SDKManager&);
    // Converts the fetched text; a conversion that throws leaves the setting untouched, as the
    // assignment is never reached.
    void (*apply)(SDKManager&, const ConfigValue&);
};
// A key must appear once: SetPluginsServerValues passes the whole table to AddRemotevalues, which
// refuses the batch over one repeat. ShowVerbose and ShowInternetDialogue ignore the manager
// argument because their state is static or in the preferences, so a fetched ShowInternetDialogue
// also outlasts the run.
const ManagerKey MANAGER_KEYS[] = {
    {"Reviewbool", [](const SDKManager& m) -> RemoteValue { return m.REVIEW_BOOL; },
     [](SDKManager& m, const ConfigValue& v) { m.REVIEW_BOOL = v.BooleanValue(); }},
    {"ShowVerbose", [](const SDKManager&) -> RemoteValue { return SDKManager::SHOW_VERBOSE.load(); },
     [](SDKManager&, const ConfigValue& v) { SDKManager::SHOW_VERBOSE = v.BooleanValue(); }},
    {"StartAdTime", [](const SDKManager& m) -> RemoteValue { return m.START_AD_TIME; },
     [](SDKManager& m, const ConfigValue& v) { m.START_AD_TIME = v.DoubleValue(); }},
    {"AdTime", [](const SDKManager& m) -> RemoteValue { return m.AD_TIME; },
     [](SDKManager& m, const ConfigValue& v) { m.AD_TIME = v.DoubleValue(); }},
    {"RandomsAdsTimer", [](const SDKManager& m) -> RemoteValue { return m.RANDOM_ADS_TIMER; },
     [](SDKManager& m, const ConfigValue& v) { m.RANDOM_ADS_TIMER = v.DoubleValue(); }},
    {"AdsLoadingStrategy", [](const SDKManager& m) -> RemoteValue { return m.ADS_LOADING_STRATEGY; },
     [](SDKManager& m, const ConfigValue& v) { m.ADS_LOADING_STRATEGY = v.LongValue(); }},
    {"AdmobInterOnStart", [](const SDKManager& m) -> RemoteValue { return m.AdmobInterOnStart; },
     [](SDKManager& m, const ConfigValue& v) { m.AdmobInterOnStart = v.BooleanValue(); }},
    {"RewardedInterTimer", [](const SDKManager& m) -> RemoteValue { return m.RewardedInterTimer; },
     [](SDKManager& m, const ConfigValue& v) { m.RewardedInterTimer = v.DoubleValue(); }},
    {"ShowInternetDialogue", [](const SDKManager&) -> RemoteValue { return SDKManager::ShowInternetDialogue(); },
     [](SDKManager&, const ConfigValue& v) { SDKManager::SetShowInternetDialogue(v.BooleanValue()); }},
    {"EnableMaxApplicationAds", [](const SDKManager& m) -> RemoteValue { return m.EnableMaxApplicationAds; },
     [](SDKManager& m, const ConfigValue& v) { m.EnableMaxApplicationAds = v.BooleanValue(); }},
};

// Fractions of a second are cut off: 0.9 gives "1970-01-01 00:00:00 UTC". That is 23 characters,
// well within the buffer.
std::string UtcDateTime(double secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return text;
}

}  // namespace

std::string RemoteValueText(const RemoteValue& value) {
    // One overload for each alternative of RemoteValue; a new alternative needs its own here, or
    // an implicit conversion might pick an unsuitable one.
    struct {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char text[32];
            // The shortest form of a double needs at most 24 characters, so the error code is not
            // looked at. Large round numbers may come out with an exponent: 100000 becomes
            // "1e+05".
            auto end = std::to_chars(text, text + sizeof text, d).ptr;  // shortest exact form: 20, -1, 0.5
            return std::string(text, end);
        }
        std::string operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, value);
}

// The error event is sent whether or not logging is on; the log line depends on Print::IsEnabled.
void RemoteValuesScript::Failed(const std::string& operation, const std::string& what) {
    AnalyticsManager::SendErrorsEvent(operation + " : " + what);
    Print::Log({Print::error, operation, what});
}

// The pointer reaches into the vector, so it must not be kept across a call that adds a key.
const RemoteValue* RemoteValuesScript::Find(const std::string& key) const {
    for (auto& [k, v] : RemoteConfigValues)
        if (k == key) return &v;
    return nullptr;
}

// A known key is overwritten in place and keeps its position; the new value may be of another type
// than the default was.
void RemoteValuesScript::Record(const std::string& key, RemoteValue value) {
    for (auto& [k, v] : RemoteConfigValues)
        if (k == key) {
            v = std::move(value);
            return;
        }
    RemoteConfigValues.emplace_back(key, std::move(value));
}

// Checks the whole batch before adding from it, which is what makes a refusal leave the record
// unchanged. The inner loop catches repeats within the batch: for keys A, B, A the third pair
// matches the first and throws, and neither A nor B is stored.
void RemoteValuesScript::AddRemotevalues(const Pairs& pairs) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        bool twice = Find(pairs[i].first) != nullptr;
        for (std::size_t j = 0; j < i && !twice; ++j) twice = pairs[j].first == pairs[i].first;
        if (twice) throw std::invalid_argument("the remote key \"" + pairs[i].first + "\" is registered already");
    }
    for (auto& pair : pairs) RemoteConfigValues.push_back(pair);
}

void RemoteValuesScript::SetPluginsServerValues() {
    SDKManager* manager = sDKManager.Get();
    if (!manager) return;
    Pairs pairs;
    for (const ManagerKey& k : MANAGER_KEYS) pairs.emplace_back(k.key, k.local(*manager));
    // Throws if one of the keys is recorded already, be it by an earlier call or by a GetKey made
    // before registration.
    AddRemotevalues(pairs);
}

// Returns once the dependency check is under way; the rest happens in callbacks. Each call
// connects a further listener, so a second call would have the manager's keys read twice when the
// values arrive.
void RemoteValuesScript::ConfigFireBase() {
    SDKManager::FirebaseInitialized = false;
    try {
        // A refused registration is reported and the chain still goes on, with whatever defaults
        // the record holds.
        SetPluginsServerValues();
    } catch (const std::exception& e) {
        Failed("ConfigFireBase", e.what());
    }
    // The listener goes on the reader that the manager refers to. That object owns the signal, so
    // the plain pointer captured here is used only from its own signal.
    if (SDKManager* manager = sDKManager.Get())
        if (RemoteValuesScript* reader = manager->remotevaluesManager.Get())
            reader->OnServerFetchedValues.Connect([reader] { reader->GetPluginServerValues(); });
    // The check may finish after the component was destroyed, so the callback captures a reference
    // it can test instead of `this`.
    host::Ref<RemoteValuesScript> self(this);
    try {
        Services::FirebaseApp().CheckAndFixDependenciesAsync([self](host::clients::DependencyStatus status) {
            RemoteValuesScript* reader = self.Get();
            if (!reader) return;  // the services object is gone
            // Only this status leads to the next stage; any other is reported, and neither the
            // defaults nor the fetch are started.
            if (status == host::clients::DependencyStatus::Available) {
                reader->app = &Services::FirebaseApp();
                reader->InitializeAnalytics();
            } else {
                SDKManager::FirebaseInitialized = false;
                AnalyticsManager::SendErrorsEvent(std::string("ConfigFireBase : ") +
                                                  "Could not resolve all Firebase dependencies: " +
                                                  host::clients::DependencyStatusName(status));
            }
        });
    } catch (const std::exception& e) {
        Failed("ConfigFireBase", e.what());
    }
}

void RemoteValuesScript::InitializeAnalytics() {
    // Has its own try block, so a failure to switch analytics on does not keep the defaults from
    // being set.
    try {
        Services::Firebase().SetAnalyticsCollectionEnabled(true);
    } catch (const std::exception& e) {
        Failed("InitializeAnalytics", e.what());
    }
    Print::Log({Print::firebase, "Default Values"});
    host::clients::RemoteConfigClient::Defaults defaults;
    // A snapshot: a key added to the record after this loop is not among the defaults sent. Values
    // travel as text, so true becomes "true" and 20.0 becomes "20".
    for (auto& [key, value] : RemoteConfigValues) defaults.emplace_back(key, RemoteValueText(value));
    host::Ref<RemoteValuesScript> self(this);
    try {
        Services::RemoteConfig().SetDefaultsAsync(defaults, [self](const TaskResult&) {
            RemoteValuesScript* reader = self.Get();
            if (!reader) return;
            // Tested once for the whole listing, which spares building the texts when logging is
            // off.
            if (Print::IsEnabled()) {
                Print::DisplayMessage({Print::firebase, "Default Values Are Set", std::to_string(reader->RemoteConfigValues.size())});
                for (auto& [key, value] : reader->RemoteConfigValues)
                    Print::DisplayMessage({Print::firebase, key, RemoteValueText(value)});
            }
            // Started from the completion callback, so the fetch begins after the defaults call
            // has finished. The task's result is not consulted.
            reader->FetchDataAsync();
        });
    } catch (const std::exception& e) {
        Failed("InitializeAnalytics", e.what());
    }
}

void RemoteValuesScript::FetchDataAsync() {
    Print::Log({Print::firebase, "Fetching data"});
    host::Ref<RemoteValuesScript> self(this);
    try {
        // A cache expiration of zero: always ask the server.
        Services::RemoteConfig().FetchAsync(0, [self](const TaskResult& task) {
            if (RemoteValuesScript* reader = self.Get()) reader->FetchComplete(task);
        });
    } catch (const std::exception& e) {
        Failed("FetchDataAsync", e.what());
    }
}

// The task's own result only decides the flag and a log line; whether the chain goes on depends on
// the fetch status the client reports below.
void RemoteValuesScript::FetchComplete(const TaskResult& fetchTask) {
    if (!fetchTask.Succeeded) {
        SDKManager::FirebaseInitialized = false;
        Print::Log({Print::firebase, "Fetch Failed", fetchTask.Error});
    }
    const host::clients::ConfigInfo info = Services::RemoteConfig().Info();
    switch (info.LastFetchStatus) {
        case host::clients::FetchStatus::Success: {
            host::Ref<RemoteValuesScript> self(this);
            try {
                // Fetched values are not served by GetValue until they are activated, so the
                // listeners may be told only from this callback.
                Services::RemoteConfig().ActivateAsync([self](const TaskResult&) {
                    RemoteValuesScript* reader = self.Get();
                    if (!reader) return;
                    Print::Log({Print::firebase, "Remote data loaded and ready in"});
                    reader->InitializeFirebaseVariables();
                });
            } catch (const std::exception& e) {
                Failed("FetchComplete", e.what());
            }
            break;
        }
        case host::clients::FetchStatus::Failure:
            SDKManager::FirebaseInitialized = false;
            // The end time has a meaning only when the fetch was throttled. Failure reasons other
            // than these two are not logged.
            if (info.LastFetchFailureReason == host::clients::FetchFailureReason::Throttled)
                Print::Log({Print::firebase, "Fetch throttled until " + UtcDateTime(info.ThrottledEndTime)});
            else if (info.LastFetchFailureReason == host::clients::FetchFailureReason::Error)
                Print::Log({Print::firebase, "Fetch failed for unknown reason"});
            break;
        // Nothing here waits for or repeats the pending fetch, so the chain stops at this point.
        case host::clients::FetchStatus::Pending:
            SDKManager::FirebaseInitialized = false;
            Print::Log({Print::firebase, "Latest Fetch call still pending."});
            break;
    }
}

// The order matters. The flag is set first, so listeners already see Firebase as ready. They then
// store the fetched settings, SHOW_VERBOSE among them, which decides whether the listing is
// printed and what SetVerbose passes on. If ShowVerbose was false locally and arrives as true, the
// listing is written in this same call.
void RemoteValuesScript::InitializeFirebaseVariables() {
    SDKManager::FirebaseInitialized = true;
    OnServerFetchedValues();
    PrintAllServerValues();
    if (SDKManager* manager = sDKManager.Get()) manager->SetVerbose(SDKManager::SHOW_VERBOSE.load());
}

// The record takes the raw text, so a key registered as the double 20 is held as the string "20"
// once read. The caller gets the client's value unchanged, even where the record notes false for
// an empty one.
ConfigValue RemoteValuesScript::GetKey(const std::string& key) {
    ConfigValue value = Services::RemoteConfig().GetValue(key);
    if (!value.Text.empty()) Record(key, value.Text);
    else Record(key, false);  // an empty text reads as the boolean false
    return value;
}

void RemoteValuesScript::GetPluginServerValues() {
    SDKManager* manager = sDKManager.Get();
    if (!manager) return;
    // A value that cannot be read as its key's type keeps the local value; the rest still apply.
    for (const ManagerKey& k : MANAGER_KEYS) {
        try {
            // GetKey runs before the conversion. A text that cannot be converted therefore still
            // shows in the record, while the manager keeps its previous setting.
            k.apply(*manager, GetKey(k.key));
        } catch (const std::exception& e) {
            Failed("GetPluginServerValues", std::string(k.key) + ": " + e.what());
        }
    }
}

void RemoteValuesScript::PrintAllServerValues() {
    if (!Print::IsEnabled()) return;
    Print::DisplayMessage({Print::firebase, std::string(64, '-')});
    for (auto& [key, value] : RemoteConfigValues) Print::DisplayMessage({Print::firebase, key, RemoteValueText(value)});
}

}  // namespace KestrelvaneMediation
