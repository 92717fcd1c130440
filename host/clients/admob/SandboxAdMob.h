#pragma once
// The local stand-in for AdMob in its test mode. It answers on its own thread ("admob") at the
// times of the sandbox profile: loads fill or fail by the format's fill rate (the published
// sample units always fill), shows may fail to open, a shown ad is a "Test Ad" panel on the ad
// overlay until it is closed (a tap, or the profile's time when the overlay closes ads by
// itself), rewarded formats count down to their reward, each impression is paid with the
// format's revenue, and loaded banners refresh. Every call and every answer is an `ads` trace
// record and an event-store row. Bound to Services while it lives.

#include <memory>
#include <random>

#include "host/clients/AdOverlay.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/SandboxWorker.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/clients/admob/SandboxAdMobProfile.h"
#include "host/core/Host.h"

namespace host::clients {

class SandboxAdMob final : public AdMobClient, public host::System {
public:
    static constexpr const char* NETWORK = "admob";

    // The timeline, the store and the overlay must outlive the network.
    SandboxAdMob(SandboxTimeline& timeline, EventStore& store, AdOverlay& overlay, AdMobProfile profile);
    ~SandboxAdMob() override;

    void Initialize(std::function<void(const AdMobInitializationStatus&)> onComplete) override;
    void SetRaiseAdEventsOnMainThread(bool value) override;
    void SetRequestConfiguration(const AdMobRequestConfiguration& configuration) override;
    void Load(AdMobFormat format, const std::string& unit, const AdMobRequest& request, AdMobLoadCallback callback) override;
    std::shared_ptr<AdMobBannerView> CreateBanner(const std::string& unit, AdMobSize size, AdMobPosition position) override;

    void OnPause(bool paused) override { worker.Flush(); }
    void OnQuit() override { worker.Flush(); }

    const AdMobProfile& Profile() const { return profile; }
    SandboxThread& Thread() { return thread; }
    SandboxWorker& Worker() { return worker; }
    AdOverlay& Overlay() { return overlay; }
    // The network's clock (the timeline's unscaled time).
    double Now() const { return timeline.Now(); }

    // One call or answer: the `ads` trace record and the store row. `fields` gets the network's
    // name, the op and, for callbacks, the event. Any thread.
    void Report(const char* op, AdMobFormat format, const std::string& unit, nlohmann::json fields = nlohmann::json::object(),
                const char* event = nullptr);

    // Network thread only: the rolls of the profile.
    bool Fills(AdMobFormat format, const std::string& unit);
    bool ShowFails(AdMobFormat format);
    double LoadLatency(AdMobFormat format);
    AdValue Revenue(AdMobFormat format) const;

private:
    class FullScreenAd;
    void Write(const char* op, const char* event, nlohmann::json record);
    class BannerView;

    SandboxTimeline& timeline;
    AdOverlay& overlay;
    const AdMobProfile profile;
    std::mt19937_64 random;  // network thread only
    SandboxWorker worker;
    SandboxThread thread;    // declared last: stopped first, before anything its tasks use
};

}  // namespace host::clients
