/*
 * Plays a mediation network in memory, answering loads, shows and banner refreshes after delays
 * with outcomes drawn from the profile. A call is recorded, changes its unit under the mutex and
 * posts the answer to the thread. The posted step updates the unit under the lock, lets go, then
 * records the callback and raises the listeners, which may therefore call straight back in. Loads,
 * displays and closes carry their unit's generation and give up if it has moved on. Full-screen
 * units pass through Loading, Ready and Showing to Empty; banners rely on created, visible and
 * loaded.
 */
#include "host/clients/max/SandboxMax.h"

#include <algorithm>

#include "host/clients/MaskSecret.h"
#include "host/clients/Services.h"

namespace host::clients {

namespace {
nlohmann::json UnitFields(MaxFormat format, const std::string& unit) {
    return {{"format", MaxFormatName(format)}, {"unit", unit}};
}
}  // namespace

// The random source takes its seed from the member, as the parameter has been moved from, so
// profile has to be declared before random in the class.
SandboxMax::SandboxMax(SandboxTimeline& t, EventStore& store, AdOverlay& o, MaxProfile p)
    : profile(std::move(p)), timeline(t), overlay(o), worker(CLIENT, store, "ads"), random(profile.Seed), thread(t, "max") {
    Services::Bind(static_cast<MaxClient*>(this));
}

SandboxMax::~SandboxMax() { Services::Unbind(static_cast<MaxClient*>(this)); }

void SandboxMax::Record(const char* op, nlohmann::json fields, std::string event) {
    // The closure owns the fields and gives them away when it runs, so it can produce them only
    // once.
    worker.Record(op, std::move(event), [fields = std::move(fields)]() mutable {
        fields["network"] = CLIENT;
        return std::move(fields);
    });
}

void SandboxMax::Answer(const char* event, MaxFormat format, const std::string& unit, nlohmann::json more) {
    nlohmann::json fields = UnitFields(format, unit);
    fields["event"] = event;
    // Copied in last, so a member of the same name in more replaces the one set above.
    for (auto& [k, v] : more.items()) fields[k] = std::move(v);
    Record("callback", std::move(fields), event);
}

// Takes the current list under the lock and walks it after letting go. Subscribe and Unsubscribe
// swap in a new list instead of changing this one, so a listener may call either while it is being
// raised; the change counts from the next Raise.
template <class F> void SandboxMax::Raise(MaxFormat format, F&& raise) {
    std::shared_ptr<const Subscriptions> now;
    {
        std::lock_guard lock(listenersMutex);
        now = listeners;
    }
    for (const Subscription& s : *now)
        if (s.format == format) raise(s.listener);
}

// ---------------------------------------------------------------- start-up

void SandboxMax::SetSdkInitializedCallback(InitializedCallback callback) {
    // Setting a callback raises nothing by itself, even when the network has already started: it
    // waits for the next initialised answer.
    Record("setInitializedCallback", nlohmann::json::object());
    std::lock_guard lock(mutex);
    initialized = std::move(callback);
}

void SandboxMax::SetSdkKey(const std::string& key) {
    // The key is the application's secret: only its first characters are ever written.
    Record("setSdkKey", {{"key", MaskSecret(key)}});
}

void SandboxMax::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    Record("setTestDevices", {{"ids", ids}});
}

void SandboxMax::SetInvokeEventsOnMainThread(bool onMainThread) {
    // Recorded only: whatever is asked for here, the callbacks still come on the network's thread.
    Record("setInvokeEventsOnMainThread", {{"onMainThread", onMainThread}});
}

// Gives one answer for all calls made while it is pending. With a latency of 0.5, a call at 0 s is
// answered at 0.5 s, a second call at 0.2 s is only recorded, and one at 1 s is answered with no
// delay.
void SandboxMax::InitializeSdk() {
    Record("initialize", nlohmann::json::object());
    double latency;
    {
        std::lock_guard lock(mutex);
        if (initializing) return;  // its answer is on the way
        initializing = true;
        // The network starts once; asked again, it answers again at once.
        latency = isInitialized ? 0 : profile.InitLatency;
    }
    thread.After(latency, [this] {
        InitializedCallback callback;
        {
            std::lock_guard lock(mutex);
            isInitialized = true;
            initializing = false;
            // Read when the answer is due, so a callback set after InitializeSdk but before the
            // answer is still called.
            callback = initialized;
        }
        Record("callback", {{"event", "initialized"}}, "initialized");
        if (callback) callback(MaxSdkConfiguration{true, "US"});
    });
}

