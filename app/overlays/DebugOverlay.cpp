/*
 * Builds a text panel each frame from live state: the host's clocks, static flags of the game and
 * services classes, and components looked up by object name. Build runs top to bottom with a
 * single y cursor that each row advances, so the order of the code is the order on screen. Nothing
 * found by lookup is kept between frames; only the smoothed frame time, the visibility and the
 * buffer of trace lines persist. The constructor turns on the trace's recent records and the
 * destructor turns them off, so the trace must outlive the overlay.
 */
#include "app/overlays/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

#include "ads/AdmobBannerScript.h"
#include "ads/AdmobSqaureBannerScript.h"
#include "ads/AdsManager.h"
#include "ads/MaxBannerScript.h"
#include "ads/MaxSqaureBannerScript.h"
#include "game/GameAreaHandler.h"
#include "host/core/Host.h"
#include "host/core/Trace.h"
#include "lancer/SpringLancerInput.h"
#include "services/SDKManager.h"

namespace app::overlays {

namespace {
using Align = host::DrawList2D::Align;
constexpr host::Color PANEL{0.05f, 0.06f, 0.1f, 0.78f};
constexpr host::Color TEXT{0.95f, 0.96f, 1, 1};
constexpr host::Color FAINT{0.7f, 0.75f, 0.85f, 1};
constexpr host::Color GOOD{0.2f, 0.75f, 0.35f, 1};
constexpr host::Color BAD{0.85f, 0.25f, 0.25f, 1};
constexpr host::Color SLOW{0.95f, 0.7f, 0.1f, 1};
// Frames slower than these are drawn in the warning colours (a 60 Hz frame, half of that).
constexpr double SMOOTH_FRAME = 1.0 / 58, LATE_FRAME = 1.0 / 30;

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Gives "?" when the enum has no name table or the value lies past its end; a negative value
// becomes a huge index in the cast and ends up there too.
template <class E> std::string_view NameOf(E value) {
    const auto* names = host::EnumNames<E>::Get();
    const auto i = static_cast<std::size_t>(value);
    return names && i < names->size() ? (*names)[i] : std::string_view("?");
}
}  // namespace

DebugOverlay::DebugOverlay(host::Host& h, host::Trace& t) : host(h), trace(t) {
    trace.KeepRecent(TRACE_LINES);
    recent.reserve(TRACE_LINES);
}

DebugOverlay::~DebugOverlay() { trace.KeepRecent(0); }

// The chip's width is estimated from the length of the name, not measured. With size 10, "GA" gets
// 0.6 * 10 * 2 + 10 = 22 pixels, and the next chip starts 26 to the right of this one.
float DebugOverlay::AddFlag(host::DrawList2D& list, float x, float y, float h, const char* name, bool on, float size) const {
    const float w = 0.6f * size * static_cast<float>(std::char_traits<char>::length(name)) + size;
    AddButton(list, {x, y, w, h}, name, size, on ? GOOD : BAD, TEXT);
    return x + w + size * 0.4f;
}

void DebugOverlay::Build(host::DrawList2D& list) {
    const double frame = host.Clocks().unscaledDeltaTime;
    // Runs even while hidden, so the figure is already settled when the overlay is toggled on. The
    // first frame seeds the average; later ones count for a tenth: after 16 ms, one frame of 36 ms
    // gives 18 ms.
    smoothedFrame = smoothedFrame <= 0 ? frame : smoothedFrame * 0.9 + frame * 0.1;
    if (!visible) return;

    const OverlayScreen screen = OverlayScreen::Current();
    const float s = screen.Scale();
    // Nine status rows plus the trace lines set the panel's height: at scale 1 a line is 24.65
    // pixels, so 19 lines and the padding make about 488. A new row below needs the 9 raised with
    // it.
    const float size = 17 * s, line = size * 1.45f, pad = 10 * s;
    const Box box{screen.safe.x + 8 * s, screen.safe.y + 8 * s, screen.safe.w - 16 * s,
                  pad * 2 + line * (9 + static_cast<float>(TRACE_LINES)) * 1.0f};
    list.AddRect(box.x, box.y, box.w, box.h, PANEL);
    const float x = box.x + pad, w = box.w - 2 * pad;
    float y = box.y + pad;
    // Shared by the text rows: row() draws whatever was last formatted here, so each snprintf must
    // come before its row() call. Longer text is cut to fit the buffer.
    char text[160];
    auto row = [&](host::Color color) {
        AddLabel(list, text, {x, y, w, line}, size, color);
        y += line;
    };

    // Frame time.
    const double ms = smoothedFrame * 1000;
    std::snprintf(text, sizeof text, "Frame %.1f ms  %.0f fps  #%lld", ms, smoothedFrame > 0 ? 1 / smoothedFrame : 0.0,
                  static_cast<long long>(host.Clocks().frameCount));
    row(smoothedFrame <= SMOOTH_FRAME ? GOOD : smoothedFrame <= LATE_FRAME ? SLOW : BAD);
    std::snprintf(text, sizeof text, "Scene %d  game %.1f s  real %.1f s  scale %.2f", host.ActiveScene(), host.Clocks().time,
                  host.Clocks().unscaledTime, host.Clocks().timeScale);
    row(TEXT);

    // The game and the lancer, while the game area is loaded.
    std::string_view game = "-", lancerState = "-";
    // The game state is static and needs only the object to exist, while the lancer's also needs
    // the handler and a lancer in use; whatever is absent stays "-".
    if (host::Object* area = host.Find("GameArea")) {
        game = NameOf(lancer::GameAreaHandler::_gameStateIs);
        if (auto* handler = area->GetComponent<lancer::GameAreaHandler>(); handler && handler->MainLancerInUse)
            lancerState = NameOf(handler->MainLancerInUse->lancerStateIs);
    }
    // A string_view need not end in a null character, so the lengths are passed along.
    std::snprintf(text, sizeof text, "Game %.*s   Lancer %.*s", static_cast<int>(game.size()), game.data(),
                  static_cast<int>(lancerState.size()), lancerState.data());
    row(TEXT);

    // Which services are ready.
    using KestrelvaneMediation::SDKManager;
    float cx = x;
    // Each call returns the x for the next chip, which chains them along one row; y moves on only
    // after the last.
    cx = AddFlag(list, cx, y, line * 0.9f, "Firebase", SDKManager::FirebaseInitialized, size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "AdMob", SDKManager::AdmobIsInitialized, size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "MAX", SDKManager::MaxMediationIsInitialized, size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "GA", SDKManager::GameAnalyticsInitialization, size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "Adjust", SDKManager::AdjustInitialization, size * 0.85f);
    AddFlag(list, cx, y, line * 0.9f, "All", SDKManager::AllSDKInitialized, size * 0.85f);
    y += line;

    // The ads: the cool-down, what is on screen, what is loaded.
    using KestrelvaneMediation::AdsManager;
    host::Object* services = host.Find("Services");
    // Null when the object or its component is absent. The rows below test it before each member
    // call, so the load flags then show as off, while the static ad flags are still read.
    const AdsManager* ads = services ? services->GetComponent<AdsManager>() : nullptr;
    if (ads)
        std::snprintf(text, sizeof text, "Ads cool-down %.1f s  %s", std::max(0.0, ads->AdTimeExtra),
                      ads->CanShowAdNow ? "(may show)" : "(waiting)");
    else
        std::snprintf(text, sizeof text, "Ads cool-down -  (no ads manager)");
    row(ads && ads->CanShowAdNow ? GOOD : TEXT);
    std::snprintf(text, sizeof text, "Ad showing %s  start-up ad done %s  ads removed %s", YesNo(AdsManager::IsAdShowing),
                  YesNo(AdsManager::IsSplashAdShown), YesNo(AdsManager::IsAdsRemoved()));
    row(AdsManager::IsAdShowing ? SLOW : TEXT);
    cx = x;
    cx = AddFlag(list, cx, y, line * 0.9f, "Inter", ads && ads->IsInterstitialLoaded(), size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "Video", ads && ads->IsVideoLoaded(), size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "RInter", ads && ads->IsRewardedInterstitialLoaded(), size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "AppOpen", ads && ads->IsAppOpenLoaded(), size * 0.85f);
    AddFlag(list, cx, y, line * 0.9f, "Splash", ads && ads->IsSplashInterstitialLoaded(), size * 0.85f);
    y += line;
    cx = x;
    cx = AddFlag(list, cx, y, line * 0.9f, "AdMob banner", KestrelvaneMediation::AdmobBannerScript::SimpleBannerIsShowing, size * 0.85f);
    cx = AddFlag(list, cx, y, line * 0.9f, "MAX banner", KestrelvaneMediation::MaxBannerScript::SimpleBannerIsShowing, size * 0.85f);
    y += line;
    cx = x;
    cx = AddFlag(list, cx, y, line * 0.9f, "AdMob square", KestrelvaneMediation::AdmobSqaureBannerScript::SqaureBannerIsShowing,
                 size * 0.85f);
    AddFlag(list, cx, y, line * 0.9f, "MAX square", KestrelvaneMediation::MaxSqaureBannerScript::SqaureBannerIsShowing, size * 0.85f);
    y += line;

    // The last trace records, newest last, cut to the width.
    trace.CopyRecent(recent);
    const float small = size * 0.72f;
    // Estimates how many characters fit, at 0.56 of the font size each: at scale 1 the small font
    // is 12.24 pixels, so a width of 500 holds 72.
    const std::size_t fits = static_cast<std::size_t>(w / (0.56f * small));
    for (const std::string& r : recent) {
        const std::string_view shown = std::string_view(r).substr(0, fits);
        list.AddText(shown, x, y, w, line, small, FAINT);
        y += line;
    }
}

}  // namespace app::overlays
