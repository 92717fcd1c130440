#pragma once
// The mediation network's banner, created at the top centre and placed by the ads manager.

#include "ads/BannerSize.h"
#include "ads/MaxBannerAdapter.h"

namespace KestrelvaneMediation {

class MaxBannerScript : public MaxBannerAdapter {
    HOST_COMPONENT(MaxBannerScript)
public:
    static constexpr const char* DEFAULT_AD_UNIT = "a51e08c3d97f2b64";
    static inline bool SimpleBannerIsShowing = false;

    BannerSize _bannersize = BannerSize::Adaptive;

    MaxBannerScript()
        : MaxBannerAdapter(host::clients::MaxFormat::Banner, host::clients::MaxBannerPosition::TopCenter, DEFAULT_AD_UNIT) {}

    void Fields(host::FieldVisitor& v) override;

protected:
    bool& ShowingFlag() override { return SimpleBannerIsShowing; }
    void SizeUnit() override;
    const char* LoadFailedText() const override { return " failed to load with error code: "; }
    RevenueRoute Revenue() const override;
};

}  // namespace KestrelvaneMediation
