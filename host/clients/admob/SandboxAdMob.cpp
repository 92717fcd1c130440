/*
 * Plays the AdMob network locally: a call is reported on the caller's thread, and its answer is
 * scheduled on the network's own thread with delays, fills, failures and revenue taken from the
 * profile. Load hands out a full-screen ad whose Show opens a panel on the overlay; CreateBanner
 * hands out a view that keeps asking for new fills. Both report through the client, which feeds
 * the trace and the store. The ad objects hold a plain reference to the client, so it must outlive
 * them. The random generator has no lock and is drawn from only in tasks on the network's thread.
 */
#include "host/clients/admob/SandboxAdMob.h"

#include <atomic>
#include <mutex>

#include "host/clients/Services.h"
#include "host/core/Trace.h"

namespace host::clients {

namespace {
const char* PrecisionName(AdValue::PrecisionType p) {
    switch (p) {
        case AdValue::PrecisionType::Unknown: return "Unknown";
        case AdValue::PrecisionType::Estimated: return "Estimated";
        case AdValue::PrecisionType::PublisherProvided: return "PublisherProvided";
        case AdValue::PrecisionType::Precise: return "Precise";
    }
    return "Unknown";
}

// ResponseInfo is passed to the callbacks but is not part of the record.
nlohmann::json ErrorFields(const AdMobError& e) { return {{"code", e.Code}, {"message", e.Message}}; }

// The amount stays in whole millionths, so nothing is rounded: 1500 stands for 0.0015 of the
// currency unit.
nlohmann::json RevenueFields(const AdValue& v) {
    return {{"revenueMicros", v.Value}, {"currency", v.CurrencyCode}, {"precision", PrecisionName(v.Precision)}};
}

// The network's own texts for the ways a show cannot open.
const AdMobError AD_REUSED{1, "The ad has already been shown.", ""};
const AdMobError NOT_READY{2, "The ad is not ready.", ""};
const AdMobError ANOTHER_UP{3, "Another full-screen ad is already showing.", ""};
const AdMobError SHOW_FAILED{0, "Internal error: the ad failed to show.", ""};

// A reward as the test ads grant it.
const AdMobReward TEST_REWARD{"coins", 10};
}  // namespace

// ------------------------------------------------------------------ full-screen ad

class SandboxAdMob::FullScreenAd final : public AdMobFullScreenAd, public std::enable_shared_from_this<FullScreenAd> {
public:
    // Must be created through make_shared, because Show and Open call shared_from_this.
    FullScreenAd(SandboxAdMob& network, AdMobFormat format, std::string unit) : network(network), format(format), unit(std::move(unit)) {}

    AdMobFormat Format() const override { return format; }
    const std::string& Unit() const override { return unit; }
    bool CanShowAd() const override { return state.load() == State::Loaded; }

    void Show(const std::string& placement, std::function<void(const AdMobReward&)> onReward) override {
        network.Report("show", format, unit, {{"placement", placement}});
        // The ad is marked as shown on the caller's thread, so CanShowAd turns false before the
        // panel opens. The exchange also returns the earlier state for Open to judge: of two quick
        // shows the first gets Loaded, the second gets Shown and fails as reused.
        const State was = state.exchange(State::Shown);
        // The task owns the ad, so an ad the app drops right after Show still gets its answer.
        auto self = shared_from_this();
        const double calledAt = network.Now();
        network.thread.After(SandboxThread::SOON, [self, was, calledAt, placement, onReward = std::move(onReward)] {
            self->Open(was, calledAt, placement, onReward);
        });
    }

    void Destroy() override {
        // A Destroy straight after another finds the state already set and reports nothing.
        if (state.exchange(State::Destroyed) == State::Destroyed) return;
        network.Report("destroy", format, unit);
    }

private:
    enum class State { Loaded, Shown, Destroyed };

    bool Rewarded() const { return format == AdMobFormat::Rewarded || format == AdMobFormat::RewardedIntersititial; }

    // Network thread.
    void Fail(const AdMobError& error) {
        // The record is written before the handler runs, so it precedes whatever the handler
        // reports itself.
        network.Report("callback", format, unit, ErrorFields(error), "showFailed");
        if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(error);
    }

