/*
 * Connects the medium rectangle banner to the shared banner flow, lending it the view, the showing
 * flag and the texts. Load passes the view and request on, the two load callbacks report back into
 * the flow, and Show, both hides and Detroy work on the same view and flag.
 */
#include "ads/AdmobSqaureBannerScript.h"

#include "ads/AdmobBannerFlow.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(AdmobSqaureBannerScript);
// The flag is static and so outlives the component; without this reset a later run would start
// with the last run's value.
HOST_RESET_AT_RUN_END([] { AdmobSqaureBannerScript::SqaureBannerIsShowing = false; });

namespace {
const AdmobBannerTexts TEXTS{host::clients::AdMobPosition::Top, "Error On ShowSquareBanner: ", "Error On HideSquareBanner: ", true,
                             &AnalyticsManager::SqaureBannerAdmobEvent};
}

void AdmobSqaureBannerScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
}

void AdmobSqaureBannerScript::Load() {
    BannerLoad(*this, sqaurebannerView, request_Banner2, host::clients::AdMobSize::MediumRectangle(), TEXTS, lifeline.Share());
}

void AdmobSqaureBannerScript::OnBannerLoaded() { BannerOnLoaded(*this, TEXTS); }
void AdmobSqaureBannerScript::OnBannerLoadFailed(const host::clients::AdMobError& error) {
    BannerOnLoadFailed(*this, sqaurebannerRetryAttempt, error);
}

void AdmobSqaureBannerScript::Show(int adPosition, bool usefixedposition, host::Vector2 fixedposition) {
    BannerShow(*this, sqaurebannerView, SqaureBannerIsShowing, sqaurebanneradposition, TEXTS, adPosition, usefixedposition, fixedposition,
               BoolText(sqaurebannerView != nullptr));
}

void AdmobSqaureBannerScript::Hide() { BannerHide(sqaurebannerView, SqaureBannerIsShowing, TEXTS, false); }
// Differs from Hide in the last argument alone, which tells the flow that the hide comes from the
// loaded callback.
void AdmobSqaureBannerScript::HideOnLoadedCallBack() { BannerHide(sqaurebannerView, SqaureBannerIsShowing, TEXTS, true); }
void AdmobSqaureBannerScript::Detroy() { BannerDestroy(sqaurebannerView, SqaureBannerIsShowing); }

}  // namespace KestrelvaneMediation
