/*
 * Answers calls that take a continuation in two hops: the call is recorded at once and waits out
 * the latency on the client's thread, then its effect is queued with ToMainThread for
 * RunContinuations to apply. Values move through three maps: SetDefaultsAsync fills defaults, a
 * successful fetch fills fetched, and ActivateAsync copies fetched to active, which GetValue tries
 * first. The maps and the fetch info have no lock because only main-thread code touches them; the
 * ready queue, used by both threads, is guarded by readyMutex. New server values are visible only
 * after a fetch and then an activation have been applied.
 */
#include "host/clients/firebase/SandboxRemoteConfig.h"

#include <httplib.h>

#include "host/clients/Services.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace host::clients {

namespace {
// Seconds since the Unix epoch, fraction kept, so that durations in seconds can be added or
// compared directly. Setting the system clock shifts the age of a cached fetch.
double WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json PairsJson(const RemoteConfigClient::Defaults& pairs) {
    // Starts as an object so that no pairs give {} instead of null.
    nlohmann::json out = nlohmann::json::object();
    for (auto& [k, v] : pairs) out[k] = v;
    return out;
}

// GET of an http:// or https:// address; the body, or an error text.
bool HttpGet(const std::string& url, double timeoutSeconds, std::string& body, std::string& error) {
    const auto schemeEnd = url.find("://");
    // Searching past the "://" finds the first slash after the host: for an https address the
    // scheme ends at 5 and the search starts at 8. The origin stands before that slash; the rest,
    // query included, is the path.
    const auto slash = url.find('/', schemeEnd + 3);
    const std::string origin = slash == std::string::npos ? url : url.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    httplib::Client client(origin);
    const auto timeout = std::chrono::duration<double>(timeoutSeconds);
    client.set_connection_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
    client.set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
    auto result = client.Get(path);
    if (!result) {
        error = url + ": " + httplib::to_string(result.error());
        return false;
    }
    // httplib does not follow redirects by default, so a 301 or 302 ends here as an error too.
    if (result->status != 200) {
        error = url + ": HTTP " + std::to_string(result->status);
        return false;
    }
    body = result->body;
    return true;
}
}  // namespace

SandboxRemoteConfig::SandboxRemoteConfig(SandboxTimeline& timeline, EventStore& store, RemoteConfigProfile p)
    : profile(std::move(p)), worker(CLIENT, store, "remote"), thread(timeline, "firebase") {
    // One object serves both interfaces; the casts pick which one each call binds, and the
    // destructor unbinds with the same two.
    Services::Bind(static_cast<FirebaseAppClient*>(this));
    Services::Bind(static_cast<RemoteConfigClient*>(this));
}

SandboxRemoteConfig::~SandboxRemoteConfig() {
    Services::Unbind(static_cast<FirebaseAppClient*>(this));
    Services::Unbind(static_cast<RemoteConfigClient*>(this));
}

void SandboxRemoteConfig::ToMainThread(std::function<void()> work) {
    std::lock_guard lock(readyMutex);
    ready.push_back(std::move(work));
}

void SandboxRemoteConfig::RunContinuations() {
    std::vector<std::function<void()>> batch;
    {
        // Swapping the queue out lets the work run unlocked, in the order it was queued, while the
        // client's thread goes on queueing. Work added meanwhile waits for the next call.
        std::lock_guard lock(readyMutex);
        batch.swap(ready);
    }
    for (auto& work : batch) work();
}

void SandboxRemoteConfig::Answer(const std::string& event, nlohmann::json outcome) {
    outcome["event"] = event;
    worker.Record("callback", event, [outcome] { return outcome; });
}

void SandboxRemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    worker.Record("checkDependencies", "", [] { return nlohmann::json::object(); });
    // The continuation (and what it holds of the main thread's objects) moves on to the main
    // thread, where it runs and is let go; the worker keeps no copy of it.
    thread.After(profile.Latency, [this, continuation = std::move(continuation)]() mutable {
        ToMainThread([this, continuation = std::move(continuation)] {
            Answer("checkDependencies", {{"status", DependencyStatusName(profile.Dependency)}});
            continuation(profile.Dependency);
        });
    });
}

void SandboxRemoteConfig::SetLogLevel(FirebaseLogLevel level) {
    logLevel = level;
    worker.Record("setLogLevel", "", [level] { return nlohmann::json{{"level", FirebaseLogLevelName(level)}}; });
}

void SandboxRemoteConfig::SetDefaultsAsync(const Defaults& values, Continuation continuation) {
    worker.Record("setDefaults", "", [values] { return nlohmann::json{{"count", values.size()}, {"defaults", PairsJson(values)}}; });
    thread.After(profile.Latency, [this, values, continuation = std::move(continuation)]() mutable {
        ToMainThread([this, values, continuation = std::move(continuation)] {
            // Replaces the whole set, so keys missing from values are dropped; until this runs
            // GetValue still answers from the earlier defaults.
            defaults.clear();
            for (auto& [k, v] : values) defaults[k] = v;
            Answer("setDefaults", {{"outcome", "success"}, {"count", values.size()}});
            continuation(TaskResult{});
        });
    });
}