    // Decides the outcome of one show. The failure draw comes after the two state checks, so a
    // reused or destroyed ad uses up no random number and leaves the seeded sequence as it was.
    void Open(State was, double calledAt, const std::string& placement, const std::function<void(const AdMobReward&)>& onReward) {
        if (was == State::Shown) return Fail(AD_REUSED);
        if (was == State::Destroyed) return Fail(NOT_READY);
        if (network.ShowFails(format)) return Fail(SHOW_FAILED);
        const AdMobFormatProfile& p = network.profile.For(format);
        AdOverlay::FullScreenPanel panel;
        panel.Network = NETWORK;
        panel.Format = AdMobFormatName(format);
        panel.Unit = unit;
        panel.Placement = placement;
        panel.Rewarded = Rewarded();
        // The panel's time is that of the Show call, not of this later task.
        panel.OpenedAt = calledAt;
        auto self = shared_from_this();
        FullScreenShow show;
        show.RewardSeconds = p.RewardSeconds;
        show.StayUpSeconds = p.ShowSeconds;
        // Both handlers capture the ad's owner, so the ad stays alive for as long as they are
        // kept, even if the app has let go of it.
        show.OnReward = [self, onReward] {
            self->network.Report("callback", self->format, self->unit, {{"type", TEST_REWARD.Type}, {"amount", TEST_REWARD.Amount}},
                                 "reward");
            // The callback may be empty, as it is by default; the reward is recorded either way.
            if (onReward) onReward(TEST_REWARD);
        };
        show.OnClosed = [self] {
            self->network.Report("callback", self->format, self->unit, nlohmann::json::object(), "closed");
            if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
        };
        // A result of 0 means no panel was opened. `panel` and `show` are moved from here, so
        // nothing below may read them.
        if (ShowFullScreen(network.overlay, network.thread, std::move(panel), std::move(show)) == 0) return Fail(ANOTHER_UP);
        network.Report("callback", format, unit, {{"placement", placement}}, "shown");
        // The opened event comes before the paid one, and each is recorded just before its handler
        // is called.
        if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
        // The impression is paid as soon as the ad is on screen.
        const AdValue value = network.Revenue(format);
        network.Report("callback", format, unit, RevenueFields(value), "paid");
        if (OnAdPaid) OnAdPaid(value);
    }

    SandboxAdMob& network;
    const AdMobFormat format;
    const std::string unit;
    std::atomic<State> state{State::Loaded};
};

// ------------------------------------------------------------------ banner view

class SandboxAdMob::BannerView final : public AdMobBannerView, public std::enable_shared_from_this<BannerView> {
public:
    BannerView(SandboxAdMob& network, std::string unit, AdMobSize size, AdMobPosition position)
        : network(network), format(size.kind == AdMobSize::Kind::MediumRectangle ? AdMobFormat::SqaureBanner : AdMobFormat::Banner),
          unit(std::move(unit)) {
        AdOverlay::BannerView view;
        view.Network = NETWORK;
        view.Format = AdMobFormatName(format);
        // The parameter `unit` was already moved into the member, so the member has to be named
        // explicitly.
        view.Unit = this->unit;
        view.PositionCode = static_cast<int>(position);
        view.PositionName = AdMobPositionName(position);
        view.Width = size.Width;
        view.Height = size.Height;
        view.Visible = false;  // nothing to show until the first fill
        overlayId = network.overlay.AddBanner(view);
    }
    // Takes the banner off the overlay even when the owner drops the view without calling Destroy.
    ~BannerView() override { network.overlay.RemoveBanner(overlayId); }

    const std::string& Unit() const override { return unit; }