bool SandboxMax::IsInitialized() const {
    std::lock_guard lock(mutex);
    return isInitialized;
}

void SandboxMax::ShowMediationDebugger() { Record("showDebugger", nlohmann::json::object()); }

// This switch and the two privacy switches below leave a record and change nothing in how ads
// load, show or pay.
void SandboxMax::SetVerboseLogging(bool enabled) { Record("setVerboseLogging", {{"enabled", enabled}}); }
void SandboxMax::SetHasUserConsent(bool consent) { Record("setHasUserConsent", {{"consent", consent}}); }
void SandboxMax::SetDoNotSell(bool doNotSell) { Record("setDoNotSell", {{"doNotSell", doNotSell}}); }

MaxProfile SandboxMax::Profile() const {
    std::lock_guard lock(mutex);
    return profile;
}

// A load already scheduled keeps the outcome and latency it drew, but takes its revenue or error
// from the new profile when it finishes. An ad already held keeps its old revenue.
void SandboxMax::SetFormatProfile(MaxFormat format, const MaxFormatProfile& formatProfile) {
    std::lock_guard lock(mutex);
    profile[format] = formatProfile;
}

// ---------------------------------------------------------------- callbacks

int SandboxMax::Subscribe(MaxFormat format, MaxListener listener) {
    std::lock_guard lock(listenersMutex);
    auto next = std::make_shared<Subscriptions>(*listeners);
    // Ids only count up and are not handed out again, so a late Unsubscribe cannot remove someone
    // else's listener; an unknown id removes nothing.
    const int id = nextSubscription++;
    next->push_back({id, format, std::move(listener)});
    listeners = std::move(next);
    return id;
}

void SandboxMax::Unsubscribe(int subscription) {
    std::lock_guard lock(listenersMutex);
    auto next = std::make_shared<Subscriptions>(*listeners);
    std::erase_if(*next, [&](const Subscription& s) { return s.id == subscription; });
    listeners = std::move(next);
}

// ---------------------------------------------------------------- loads

SandboxMax::Draw SandboxMax::DrawLoad(MaxFormat format) {
    const MaxFormatProfile& f = profile[format];
    // The caller holds the mutex, which guards both the profile and the random source. Both
    // numbers are drawn even when the load will not fill, so each load moves the sequence on by
    // two and the same calls in the same order repeat a run.
    const bool fills = random.Unit() < f.Fill;
    // A draw of 0.5 between 0.3 and 1.2 gives 0.3 + 0.9 * 0.5 = 0.75 seconds.
    const double latency = f.LatencyMin + (f.LatencyMax - f.LatencyMin) * random.Unit();
    return {fills, latency};
}

MaxAdInfo SandboxMax::NewAd(MaxFormat format, const std::string& unit) const {
    const MaxFormatProfile& f = profile[format];
    return {unit, MaxFormatLabel(format), f.NetworkName, f.Revenue, {}};
}

void SandboxMax::StartLoadLocked(Unit& u, const std::string& unit) {
    const Draw draw = DrawLoad(u.format);
    // The caller holds the mutex. The new number makes any load or refresh still pending for this
    // unit stale, so creating a banner again does not leave two refresh chains running.
    const std::uint64_t generation = ++u.generation;
    if (!IsFullscreen(u.format) || u.state != UnitState::Showing) u.state = UnitState::Loading;
    thread.After(draw.latency, [this, unit, generation, draw] { FinishLoad(unit, generation, draw.fills, draw.latency); });
}