// Runs on the client's thread and reads only the const profile, so it needs no lock. A forced
// outcome other than success returns before any source is read, and TemplateUrl takes precedence
// over Template. An unreadable source, or an invalid_argument from the parser, becomes a Failure
// with its text.
SandboxRemoteConfig::FetchAnswer SandboxRemoteConfig::AskServer() const {
    FetchAnswer answer{profile.Fetch, {}, {}};
    if (answer.outcome == FetchOutcome::Failure) answer.error = profile.FailureMessage;
    if (answer.outcome == FetchOutcome::Throttled) answer.error = "Fetch throttled.";
    if (answer.outcome != FetchOutcome::Success) return answer;
    std::string text;
    if (!profile.TemplateUrl.empty()) {
        if (!HttpGet(profile.TemplateUrl, profile.HttpTimeout, text, answer.error)) {
            answer.outcome = FetchOutcome::Failure;
            return answer;
        }
    } else if (!profile.Template.empty()) {
        std::ifstream in(profile.Template, std::ios::binary);
        if (!in) {
            answer.outcome = FetchOutcome::Failure;
            answer.error = "cannot read the template " + profile.Template;
            return answer;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    } else {
        // Success with no values: the fetch then empties fetched, and after the next activation
        // GetValue has just the defaults to go by.
        return answer;  // a project without server values
    }
    try {
        answer.values = ParseRemoteConfigTemplate(text);
    } catch (const std::invalid_argument& e) {
        answer.outcome = FetchOutcome::Failure;
        answer.error = e.what();
    }
    return answer;
}

void SandboxRemoteConfig::FetchAsync(double cacheExpirationSeconds, Continuation continuation) {
    worker.Record("fetch", "", [cacheExpirationSeconds] { return nlohmann::json{{"cacheExpiration", cacheExpirationSeconds}}; });
    // Decided here because info belongs to the main thread. After a fetch at 1000 with an
    // expiration of 3600, a call at 2000 is cached; one at 4600 is not, since 3600 < 3600 fails.
    // An expiration of 0 or a last fetch that did not succeed also rules the cache out.
    const bool cached = info.LastFetchStatus == FetchStatus::Success && cacheExpirationSeconds > 0 &&
                        WallClock() - info.FetchTime < cacheExpirationSeconds;
    thread.After(profile.Latency, [this, cached, continuation = std::move(continuation)]() mutable {
        // The server is asked here, on the client's thread; the answer lands on the main one.
        FetchAnswer answer = cached ? FetchAnswer{FetchOutcome::Success, {}, {}} : AskServer();
        const double at = WallClock();
        ToMainThread([this, cached, at, answer = std::move(answer), continuation = std::move(continuation)] {
            TaskResult result;
            nlohmann::json outcome;
            switch (answer.outcome) {
                case FetchOutcome::Success:
                    // A cached answer carries no values, so it must not replace fetched; leaving
                    // FetchTime alone too keeps repeated cached fetches from extending the
                    // expiration.
                    if (!cached) {
                        fetched.clear();
                        for (auto& [k, v] : answer.values) fetched[k] = v;
                        info.FetchTime = at;
                    }
                    info.LastFetchStatus = FetchStatus::Success;
                    outcome = {{"outcome", "success"}, {"values", cached ? 0 : answer.values.size()}, {"cached", cached}};
                    break;
                case FetchOutcome::Failure:
                    info.LastFetchStatus = FetchStatus::Failure;
                    info.LastFetchFailureReason = FetchFailureReason::Error;
                    result = {false, answer.error};
                    outcome = {{"outcome", "failure"}, {"error", answer.error}};
                    break;
                case FetchOutcome::Throttled:
                    info.LastFetchStatus = FetchStatus::Failure;
                    info.LastFetchFailureReason = FetchFailureReason::Throttled;
                    info.ThrottledEndTime = at + profile.ThrottleSeconds;
                    result = {false, answer.error};
                    outcome = {{"outcome", "throttled"}, {"throttledEndTime", info.ThrottledEndTime}};
                    break;
                case FetchOutcome::Pending:
                    info.LastFetchStatus = FetchStatus::Pending;
                    outcome = {{"outcome", "pending"}};
                    break;
            }
            // Comes after the state changes and before the continuation, which can thus read the
            // new Info and whose own calls are recorded after this answer.
            Answer("fetch", std::move(outcome));
            continuation(result);
        });
    });
}

void SandboxRemoteConfig::ActivateAsync(Continuation continuation) {
    worker.Record("activate", "", [] { return nlohmann::json::object(); });
    // The continuation (and what it holds of the main thread's objects) moves on to the main
    // thread, where it runs and is let go; the worker keeps no copy of it.
    thread.After(profile.Latency, [this, continuation = std::move(continuation)]() mutable {
        ToMainThread([this, continuation = std::move(continuation)] {
            // Compared before the copy, since afterwards the two are equal. Activating again with
            // nothing new reports false but still succeeds.
            const bool changed = active != fetched;
            active = fetched;
            Answer("activate", {{"outcome", "success"}, {"activated", changed}, {"values", active.size()}});
            continuation(TaskResult{});
        });
    });
}

// Activated server values win over defaults, even when the value is an empty text; values fetched
// but not yet activated are not looked at. An unknown key gives a default-constructed ConfigValue.
ConfigValue SandboxRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults.find(key); it != defaults.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

}  // namespace host::clients