    void LoadAd(const AdMobRequest&) override {
        network.Report("load", format, unit);
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex);
            if (destroyed) return;
            // A new load makes the earlier one stale. If a first load took generation 1 and a
            // second takes 2, the pending answer for 1 no longer matches and stops, and its
            // refreshes end with it.
            generation = ++loadGeneration;
        }
        std::weak_ptr<BannerView> weak = weak_from_this();
        // The latency counts from the call but is drawn later, on the network's thread: a load
        // called at 10.0 with a latency of 0.5 is due at 10.5, however late the first task runs.
        const double calledAt = network.Now();
        network.thread.After(SandboxThread::SOON, [weak, generation, calledAt] {
            if (auto self = weak.lock()) self->ScheduleFill(generation, calledAt + self->network.LoadLatency(self->format));
        });
    }

    void Show() override {
        network.Report("show", format, unit);
        bool payNow = false;
        {
            std::lock_guard lock(mutex);
            if (destroyed) return;
            shown = true;
            // Each fill is paid once. A fill that arrived while the view was hidden is still
            // unpaid, so the next Show claims it; another Hide and Show pays nothing until a new
            // fill arrives.
            payNow = filled && !impressionPaid;
            impressionPaid = impressionPaid || payNow;
            UpdateOverlayLocked();
        }
        // The payment is posted so that OnAdPaid is raised on the network's thread, not on the
        // caller's.
        if (payNow) {
            std::weak_ptr<BannerView> weak = weak_from_this();
            network.thread.After(SandboxThread::SOON, [weak] {
                if (auto self = weak.lock()) self->Pay();
            });
        }
    }

    void Hide() override {
        network.Report("hide", format, unit);
        // Hiding leaves the fill and the refresh cycle alone: refreshes go on, and one that fills
        // meanwhile stays unpaid until the next Show.
        std::lock_guard lock(mutex);
        shown = false;
        UpdateOverlayLocked();
    }

    void Destroy() override {
        {
            std::lock_guard lock(mutex);
            if (destroyed) return;
            destroyed = true;
            ++loadGeneration;  // ends the refreshes
        }
        network.Report("destroy", format, unit);
        network.overlay.RemoveBanner(overlayId);
    }

    void SetPosition(AdMobPosition position) override {
        network.Report("setPosition", format, unit, {{"position", AdMobPositionName(position)}, {"code", static_cast<int>(position)}});
        network.overlay.UpdateBanner(overlayId, [&](AdOverlay::BannerView& v) {
            // Returns the view to anchored placement; X and Y keep their last values but no longer
            // apply.
            v.FixedPosition = false;
            v.PositionCode = static_cast<int>(position);
            v.PositionName = AdMobPositionName(position);
        });
    }

    void SetPosition(int x, int y) override {
        network.Report("setPosition", format, unit, {{"x", x}, {"y", y}});
        network.overlay.UpdateBanner(overlayId, [&](AdOverlay::BannerView& v) {
            v.FixedPosition = true;
            v.X = x;
            v.Y = y;
        });
    }

private:
    // Takes the mutex itself, so it must not be called with the lock held.
    bool Current(std::uint64_t generation) {
        std::lock_guard lock(mutex);
        return !destroyed && generation == loadGeneration;
    }

    // Network thread.
    // The network keeps no view alive: one that its owner dropped stops filling and refreshing.
    void ScheduleFill(std::uint64_t generation, double at) {
        std::weak_ptr<BannerView> weak = weak_from_this();
        network.thread.At(at, [weak, generation] {
            if (auto self = weak.lock()) self->Answer(generation);
        });
    }

    void Answer(std::uint64_t generation) {
        // Drops the answer of a load that was replaced or whose view was destroyed while it was
        // pending.
        if (!Current(generation)) return;
        const AdMobFormatProfile& p = network.profile.For(format);
        if (network.Fills(format, unit)) {
            bool payNow;
            {
                std::lock_guard lock(mutex);
                filled = true;
                // Paying for the new fill is claimed under the same lock that Show takes, so the
                // two cannot both pay for it. A visible view is paid here; a hidden one resets the
                // flag to false and leaves the payment to Show.
                payNow = shown;
                impressionPaid = payNow;
                UpdateOverlayLocked();
            }
            network.Report("callback", format, unit, nlohmann::json::object(), "loaded");
            // Handlers run without the lock, so they may call back into the view, for instance to
            // hide or reload it.
            if (OnBannerAdLoaded) OnBannerAdLoaded();
            // Checked again because the loaded handler may have destroyed the view or started
            // another load.
            if (payNow && Current(generation)) Pay();
        } else {
            // A failed refresh does not clear `filled`, so an ad from an earlier fill stays
            // visible.
            const AdMobError error{p.ErrorCode, p.ErrorMessage, "{\"responseId\":null,\"adapters\":[]}"};
            network.Report("callback", format, unit, ErrorFields(error), "loadFailed");
            if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(error);
        }
        // The view asks for a new ad every refresh period, filled or not, until it is destroyed
        // or loaded anew.
        if (p.RefreshSeconds > 0 && Current(generation)) ScheduleFill(generation, network.Now() + p.RefreshSeconds);
    }

    // Expects the caller to have set impressionPaid under the lock already; it does not check the
    // flag itself.
    void Pay() {
        const AdValue value = network.Revenue(format);
        network.Report("callback", format, unit, RevenueFields(value), "paid");
        if (OnAdPaid) OnAdPaid(value);
    }

    // The caller holds `mutex`, which is not recursive, so it is not taken here. All three
    // conditions count: a view hidden before its first fill stays hidden after it.
    void UpdateOverlayLocked() {
        const bool visible = shown && filled && !destroyed;
        network.overlay.UpdateBanner(overlayId, [visible](AdOverlay::BannerView& v) { v.Visible = visible; });
    }

    SandboxAdMob& network;
    const AdMobFormat format;
    const std::string unit;
    std::uint64_t overlayId = 0;
    std::mutex mutex;  // the main thread shows and hides while the network's thread fills
    // Raised by each accepted load and by Destroy; pending tasks carry the value they started with
    // and compare it.
    std::uint64_t loadGeneration = 0;
    bool shown = true;  // a new view shows itself once filled, as the network's do
    bool filled = false;
    // Whether the impression of the current fill has been claimed; reset by a fill that arrives
    // while hidden.
    bool impressionPaid = false;
    bool destroyed = false;
};

