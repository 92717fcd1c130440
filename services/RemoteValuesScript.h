#pragma once
// The remote-configuration reader. At start-up it registers the named settings with their
// local values as defaults, checks that the Firebase client can run, fetches the server's values
// with no cache, activates them and tells its listeners to read the keys they own. Each stage is
// reached only from the one before; a failure ends the chain for the launch and the local values
// stay in force. Every continuation runs on the main thread.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/clients/firebase/RemoteConfigClient.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class SDKManager;

// A value of the record: none (a text object not set), boolean, 32- or 64-bit integer, double
// or text.
using RemoteValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;
// As logged and as handed to Remote Config: "true"/"false", decimal numbers, the text itself.
std::string RemoteValueText(const RemoteValue& value);

class RemoteValuesScript : public host::Component {
    HOST_COMPONENT(RemoteValuesScript)
public:
    using Pairs = std::vector<std::pair<std::string, RemoteValue>>;

    host::Ref<SDKManager> sDKManager;
    // The Firebase application, kept once its dependencies are available.
    host::clients::FirebaseAppClient* app = nullptr;
    // Raised once per launch after the fetched values were activated; listeners in order added.
    host::Signal<> OnServerFetchedValues;
    // The defaults, then the value last read for each key; in insertion order.
    Pairs RemoteConfigValues;

    void Fields(host::FieldVisitor& v) override { v("sDKManager", sDKManager); }

    // The start-up's entry: defaults, the dependency check, then the fetch chain.
    void ConfigFireBase();
    // The services manager's ten keys with its current values.
    void SetPluginsServerValues();
    // Adds each pair in order. A key already present is refused: std::invalid_argument naming
    // it, and none of the pairs is added.
    void AddRemotevalues(const Pairs& pairs);
    // The value of `key` (server, else default, else empty); recorded in the record.
    host::clients::ConfigValue GetKey(const std::string& key);
    // The services manager's listener: its ten keys read back into its settings.
    void GetPluginServerValues();
    void PrintAllServerValues();

    // The stages of the chain.
    void InitializeAnalytics();
    void FetchDataAsync();
    void FetchComplete(const host::clients::TaskResult& fetchTask);
    void InitializeFirebaseVariables();

    const RemoteValue* Find(const std::string& key) const;

private:
    void Record(const std::string& key, RemoteValue value);
    // Reports a caught failure of a call into the service: error event and "Error In" line.
    static void Failed(const std::string& operation, const std::string& what);
};

}  // namespace KestrelvaneMediation
