#pragma once
// The formats the start-up loading sequence can request, one entry per network and format.

#include "host/core/Fields.h"

namespace KestrelvaneMediation {

enum class AdsLoadingOrder {
    AdmobBanner = 0,
    AdmobSqaureBanner = 1,
    AdmobInterstitial = 2,
    AdmobRewardedVideo = 3,
    AdmobRewardedInterstitial = 4,
    MaxBanner = 5,
    MaxSqaureBanner = 6,
    MaxInterstitial = 7,
    MaxRewardedVideo = 8,
};

}  // namespace KestrelvaneMediation

HOST_ENUM_NAMES(KestrelvaneMediation::AdsLoadingOrder, "AdmobBanner", "AdmobSqaureBanner", "AdmobInterstitial",
                "AdmobRewardedVideo", "AdmobRewardedInterstitial", "MaxBanner", "MaxSqaureBanner", "MaxInterstitial",
                "MaxRewardedVideo");