// ------------------------------------------------------------------ network

SandboxAdMob::SandboxAdMob(SandboxTimeline& t, EventStore& store, AdOverlay& o, AdMobProfile p)
    : timeline(t), overlay(o), profile(std::move(p)), random(profile.Seed), worker(NETWORK, store), thread(t, NETWORK) {
    // Bound last, when the members are built, because another thread can reach the client as soon
    // as the pointer is stored.
    Services::Bind(static_cast<AdMobClient*>(this));
}

SandboxAdMob::~SandboxAdMob() {
    // The cast selects the slot: Unbind deduces its type from the pointer, and the registry has a
    // slot for AdMobClient, not for this class.
    Services::Unbind(static_cast<AdMobClient*>(this));
    // A panel of ours must not outlive the thread that would close it.
    if (auto panel = overlay.FullScreen(); panel && panel->Network == NETWORK) overlay.CloseFullScreen(panel->Id);
}

// Merges the fields into the top level of the record, after the common keys, so a field with the
// same name as one of those would replace it. An error yields network, op, event, format, unit,
// code and message side by side; without an event that key is left out.
void SandboxAdMob::Report(const char* op, AdMobFormat format, const std::string& unit, nlohmann::json fields, const char* event) {
    nlohmann::json record = {{"network", NETWORK}, {"op", op}};
    if (event) record["event"] = event;
    record["format"] = AdMobFormatName(format);
    record["unit"] = unit;
    for (auto& [key, value] : fields.items()) record[key] = value;
    Write(op, event, std::move(record));
}

void SandboxAdMob::Write(const char* op, const char* event, nlohmann::json record) {
    // The trace is written first because the next line moves the record away.
    if (auto* trace = host::Trace::Recording()) trace->Emit("ads", record);
    // The event's name becomes the row's name; a plain call gets an empty one.
    worker.Store(op, event ? event : "", std::move(record));
}

void SandboxAdMob::Initialize(std::function<void(const AdMobInitializationStatus&)> onComplete) {
    // Written directly, not through Report, because the call has no format or unit.
    Write("initialize", nullptr, {{"network", NETWORK}, {"op", "initialize"}});
    thread.After(profile.InitLatency, [this, onComplete = std::move(onComplete)] {
        // Adapters that are not ready change only the status; the completion callback still runs.
        const AdMobInitializationStatus status{profile.InitReady, profile.InitReady ? "Ready" : "Adapters not ready"};
        Write("callback", "initialized", {{"network", NETWORK}, {"op", "callback"}, {"event", "initialized"}, {"ready", status.Ready}});
        if (onComplete) onComplete(status);
    });
}

void SandboxAdMob::SetRaiseAdEventsOnMainThread(bool value) {
    Write("setRaiseAdEventsOnMainThread", nullptr, {{"network", NETWORK}, {"op", "setRaiseAdEventsOnMainThread"}, {"value", value}});
}

void SandboxAdMob::SetRequestConfiguration(const AdMobRequestConfiguration& configuration) {
    Write("setTestDevices", nullptr, {{"network", NETWORK}, {"op", "setTestDevices"}, {"devices", configuration.TestDeviceIds}});
}

