/*
 * Drives one banner unit of the mediation network: hook the callbacks, load, then show and hide.
 * HookCallBacks has to come before Load, or the load answer finds no listener, isloaded stays
 * false and Show does nothing. Load answers move to the main thread before they touch the
 * adapter's fields.
 */
#include "ads/MaxBannerAdapter.h"

#include "host/clients/Services.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

using host::clients::MaxBannerPosition;
using host::clients::MaxClient;
using host::clients::Services;

MaxBannerAdapter::MaxBannerAdapter(host::clients::MaxFormat f, MaxBannerPosition at, std::string defaultUnit)
    : ADID(std::move(defaultUnit)), format(f), createdAt(at) {}

void MaxBannerAdapter::Load() {
    if (SDKManager::MaxMediationIsInitialized) {
        Services::Max().CreateBanner(format, ADID, createdAt);
        SizeUnit();
    }
    // Returns at once unless the format's flag is up. A reload while the banner is shown takes it
    // down and clears the flag, so a later Show is not refused.
    Hide();
}

void MaxBannerAdapter::Show(int bannerPosition, bool usefixedposition, host::Vector2 fixedposition) {
    bool& showing = ShowingFlag();
    if (showing || !isloaded) return;
    showing = true;
    MaxClient& client = Services::Max();
    client.ShowBanner(format, ADID);
    const auto anchored = static_cast<MaxBannerPosition>(bannerPosition);
    if (usefixedposition) client.UpdateBannerPosition(format, ADID, fixedposition.x, fixedposition.y);
    else client.UpdateBannerPosition(format, ADID, anchored);
    Print::Log({Print::adcall, adName, "True", "Position", host::clients::MaxBannerPositionName(anchored)});
}

void MaxBannerAdapter::Hide() {
    bool& showing = ShowingFlag();
    if (!showing) return;
    showing = false;
    Services::Max().HideBanner(format, ADID);
}

void MaxBannerAdapter::HookCallBacks() {
    MaxClient& client = Services::Max();
    // Hooking again drops the old subscription first; otherwise a load answer or a paid impression
    // would be handled twice.
    if (subscription) client.Unsubscribe(subscription);
    host::clients::MaxListener l;
    using Life = MainThreadLife<MaxBannerAdapter>;
    // The listeners hold the lifeline, not the adapter: an answer in flight may outlive it.
    l.OnAdLoaded = [self = life.Share()](const std::string&, const host::clients::MaxAdInfo&) {
        Life::Post(self, [](MaxBannerAdapter& a) { a.OnLoaded(); });
    };
    l.OnAdLoadFailed = [self = life.Share()](const std::string&, const host::clients::MaxErrorInfo& error) {
        Life::Post(self, [error](MaxBannerAdapter& a) { a.OnFailed(error); });
    };
    l.OnAdRevenuePaid = [route = Revenue()](const std::string&, const host::clients::MaxAdInfo& adInfo) { route(adInfo); };
    subscription = client.Subscribe(format, std::move(l));
}

void MaxBannerAdapter::OnDestroy() {
    // The client is looked up with Find and checked, so teardown goes on when there is no client
    // left to unsubscribe from.
    if (subscription)
        if (MaxClient* client = Services::Find<MaxClient>()) client->Unsubscribe(subscription);
    subscription = 0;
}

void MaxBannerAdapter::OnLoaded() {
    isloaded = true;
    callbackreceived = true;
    Print::Log({Print::servercallback, adName, " loaded"});
}

void MaxBannerAdapter::OnFailed(const host::clients::MaxErrorInfo& error) {
    callbackreceived = true;
    // A failure after an earlier success clears isloaded too: the next Show is refused until a
    // load succeeds, while a banner already on screen stays there.
    isloaded = false;
    Print::Log({Print::servercallback, adName, LoadFailedText(), host::clients::MaxErrorCodeName(error.Code)});
}

}  // namespace KestrelvaneMediation