void SandboxMax::LoadAd(MaxFormat format, const std::string& unit) {
    Record("load", UnitFields(format, unit));
    std::lock_guard lock(mutex);
    Unit& u = units[unit];
    u.format = format;
    // One ad per unit: a load while one is loading or on screen changes nothing; a ready unit
    // answers again with the ad it holds.
    if (u.state == UnitState::Loading || u.state == UnitState::Showing) return;
    if (u.state == UnitState::Ready) {
        // The generation is not raised here, because the unit's ad has not changed; FinishLoad
        // then reports the held ad instead of making a new one.
        const std::uint64_t generation = u.generation;
        thread.After(0, [this, unit, generation] { FinishLoad(unit, generation, true, 0); });
        return;
    }
    if (!isInitialized) {
        // Before start-up a load is bound to fail, after the format's shortest latency and without
        // a random draw. The unit counts as loading until then, so further loads in that time
        // change nothing.
        const std::uint64_t generation = ++u.generation;
        u.state = UnitState::Loading;
        thread.After(profile[format].LatencyMin, [this, unit, generation] {
            MaxFormat f;
            {
                std::lock_guard lock(mutex);
                Unit& v = units[unit];
                if (v.generation != generation) return;
                // Emptied before the listeners hear of it, so that a retry from OnAdLoadFailed is
                // not turned away as already loading.
                v.state = UnitState::Empty;
                f = v.format;
            }
            const MaxErrorInfo error{MaxErrorCode::Unspecified, "The SDK is not initialized"};
            Answer("loadFailed", f, unit, {{"code", error.Code}, {"message", error.Message}});
            Raise(f, [&](const MaxListener& l) { if (l.OnAdLoadFailed) l.OnAdLoadFailed(unit, error); });
        });
        return;
    }
    StartLoadLocked(u, unit);
}

// Ends a load for both kinds of unit: it settles the state under the lock, plans a banner's next
// refresh, and then reports from local copies once the lock is released.
void SandboxMax::FinishLoad(const std::string& unit, std::uint64_t generation, bool fills, double latency) {
    MaxFormat format;
    MaxAdInfo ad;
    MaxErrorInfo error;
    bool impression = false;
    {
        std::lock_guard lock(mutex);
        Unit& u = units[unit];
        if (u.generation != generation) return;  // destroyed or superseded meanwhile
        format = u.format;
        const bool banner = !IsFullscreen(format);
        if (fills) {
            // A ready unit that was asked to load again keeps its ad; otherwise a new one is made
            // with the profile's present revenue and network name.
            if (u.state != UnitState::Ready) u.ad = NewAd(format, unit);
            ad = u.ad;
            if (banner) {
                u.loaded = true;
                // Only a banner on screen earns an impression as it loads. A hidden one earns it
                // later, in ShowBanner.
                impression = u.visible;
            } else {
                u.state = UnitState::Ready;
            }
        } else {
            error = {profile[format].ErrorCode, profile[format].ErrorMessage};
            if (banner) u.loaded = false;
            else u.state = UnitState::Empty;
        }
        // Banners refresh on their own: the next ad comes after the refresh period.
        if (banner && u.created && profile[format].RefreshSeconds > 0) {
            // The outcome of the next ad is drawn now and travels with the posted step. With a
            // refresh of 15 s and a drawn latency of 0.75 s it arrives after 15.75 s, yet reports
            // 0.75 as its latency. A failed load gets here too, so one miss does not end the
            // refreshes, and hidden banners go on refreshing.
            const Draw next = DrawLoad(format);
            const std::uint64_t g = ++u.generation;
            thread.After(profile[format].RefreshSeconds + next.latency,
                         [this, unit, g, next] { FinishLoad(unit, g, next.fills, next.latency); });
        }
    }
    if (fills) {
        Answer("loaded", format, unit, {{"latency", latency}, {"networkName", ad.NetworkName}});
        Raise(format, [&](const MaxListener& l) { if (l.OnAdLoaded) l.OnAdLoaded(unit, ad); });
        if (impression) {
            // The listeners above ran without the lock, so it is taken again for the unit.
            std::lock_guard lock(mutex);
            BannerImpressionLocked(units[unit], unit);
        }
    } else {
        Answer("loadFailed", format, unit, {{"latency", latency}, {"code", error.Code}, {"message", error.Message}});
        Raise(format, [&](const MaxListener& l) { if (l.OnAdLoadFailed) l.OnAdLoadFailed(unit, error); });
    }
}

