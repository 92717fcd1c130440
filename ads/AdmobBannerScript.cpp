/*
 * Runs the shared banner steps with the simple banner's own view, counter, position and texts.
 * Load chooses the size and BannerLoad creates the view; the network's answers return through
 * OnBannerLoaded or OnBannerLoadFailed. The showing flag is static, so all instances share it.
 */
#include "ads/AdmobBannerScript.h"

#include "ads/AdmobBannerFlow.h"
#include "host/ui/Screen.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(AdmobBannerScript);
// A static outlives the components; left true, it would make BannerShow refuse the first banner of
// the next run.
HOST_RESET_AT_RUN_END([] { AdmobBannerScript::SimpleBannerIsShowing = false; });

namespace {
const AdmobBannerTexts TEXTS{host::clients::AdMobPosition::Bottom, "Error On ShowBanner: ", "Error On HideBanner: ", false,
                             &AnalyticsManager::BannerAdmobEvent};

// The screen's width in density-independent pixels, for the adaptive size.
int ScreenWidthDp() {
    // A screen that reports no density counts as 160 dpi, which also avoids dividing by zero.
    const float dpi = host::Screen::dpi() > 0 ? host::Screen::dpi() : 160.0f;
    // A width of 1080 pixels at 480 dpi gives 1080 * 160 / 480 = 360.
    return static_cast<int>(static_cast<float>(host::Screen::width()) * 160.0f / dpi);
}
}  // namespace

void AdmobBannerScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
    v("UseSimpleBannerFixedPosition", UseSimpleBannerFixedPosition);
}

void AdmobBannerScript::Load() {
    // Sizes other than Simple_320x50 become adaptive, with the width measured again at each load.
    const host::clients::AdMobSize size = _bannersize == BannerSize::Simple_320x50 ? host::clients::AdMobSize::Banner()
                                                                                  : host::clients::AdMobSize::AnchoredAdaptive(ScreenWidthDp());
    BannerLoad(*this, _bannerView, _adrequest, size, TEXTS, lifeline.Share());
}

void AdmobBannerScript::OnBannerLoaded() { BannerOnLoaded(*this, TEXTS); }
void AdmobBannerScript::OnBannerLoadFailed(const host::clients::AdMobError& error) { BannerOnLoadFailed(*this, bannerRetryAttempt, error); }

void AdmobBannerScript::Show(int adPosition, bool usefixedposition, host::Vector2 fixedposition) {
    BannerShow(*this, _bannerView, SimpleBannerIsShowing, banneradposition, TEXTS, adPosition, usefixedposition, fixedposition,
               BoolText(callbackreceived));
}

void AdmobBannerScript::Hide() { BannerHide(_bannerView, SimpleBannerIsShowing, TEXTS, false); }
void AdmobBannerScript::HideOnLoadedCallback() { BannerHide(_bannerView, SimpleBannerIsShowing, TEXTS, true); }
void AdmobBannerScript::Destroy() { BannerDestroy(_bannerView, SimpleBannerIsShowing); }

}  // namespace KestrelvaneMediation
