#pragma once
// The local stand-in for the mediation network: one ad per ad unit, answers on its own
// SandboxThread after the latencies of the sandbox profile, fill, errors, show failures and
// revenue from the profile. Every call and every answer is an `ads` trace record
// ({network: "max", op, format, unit, placement, event, ...}) and an event-store row (client
// "max", the op, the event's name for callbacks). Binds itself as Services::Max while it lives.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/clients/AdOverlay.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/max/MaxClient.h"
#include "host/clients/max/MaxProfile.h"
#include "host/core/Random.h"

namespace host::clients {

class SandboxMax final : public MaxClient {
public:
    static constexpr const char* CLIENT = "max";

    // Full-screen ads and banners go up on `overlay`, which must outlive the network.
    SandboxMax(SandboxTimeline& timeline, EventStore& store, AdOverlay& overlay, MaxProfile profile);
    // Stops the network's thread (answers not yet due are dropped), then writes what is queued.
    ~SandboxMax() override;

    void SetSdkInitializedCallback(InitializedCallback callback) override;
    void SetSdkKey(const std::string& key) override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void SetInvokeEventsOnMainThread(bool onMainThread) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void ShowMediationDebugger() override;
    void SetVerboseLogging(bool enabled) override;
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;

    int Subscribe(MaxFormat format, MaxListener listener) override;
    void Unsubscribe(int subscription) override;

    void CreateBanner(MaxFormat format, const std::string& unit, MaxBannerPosition position) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
    void ShowBanner(MaxFormat format, const std::string& unit) override;
    void HideBanner(MaxFormat format, const std::string& unit) override;
    void UpdateBannerPosition(MaxFormat format, const std::string& unit, MaxBannerPosition position) override;
    void UpdateBannerPosition(MaxFormat format, const std::string& unit, float x, float y) override;
    void DestroyBanner(MaxFormat format, const std::string& unit) override;

    void LoadAd(MaxFormat format, const std::string& unit) override;
    bool IsAdReady(MaxFormat format, const std::string& unit) const override;
    void ShowAd(MaxFormat format, const std::string& unit, const std::string& placement = {}) override;

    // What a window would draw of a banner or MREC unit; nullopt before it is created.
    std::optional<AdOverlay::BannerView> Banner(const std::string& unit) const;

    MaxProfile Profile() const;
    // Changes how a format behaves from now on (a debug panel, a test). Any thread.
    void SetFormatProfile(MaxFormat format, const MaxFormatProfile& formatProfile);
    SandboxWorker& Worker() { return worker; }
    SandboxThread& Thread() { return thread; }

private:
    enum class UnitState { Empty, Loading, Ready, Showing };
    struct Unit {
        MaxFormat format = MaxFormat::Interstitial;
        UnitState state = UnitState::Empty;
        std::uint64_t generation = 0;  // answers scheduled for an older generation are dropped
        MaxAdInfo ad;
        // Banners and MRECs: created hidden; the view on the overlay shows where and whether.
        bool created = false, visible = false, loaded = false;
        std::uint64_t view = 0;
    };
    struct Draw {
        bool fills;
        double latency;
    };

    // One trace record and store row; `fields` are the record's own (format, unit, ...).
    void Record(const char* op, nlohmann::json fields, std::string event = {});
    void Answer(const char* event, MaxFormat format, const std::string& unit, nlohmann::json more = nlohmann::json::object());
    // Calls `raise` for each listener of `format` subscribed when the answer is raised.
    template <class F> void Raise(MaxFormat format, F&& raise);
    Draw DrawLoad(MaxFormat format);
    // Starts a load of `unit` (locked by the caller); the answer comes after the drawn latency.
    void StartLoadLocked(Unit& u, const std::string& unit);
    void FinishLoad(const std::string& unit, std::uint64_t generation, bool fills, double latency);
    void BannerImpressionLocked(Unit& u, const std::string& unit);
    void Displayed(const std::string& unit, std::uint64_t generation);
    void Reward(MaxFormat format, const std::string& unit, const MaxAdInfo& ad);
    void Closed(const std::string& unit, std::uint64_t generation);
    void ChangeView(const Unit& u, const std::function<void(AdOverlay::BannerView&)>& change);
    MaxAdInfo NewAd(MaxFormat format, const std::string& unit) const;

    MaxProfile profile;  // formats under the lock
    SandboxTimeline& timeline;
    AdOverlay& overlay;
    SandboxWorker worker;

    mutable std::mutex mutex;  // the network's state, touched by callers and by its thread
    std::map<std::string, Unit> units;
    InitializedCallback initialized;
    bool initializing = false, isInitialized = false;
    RandomGenerator random;

    struct Subscription {
        int id;
        MaxFormat format;
        MaxListener listener;
    };
    using Subscriptions = std::vector<Subscription>;
    // Replaced, never changed in place: an answer runs the listeners of its moment without a
    // lock, so a listener may queue work for a main thread that is itself subscribing.
    std::mutex listenersMutex;
    std::shared_ptr<const Subscriptions> listeners = std::make_shared<Subscriptions>();
    int nextSubscription = 1;

    SandboxThread thread;  // last: stops first, before the state its answers touch
};

}  // namespace host::clients