bool SandboxMax::IsAdReady(MaxFormat format, const std::string& unit) const {
    std::lock_guard lock(mutex);
    // Looked up with find, so that asking about an unknown unit does not create it. A unit loaded
    // under another format is not ready for this one.
    auto it = units.find(unit);
    return it != units.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

// ---------------------------------------------------------------- full-screen shows

void SandboxMax::ShowAd(MaxFormat format, const std::string& unit, const std::string& placement) {
    Record("show", {{"format", MaxFormatName(format)}, {"unit", unit}, {"placement", placement}});
    std::lock_guard lock(mutex);
    Unit& u = units[unit];
    u.format = format;
    int refusal = 0;
    if (u.state != UnitState::Ready) refusal = MaxErrorCode::FullscreenAdNotReady;
    // This loop also meets the unit itself and overrides the code above: showing a unit that is
    // already on screen gives FullscreenAdAlreadyShowing (-23), not FullscreenAdNotReady (-24).
    for (auto& [name, other] : units)
        if (other.state == UnitState::Showing && IsFullscreen(other.format)) refusal = MaxErrorCode::FullscreenAdAlreadyShowing;
    // A refused show stops before the draw and leaves the random sequence where it was.
    const bool fails = refusal != 0 || random.Unit() < profile[format].ShowFailure;
    const std::uint64_t generation = u.generation;
    MaxAdInfo ad = u.ad;
    ad.Placement = placement;
    // A refusal leaves the unit as it is, so a load under way still finishes and can be shown
    // later.
    if (refusal == 0) {
        u.ad.Placement = placement;
        // A failed display uses the ad up, as the network does.
        u.state = fails ? UnitState::Empty : UnitState::Showing;
        if (fails) ++u.generation;
    }
    if (fails) {
        const MaxErrorInfo error{refusal ? refusal : MaxErrorCode::AdDisplayFailed,
                                 refusal ? MaxErrorCodeName(refusal) : "The ad failed to display"};
        thread.After(profile.DisplayLatency, [this, format, unit, error, ad] {
            Answer("showFailed", format, unit, {{"placement", ad.Placement}, {"code", error.Code}, {"message", error.Message}});
            Raise(format, [&](const MaxListener& l) { if (l.OnAdDisplayFailed) l.OnAdDisplayFailed(unit, error, ad); });
        });
        return;
    }
    thread.After(profile.DisplayLatency, [this, unit, generation] { Displayed(unit, generation); });
}

// Opens the panel for a show that ShowAd accepted, then reports the display and the payment, in
// that order. The reward and the close follow later through the two callbacks handed to
// ShowFullScreen.
void SandboxMax::Displayed(const std::string& unit, std::uint64_t generation) {
    MaxFormat format;
    MaxAdInfo ad;
    {
        std::lock_guard lock(mutex);
        Unit& u = units[unit];
        if (u.generation != generation || u.state != UnitState::Showing) return;
        format = u.format;
        ad = u.ad;
    }
    MaxFormatProfile f;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock, as SetFormatProfile may replace the entry at any time.
        f = profile[format];
    }
    const bool rewarding = format == MaxFormat::Rewarded || format == MaxFormat::RewardedInterstitial;
    AdOverlay::FullScreenPanel panel;
    panel.Network = CLIENT;
    panel.Format = MaxFormatName(format);
    panel.Unit = unit;
    panel.Placement = ad.Placement;
    panel.Rewarded = rewarding;
    panel.OpenedAt = timeline.Now();
    FullScreenShow show;
    show.RewardSeconds = f.RewardSeconds;
    // A rewarded ad stays up at least until its reward: with ShowSeconds 3 and RewardSeconds 4 it
    // closes after 4 seconds, while an interstitial with the same numbers closes after 3.
    show.StayUpSeconds = std::max(f.ShowSeconds, rewarding ? f.RewardSeconds : 0.0);
    show.OnReward = [this, format, unit, ad] { Reward(format, unit, ad); };
    show.OnClosed = [this, unit, generation] { Closed(unit, generation); };
    // ShowAd sees only this network's units, so an ad of another network comes to light here,
    // where 0 means that no panel was opened.
    if (ShowFullScreen(overlay, thread, std::move(panel), std::move(show)) == 0) {
        // Another network's ad is on screen: this one cannot open.
        {
            std::lock_guard lock(mutex);
            Unit& u = units[unit];
            // The ad is used up although it was never displayed, and the unit needs a new load.
            u.state = UnitState::Empty;
            ++u.generation;
        }
        const MaxErrorInfo error{MaxErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is showing"};
        Answer("showFailed", format, unit, {{"placement", ad.Placement}, {"code", error.Code}, {"message", error.Message}});
        Raise(format, [&](const MaxListener& l) { if (l.OnAdDisplayFailed) l.OnAdDisplayFailed(unit, error, ad); });
        return;
    }
    Answer("shown", format, unit, {{"placement", ad.Placement}});
    Raise(format, [&](const MaxListener& l) { if (l.OnAdDisplayed) l.OnAdDisplayed(unit, ad); });
    // The impression is paid as it is displayed.
    Answer("paid", format, unit, {{"placement", ad.Placement}, {"revenue", ad.Revenue}, {"networkName", ad.NetworkName}});
    Raise(format, [&](const MaxListener& l) { if (l.OnAdRevenuePaid) l.OnAdRevenuePaid(unit, ad); });
}

// Reads no unit state and needs no lock: format, unit and ad are the copies that Displayed made
// when the panel opened.
void SandboxMax::Reward(MaxFormat format, const std::string& unit, const MaxAdInfo& ad) {
    const MaxReward reward{"reward", 1};
    Answer("reward", format, unit, {{"placement", ad.Placement}, {"label", reward.Label}, {"amount", reward.Amount}});
    Raise(format, [&](const MaxListener& l) { if (l.OnAdReceivedReward) l.OnAdReceivedReward(unit, reward, ad); });
}

void SandboxMax::Closed(const std::string& unit, std::uint64_t generation) {
    MaxFormat format;
    MaxAdInfo ad;
    {
        std::lock_guard lock(mutex);
        Unit& u = units[unit];
        if (u.generation != generation || u.state != UnitState::Showing) return;
        // Done before OnAdHidden is raised: listeners may load the next ad from there, and LoadAd
        // ignores a unit that is still Showing.
        u.state = UnitState::Empty;
        ++u.generation;
        format = u.format;
        ad = u.ad;
    }
    Answer("closed", format, unit, {{"placement", ad.Placement}});
    Raise(format, [&](const MaxListener& l) { if (l.OnAdHidden) l.OnAdHidden(unit, ad); });
}

// ---------------------------------------------------------------- banners and MRECs

void SandboxMax::ChangeView(const Unit& u, const std::function<void(AdOverlay::BannerView&)>& change) {
    // A view of 0 means the unit has no banner, and the change is dropped. Callers hold the mutex,
    // so the view cannot be removed between the check and the update.
    if (u.view) overlay.UpdateBanner(u.view, change);
}

void SandboxMax::CreateBanner(MaxFormat format, const std::string& unit, MaxBannerPosition position) {
    Record("createBanner", {{"format", MaxFormatName(format)}, {"unit", unit}, {"position", MaxBannerPositionName(position)}});
    std::lock_guard lock(mutex);
    Unit& u = units[unit];
    u.format = format;
    u.created = true;
    u.visible = false;
    // A unit has one view at most: creating it again takes the old one off the overlay, and the
    // new banner stays hidden until ShowBanner.
    if (u.view) overlay.RemoveBanner(u.view);
    AdOverlay::BannerView view;
    view.Network = CLIENT;
    view.Format = MaxFormatName(format);
    view.Unit = unit;
    view.PositionCode = static_cast<int>(position);
    view.PositionName = MaxBannerPositionName(position);
    const bool mrec = format == MaxFormat::Mrec;
    view.Width = mrec ? 300 : -1;  // a banner spans the width until it is given one
    view.Height = mrec ? 250 : 50;
    u.view = overlay.AddBanner(std::move(view));
    // A created banner loads at once; the network queues it while it starts.
    StartLoadLocked(u, unit);
}

void SandboxMax::SetBannerWidth(const std::string& unit, float width) {
    Record("setBannerWidth", {{"unit", unit}, {"width", width}});
    std::lock_guard lock(mutex);
    // The fraction is cut off, not rounded: 320.9 becomes 320.
    ChangeView(units[unit], [width](AdOverlay::BannerView& v) { v.Width = static_cast<int>(width); });
}

void SandboxMax::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    Record("setExtraParameter", {{"unit", unit}, {"key", key}, {"value", value}});
}

