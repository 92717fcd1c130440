#pragma once
// The ad formats of this system, shared by the ads policy, the adapters and the revenue reports.

namespace KestrelvaneMediation {

enum class AdFormat { AppOpen = 0, Banner = 1, SqaureBanner = 2, Interstitial = 3, Rewarded = 4, RewardedIntersititial = 5 };

// The value's name ("SqaureBanner"), as it appears in the Adjust ad-revenue unit.
constexpr const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Banner: return "Banner";
        case AdFormat::SqaureBanner: return "SqaureBanner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedIntersititial: return "RewardedIntersititial";
    }
    return "";
}

}  // namespace KestrelvaneMediation
