/*
 * Takes a banner view from creation to destruction on behalf of an adapter. BannerLoad creates a
 * hidden view and binds its events, whose answers come back through the adapter to BannerOnLoaded
 * or BannerOnLoadFailed. BannerShow and BannerHide change the view and the caller's showing flag
 * together, and BannerDestroy drops both. The templates use members of T by name, such as
 * callbackreceived and HideOnLoaded, so renaming one in an adapter breaks the build here.
 */
#pragma once
// The steps the two AdMob banner adapters (simple and square) share; each passes its own view,
// showing flag, counter and texts. Main thread, except where a step hands a network callback over.

#include <memory>
#include <optional>
#include <string>

#include "ads/AdmobAdapterSupport.h"
#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/math/Math.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

struct AdmobBannerTexts {
    host::clients::AdMobPosition loadPosition;
    const char* showError;
    const char* hideError;
    bool flagBeforeLog;  // the loaded answer sets callbackreceived before its log line
    // A plain function pointer, which the paid callback copies so that it needs neither the
    // adapter nor this struct.
    void (*revenue)(const AnalyticsManager::PaidAdValue&, const std::string&);
};

using AdmobBannerSlot = std::shared_ptr<host::clients::AdMobBannerView>;

template <class T>
void BannerLoad(T& a, AdmobBannerSlot& view, host::clients::AdMobRequest& request, host::clients::AdMobSize size,
                const AdmobBannerTexts& t, typename MainThreadLifeline<T>::Handle handle) {
    if (!SDKManager::AdmobIsInitialized) return;
    // Releases the old view and its showing flag before the slot is overwritten.
    a.Destroy();
    view = host::clients::Services::AdMob().CreateBanner(a.ADID, size, t.loadPosition);
    // The events are bound before LoadAd, so that an early answer is not missed.
    view->OnBannerAdLoaded = [handle] { handle.Enqueue([](T& self) { self.OnBannerLoaded(); }); };
    view->OnBannerAdLoadFailed = [handle](const host::clients::AdMobError& e) {
        handle.Enqueue([e](T& self) { self.OnBannerLoadFailed(e); });
    };
    view->OnAdPaid = [revenue = t.revenue, unit = a.ADID](const host::clients::AdValue& value) { revenue(value, unit); };
    request = {};
    view->LoadAd(request);
    // Keeps the new banner off the screen until BannerShow is called.
    view->Hide();
}

template <class T> void BannerOnLoaded(T& a, const AdmobBannerTexts& t) {
    if (t.flagBeforeLog) a.callbackreceived = true;
    Print::Log({Print::servercallback, a.adName, " Loaded event received"});
    a.callbackreceived = true;
    // In the simple adapter this ends in BannerHide with whateverShowing set, which also clears
    // the showing flag, so the next BannerShow is not turned away.
    a.HideOnLoaded();
}

template <class T> void BannerOnLoadFailed(T& a, int& retryAttempt, const host::clients::AdMobError& e) {
    // A failure is an answer too, so a loading sequence waiting for this flag can go on.
    a.callbackreceived = true;
    ++retryAttempt;
    a.Invoke(&T::Load, AdmobRetryDelay(retryAttempt));
    Print::Log({Print::servercallback, a.adName, " Failed To Load", e.Message, "Response", e.ResponseInfo, "Code", std::to_string(e.Code)});
}

// `thirdText` is the show log's third element.
template <class T>
void BannerShow(T& a, AdmobBannerSlot& view, bool& showing, int& rememberedPosition, const AdmobBannerTexts& t, int adPosition,
                bool usefixedposition, host::Vector2 fixedposition, const std::string& thirdText) {
    if (!view) return;
    // A second show changes nothing, not even the position; the banner has to be hidden first to
    // be moved.
    if (showing) {
        Print::Log({Print::adcall, a.adName, " is not ready"});
        return;
    }
    try {
        rememberedPosition = adPosition;
        showing = true;
        // Worked out even for a fixed position, because the log line below names it.
        const host::clients::AdMobPosition anchored = host::clients::AdMobPositionFromCode(adPosition);
        // The casts drop the fraction: (10.9, 50.2) becomes 10, 50.
        if (usefixedposition) view->SetPosition(static_cast<int>(fixedposition.x), static_cast<int>(fixedposition.y));
        else view->SetPosition(anchored);
        view->Show();
        Print::Log({Print::adcall, a.adName, thirdText, "Position", host::clients::AdMobPositionName(anchored)});
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string(t.showError) + e.what());
    }
}

inline void BannerHide(AdmobBannerSlot& view, bool& showing, const AdmobBannerTexts& t, bool whateverShowing) {
    if (!view || (!showing && !whateverShowing)) return;
    try {
        // Cleared before the call, so it is false even when Hide throws.
        showing = false;
        view->Hide();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string(t.hideError) + e.what());
    }
}

inline void BannerDestroy(AdmobBannerSlot& view, bool& showing) {
    if (!view) return;
    showing = false;
    view->Destroy();
    view.reset();
}

}  // namespace KestrelvaneMediation