// The caller holds the mutex, so the listeners cannot be raised from here: one that called back in
// would wait for that same lock. The posted step works on copies of the ad and the format, and a
// refresh or destroy in between does not alter what is paid.
void SandboxMax::BannerImpressionLocked(Unit& u, const std::string& unit) {
    const MaxAdInfo ad = u.ad;
    const MaxFormat format = u.format;
    // Raised from the network's thread, like every other answer.
    thread.After(0, [this, format, unit, ad] {
        Answer("shown", format, unit);
        Answer("paid", format, unit, {{"revenue", ad.Revenue}, {"networkName", ad.NetworkName}});
        Raise(format, [&](const MaxListener& l) { if (l.OnAdRevenuePaid) l.OnAdRevenuePaid(unit, ad); });
    });
}

void SandboxMax::ShowBanner(MaxFormat format, const std::string& unit) {
    Record("show", UnitFields(format, unit));
    std::lock_guard lock(mutex);
    Unit& u = units[unit];
    // A repeated show is recorded but earns nothing. Hiding and showing again does earn: a loaded
    // banner worth 0.0004 that is shown, hidden and shown pays 0.0008 in all.
    if (!u.created || u.visible) return;
    u.visible = true;
    ChangeView(u, [](AdOverlay::BannerView& v) { v.Visible = true; });
    // If nothing has loaded yet, FinishLoad reports the impression when the ad arrives and finds
    // the banner visible.
    if (u.loaded) BannerImpressionLocked(u, unit);
}

