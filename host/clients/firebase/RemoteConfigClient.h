#pragma once
// The Firebase application and Remote Config, as the services layer uses them: the dependency
// check, defaults, a fetch with a cache expiration, activation, the last fetch's information
// and typed readings of a value. Every answer is a continuation the client runs on the main
// thread (the client's own continue-on-main-thread facility), never on its worker.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::clients {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* FetchStatusName(FetchStatus status);      // "success", "failure", "pending"
const char* FetchFailureReasonName(FetchFailureReason reason);  // "invalid", "throttled", "error"

// What the client knows about its last fetch. Times are seconds since the Unix epoch (UTC).
struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    double FetchTime = 0;         // the last successful fetch, 0 when none
    double ThrottledEndTime = 0;  // while throttled: when fetching is allowed again
};

// How an asynchronous call ended: completed successfully, or faulted with a message.
struct TaskResult {
    bool Succeeded = true;
    std::string Error;
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
const char* ValueSourceName(ValueSource source);  // "static", "default", "remote"

// One value as Remote Config hands it out: its text, where it came from, and the readings of
// that text as each type.
struct ConfigValue {
    std::string Text;
    ValueSource Source = ValueSource::StaticValue;

    const std::string& StringValue() const { return Text; }
    // "1", "true", "t", "yes", "y", "on" are true; "0", "false", "f", "no", "n", "off" and the
    // empty text are false (letter case ignored); any other text is no boolean.
    std::optional<bool> TryBooleanValue() const;
    // The readings that must succeed: std::invalid_argument naming the text when they cannot.
    bool BooleanValue() const;
    double DoubleValue() const;
    std::int64_t LongValue() const;
};

enum class FirebaseLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Assert = 5 };
const char* FirebaseLogLevelName(FirebaseLogLevel level);  // "verbose", ..., "assert"

// The Firebase application: whether the client can run on this device.
class FirebaseAppClient {
public:
    virtual ~FirebaseAppClient() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    virtual void SetLogLevel(FirebaseLogLevel level) = 0;
};

class RemoteConfigClient {
public:
    using Defaults = std::vector<std::pair<std::string, std::string>>;
    using Continuation = std::function<void(const TaskResult&)>;

    virtual ~RemoteConfigClient() = default;
    virtual void SetDefaultsAsync(const Defaults& defaults, Continuation continuation) = 0;
    // Asks the server unless a fetch younger than `cacheExpirationSeconds` is at hand.
    virtual void FetchAsync(double cacheExpirationSeconds, Continuation continuation) = 0;
    // Makes the fetched values the active ones.
    virtual void ActivateAsync(Continuation continuation) = 0;
    virtual ConfigInfo Info() const = 0;
    // The active server value, else the default, else an empty static value. Main thread.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

// The values of a remote-config template as the Firebase console exports it:
// {"parameters": {"AdTime": {"defaultValue": {"value": "30"}}, ...}}. Conditional values are
// not evaluated; a parameter without a plain default value is left out. Throws
// std::invalid_argument naming the member when the text is not such a template.
std::vector<std::pair<std::string, std::string>> ParseRemoteConfigTemplate(std::string_view text);

}  // namespace host::clients
