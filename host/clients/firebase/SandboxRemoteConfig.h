#pragma once
// The local stand-in for the Firebase application and Remote Config. Calls are answered on a
// thread of its own after the profile's latency (the server's template is read or fetched over
// HTTP there); the answers' continuations then run on the main thread, when the host's frame
// reads its input, as the real client's continue-on-main-thread facility does. Every call and
// every answer is a `remote` trace record and an event-store row.
//
// Added to the host as a system after the sandbox timeline:
//
//     host.AddSystem<host::clients::SandboxRemoteConfig>(timeline, store, profile.Firebase);

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/firebase/RemoteConfigClient.h"
#include "host/clients/firebase/RemoteConfigProfile.h"
#include "host/core/Host.h"

namespace host::clients {

class SandboxRemoteConfig final : public host::System, public FirebaseAppClient, public RemoteConfigClient {
public:
    static constexpr const char* CLIENT = "remoteconfig";

    SandboxRemoteConfig(SandboxTimeline& timeline, EventStore& store, RemoteConfigProfile profile);
    ~SandboxRemoteConfig() override;

    // ---- FirebaseAppClient ----
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    void SetLogLevel(FirebaseLogLevel level) override;

    // ---- RemoteConfigClient ----
    void SetDefaultsAsync(const Defaults& defaults, Continuation continuation) override;
    void FetchAsync(double cacheExpirationSeconds, Continuation continuation) override;
    void ActivateAsync(Continuation continuation) override;
    ConfigInfo Info() const override { return info; }
    ConfigValue GetValue(const std::string& key) const override;

    // ---- host::System ----
    // Runs the continuations whose answers have arrived.
    void OnInput() override { RunContinuations(); }
    void OnPause(bool) override { worker.Flush(); }
    void OnQuit() override { worker.Flush(); }

    void RunContinuations();
    FirebaseLogLevel LogLevel() const { return logLevel; }
    SandboxWorker& Worker() { return worker; }

private:
    // What the server answered to one fetch (worked out on the client's thread).
    struct FetchAnswer {
        FetchOutcome outcome;
        std::vector<std::pair<std::string, std::string>> values;
        std::string error;
    };
    FetchAnswer AskServer() const;
    // From the client's thread: `work` runs on the main thread at the next RunContinuations.
    void ToMainThread(std::function<void()> work);
    void Answer(const std::string& event, nlohmann::json outcome);

    const RemoteConfigProfile profile;
    SandboxWorker worker;
    // Main thread only.
    std::map<std::string, std::string> defaults, fetched, active;
    ConfigInfo info;
    FirebaseLogLevel logLevel = FirebaseLogLevel::Info;
    // The hand-over from the client's thread to the main thread.
    std::mutex readyMutex;
    std::vector<std::function<void()>> ready;
    SandboxThread thread;  // last: stops before the rest goes
};

}  // namespace host::clients