void SandboxMax::HideBanner(MaxFormat format, const std::string& unit) {
    Record("hide", UnitFields(format, unit));
    std::lock_guard lock(mutex);
    Unit& u = units[unit];
    // The ad and the refresh chain stay, so a later ShowBanner can have an impression at once.
    // Refreshes in the meantime are reported as loaded but pay nothing.
    u.visible = false;
    ChangeView(u, [](AdOverlay::BannerView& v) { v.Visible = false; });
}

void SandboxMax::UpdateBannerPosition(MaxFormat format, const std::string& unit, MaxBannerPosition position) {
    nlohmann::json fields = UnitFields(format, unit);
    fields["position"] = MaxBannerPositionName(position);
    Record("setPosition", std::move(fields));
    std::lock_guard lock(mutex);
    ChangeView(units[unit], [position](AdOverlay::BannerView& v) {
        // Goes back to the anchor after a placement by coordinates; X and Y keep their old values.
        v.FixedPosition = false;
        v.PositionCode = static_cast<int>(position);
        v.PositionName = MaxBannerPositionName(position);
    });
}

void SandboxMax::UpdateBannerPosition(MaxFormat format, const std::string& unit, float x, float y) {
    nlohmann::json fields = UnitFields(format, unit);
    fields["x"] = x;
    fields["y"] = y;
    Record("setPosition", std::move(fields));
    std::lock_guard lock(mutex);
    ChangeView(units[unit], [x, y](AdOverlay::BannerView& v) {
        // From here the coordinates count, until the other overload sets an anchor again. They are
        // cut to whole numbers, 12.7 to 12.
        v.FixedPosition = true;
        v.X = static_cast<int>(x);
        v.Y = static_cast<int>(y);
    });
}

void SandboxMax::DestroyBanner(MaxFormat format, const std::string& unit) {
    Record("destroy", UnitFields(format, unit));
    std::lock_guard lock(mutex);
    Unit& u = units[unit];
    if (u.view) overlay.RemoveBanner(u.view);
    const std::uint64_t generation = u.generation + 1;  // no more refreshes
    // The entry is reset, not erased, and its generation is carried over. If counting began
    // afresh, a banner created later could reach the number that an old refresh still carries, and
    // that refresh would be taken for its own.
    u = Unit{};
    u.format = format;
    u.generation = generation;
}

std::optional<AdOverlay::BannerView> SandboxMax::Banner(const std::string& unit) const {
    // Stays 0 for a unit that is unknown, was never created as a banner or has been destroyed.
    // Only the number is read under the lock; the overlay is asked after its release.
    std::uint64_t view = 0;
    {
        std::lock_guard lock(mutex);
        auto it = units.find(unit);
        if (it != units.end()) view = it->second.view;
    }
    if (!view) return std::nullopt;
    return overlay.Banner(view);
}

}  // namespace host::clients
