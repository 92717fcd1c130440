#pragma once
// The services manager. It starts the outside services one after another and publishes one
// readiness flag per service; it also owns the stored testing switch. The flags are read by
// the revenue reports on the ad networks' threads, hence atomics.

#include <atomic>

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class SDKManager : public host::Component {
    HOST_COMPONENT(SDKManager)
public:
    // ---- readiness, class-wide ----
    static inline std::atomic<bool> FirebaseInitialized{false};
    static inline std::atomic<bool> AdmobIsInitialized{false};
    static inline std::atomic<bool> MaxMediationIsInitialized{false};
    static inline std::atomic<bool> GameAnalyticsInitialization{false};
    static inline std::atomic<bool> AdjustInitialization{false};
    static inline std::atomic<bool> AllSDKInitialized{false};

    // ---- settings that remote configuration overwrites ----
    static inline std::atomic<bool> SHOW_VERBOSE{false};

    // ---- stored values ----
    // The stored testing flag ("InTestingMode": not 0 is true, absent is false). The value is
    // kept beside the store as well, so that threads other than the main one (the revenue
    // reports, the Adjust client) can ask Print.IsEnabled() without touching the store.
    static bool InTestingMode();
    static void SetInTestingMode(bool value);
};

}  // namespace KestrelvaneMediation
