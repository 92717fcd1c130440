/*
 * Turns the registry's atomic slots into references: each accessor passes its own slot and a label
 * to one shared helper, which throws when the slot is empty. A client must therefore be bound
 * before its accessor is first called; code that may run without one uses Find instead.
 */
#include "host/clients/Services.h"

#include <stdexcept>
#include <string>

namespace host::clients {

namespace {
template <class T> T& Bound(const std::atomic<T*>& slot, const char* what) {
    // The acquire load pairs with the release store in Bind, so a thread that sees the pointer
    // also sees everything written to the client before it was bound.
    T* client = slot.load(std::memory_order_acquire);
    if (!client) throw std::logic_error(std::string(what) + " client used with none bound");
    return *client;
}
}  // namespace

FirebaseAnalyticsClient& Services::Firebase() { return Bound(firebase, "Firebase Analytics"); }
GameAnalyticsClient& Services::GameAnalytics() { return Bound(gameAnalytics, "GameAnalytics"); }
AppMetricaClient& Services::AppMetrica() { return Bound(appMetrica, "AppMetrica"); }
AdjustClient& Services::Adjust() { return Bound(adjust, "Adjust"); }
HapticsClient& Services::Haptics() { return Bound(haptics, "Haptics"); }
MaxClient& Services::Max() { return Bound(max, "MAX"); }
FirebaseAppClient& Services::FirebaseApp() { return Bound(firebaseApp, "Firebase application"); }
RemoteConfigClient& Services::RemoteConfig() { return Bound(remoteConfig, "Firebase Remote Config"); }
AdMobClient& Services::AdMob() { return Bound(admob, "AdMob"); }
ConsentClient& Services::Consent() { return Bound(consent, "consent platform"); }
ReviewClient& Services::Review() { return Bound(review, "the store review"); }

}  // namespace host::clients
