#pragma once
// The outside-service clients of this run, as the services code reaches them. The app binds
// the sandbox clients at start (tests bind their own); a client is used from the main thread
// and from the ad networks' threads, so the registry itself is lock-free.

#include <atomic>

namespace host::clients {

class FirebaseAnalyticsClient;
class GameAnalyticsClient;
class AppMetricaClient;
class AdjustClient;
class HapticsClient;
class MaxClient;
class FirebaseAppClient;
class RemoteConfigClient;
class AdMobClient;
class ConsentClient;
class ReviewClient;

class Services {
public:
    // Throw std::logic_error when no client is bound: a wiring fault, not a runtime condition.
    static FirebaseAnalyticsClient& Firebase();
    static GameAnalyticsClient& GameAnalytics();
    static AppMetricaClient& AppMetrica();
    static AdjustClient& Adjust();
    static HapticsClient& Haptics();
    static MaxClient& Max();
    static FirebaseAppClient& FirebaseApp();
    static RemoteConfigClient& RemoteConfig();
    // Whether a Remote Config client is bound (the services test it before they start).
    static bool HasRemoteConfig() { return remoteConfig.load(std::memory_order_acquire) != nullptr; }
    static AdMobClient& AdMob();
    static ConsentClient& Consent();
    static ReviewClient& Review();

    static void Bind(FirebaseAnalyticsClient* client) { firebase.store(client, std::memory_order_release); }
    static void Bind(GameAnalyticsClient* client) { gameAnalytics.store(client, std::memory_order_release); }
    static void Bind(AppMetricaClient* client) { appMetrica.store(client, std::memory_order_release); }
    static void Bind(AdjustClient* client) { adjust.store(client, std::memory_order_release); }
    static void Bind(HapticsClient* client) { haptics.store(client, std::memory_order_release); }
    static void Bind(MaxClient* client) { max.store(client, std::memory_order_release); }
    static void Bind(FirebaseAppClient* client) { firebaseApp.store(client, std::memory_order_release); }
    static void Bind(RemoteConfigClient* client) { remoteConfig.store(client, std::memory_order_release); }
    static void Bind(AdMobClient* client) { admob.store(client, std::memory_order_release); }
    static void Bind(ConsentClient* client) { consent.store(client, std::memory_order_release); }
    static void Bind(ReviewClient* client) { review.store(client, std::memory_order_release); }

    // The bound client of a kind, or null: for code that may outlive its client (a component
    // letting go of its subscriptions at the end of a run).
    template <class T> static T* Find() { return Slot<T>().load(std::memory_order_acquire); }

    // Unbinds only if `client` is the one bound (a client going away calls this).
    template <class T> static void Unbind(T* client) {
        T* expected = client;
        Slot<T>().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }

private:
    template <class T> static std::atomic<T*>& Slot();

    static inline std::atomic<FirebaseAnalyticsClient*> firebase{nullptr};
    static inline std::atomic<GameAnalyticsClient*> gameAnalytics{nullptr};
    static inline std::atomic<AppMetricaClient*> appMetrica{nullptr};
    static inline std::atomic<AdjustClient*> adjust{nullptr};
    static inline std::atomic<HapticsClient*> haptics{nullptr};
    static inline std::atomic<MaxClient*> max{nullptr};
    static inline std::atomic<FirebaseAppClient*> firebaseApp{nullptr};
    static inline std::atomic<RemoteConfigClient*> remoteConfig{nullptr};
    static inline std::atomic<AdMobClient*> admob{nullptr};
    static inline std::atomic<ConsentClient*> consent{nullptr};
    static inline std::atomic<ReviewClient*> review{nullptr};
};

template <> inline std::atomic<FirebaseAnalyticsClient*>& Services::Slot() { return firebase; }
template <> inline std::atomic<GameAnalyticsClient*>& Services::Slot() { return gameAnalytics; }
template <> inline std::atomic<AppMetricaClient*>& Services::Slot() { return appMetrica; }
template <> inline std::atomic<AdjustClient*>& Services::Slot() { return adjust; }
template <> inline std::atomic<HapticsClient*>& Services::Slot() { return haptics; }
template <> inline std::atomic<MaxClient*>& Services::Slot() { return max; }
template <> inline std::atomic<FirebaseAppClient*>& Services::Slot() { return firebaseApp; }
template <> inline std::atomic<RemoteConfigClient*>& Services::Slot() { return remoteConfig; }
template <> inline std::atomic<AdMobClient*>& Services::Slot() { return admob; }
template <> inline std::atomic<ConsentClient*>& Services::Slot() { return consent; }
template <> inline std::atomic<ReviewClient*>& Services::Slot() { return review; }

}  // namespace host::clients
