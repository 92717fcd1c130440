#include "services/SDKManager.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/prefs/PlayerPrefs.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(SDKManager);

namespace {
constexpr const char* IN_TESTING_MODE_KEY = "InTestingMode";
std::atomic<int> inTestingModeCache{-1};  // -1: not read from the store yet
}  // namespace

HOST_RESET_AT_RUN_END([] {
    SDKManager::FirebaseInitialized = false;
    SDKManager::AdmobIsInitialized = false;
    SDKManager::MaxMediationIsInitialized = false;
    SDKManager::GameAnalyticsInitialization = false;
    SDKManager::AdjustInitialization = false;
    SDKManager::AllSDKInitialized = false;
    SDKManager::SHOW_VERBOSE = false;
    inTestingModeCache = -1;
});

bool SDKManager::InTestingMode() {
    int cached = inTestingModeCache.load(std::memory_order_acquire);
    if (cached >= 0) return cached != 0;
    // First read of the run: from the store (the main thread reads it before any service runs).
    bool value = host::PlayerPrefs::GetInt(IN_TESTING_MODE_KEY, 0) != 0;
    inTestingModeCache.store(value ? 1 : 0, std::memory_order_release);
    return value;
}

void SDKManager::SetInTestingMode(bool value) {
    host::PlayerPrefs::SetInt(IN_TESTING_MODE_KEY, value ? 1 : 0);
    inTestingModeCache.store(value ? 1 : 0, std::memory_order_release);
}

}  // namespace KestrelvaneMediation