void SandboxAdMob::Load(AdMobFormat format, const std::string& unit, const AdMobRequest&, AdMobLoadCallback callback) {
    Report("load", format, unit);
    if (format == AdMobFormat::Banner || format == AdMobFormat::SqaureBanner) {
        // Banners load through their views; a misdirected request is answered as the network does.
        thread.After(SandboxThread::SOON, [this, format, unit, callback = std::move(callback)] {
            const AdMobError error{0, "Internal error: banners load through a banner view.", ""};
            Report("callback", format, unit, ErrorFields(error), "loadFailed");
            if (callback) callback(nullptr, error);
        });
        return;
    }
    const double calledAt = Now();
    thread.After(SandboxThread::SOON, [this, format, unit, calledAt, callback = std::move(callback)] {
        // The fill is decided before the latency is drawn, and both on the network's thread. This
        // order fixes which random number serves which purpose, so swapping the two changes the
        // outcome for a given seed.
        const bool fills = Fills(format, unit);
        thread.At(calledAt + LoadLatency(format), [this, format, unit, fills, callback] {
            if (fills) {
                // The ad exists only from the moment of the answer, and the callback receives its
                // ownership; if nobody keeps the pointer, the ad is gone when this task ends.
                auto ad = std::make_shared<FullScreenAd>(*this, format, unit);
                Report("callback", format, unit, nlohmann::json::object(), "loaded");
                if (callback) callback(ad, std::nullopt);
            } else {
                const AdMobFormatProfile& p = profile.For(format);
                const AdMobError error{p.ErrorCode, p.ErrorMessage, "{\"responseId\":null,\"adapters\":[]}"};
                Report("callback", format, unit, ErrorFields(error), "loadFailed");
                // Exactly one of the two arguments is set: an ad without an error, or an error
                // without an ad.
                if (callback) callback(nullptr, error);
            }
        });
    });
}

std::shared_ptr<AdMobBannerView> SandboxAdMob::CreateBanner(const std::string& unit, AdMobSize size, AdMobPosition position) {
    // Must choose the format as the BannerView constructor does, or the creation record and the
    // view's later records would disagree.
    const AdMobFormat format = size.kind == AdMobSize::Kind::MediumRectangle ? AdMobFormat::SqaureBanner : AdMobFormat::Banner;
    Report("createBanner", format, unit,
           {{"width", size.Width}, {"height", size.Height}, {"position", AdMobPositionName(position)}, {"code", static_cast<int>(position)}});
    // Shared ownership is required: the view's tasks use weak_from_this, which gives an empty
    // pointer for an object not owned by a shared_ptr.
    return std::make_shared<BannerView>(*this, unit, size, position);
}

bool SandboxAdMob::Fills(AdMobFormat format, const std::string& unit) {
    // Sample units fill whatever the profile says, and without using up a random number.
    if (AdMobSampleUnits::IsSample(unit)) return true;
    // The draw lies from 0 up to but not including 1, so a Fill of 0 never fills and 1 always
    // does; with 0.8 a draw of 0.79 fills and 0.85 does not.
    return std::uniform_real_distribution<double>(0, 1)(random) < profile.For(format).Fill;
}

bool SandboxAdMob::ShowFails(AdMobFormat format) {
    const double rate = profile.For(format).ShowFailRate;
    // A rate of 0 skips the draw, so it does not advance the generator.
    return rate > 0 && std::uniform_real_distribution<double>(0, 1)(random) < rate;
}

double SandboxAdMob::LoadLatency(AdMobFormat format) {
    const AdMobFormatProfile& p = profile.For(format);
    // The distribution needs its lower bound not to exceed the upper one; equal or reversed bounds
    // give the minimum as a fixed delay, with no draw.
    if (p.LatencyMax <= p.LatencyMin) return p.LatencyMin;
    return std::uniform_real_distribution<double>(p.LatencyMin, p.LatencyMax)(random);
}

// Draws nothing: each impression of a format earns the profile's fixed amount.
AdValue SandboxAdMob::Revenue(AdMobFormat format) const {
    const AdMobFormatProfile& p = profile.For(format);
    return {p.RevenueMicros, p.Currency, p.Precision};
}

}  // namespace host::clients
