#pragma once
// The attribution client's settings on the services object: the application token (a secret:
// only ever shown masked), the environment and the log level the client is started with.

#include <string>

#include "host/clients/adjust/AdjustClient.h"
#include "host/core/Component.h"

HOST_ENUM_NAMES(host::clients::AdjustEnvironment, "Sandbox", "Production");

namespace KestrelvaneMediation {

class AdjustSettings : public host::Component {
    HOST_COMPONENT(AdjustSettings)
public:
    std::string appToken;  // empty by default: set per build
    host::clients::AdjustEnvironment environment = host::clients::AdjustEnvironment::Sandbox;
    // 1 verbose ... 7 suppress.
    int logLevel = static_cast<int>(host::clients::AdjustLogLevel::Info);

    void Fields(host::FieldVisitor& v) override {
        v("appToken", appToken);
        v("environment", environment);
        v("logLevel", logLevel);
    }
};

}  // namespace KestrelvaneMediation
