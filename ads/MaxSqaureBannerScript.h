#pragma once
// The mediation network's square banner (its medium rectangle, "MREC"), created at the bottom
// centre and placed by the ads manager.

#include "ads/MaxBannerAdapter.h"

namespace KestrelvaneMediation {

class MaxSqaureBannerScript : public MaxBannerAdapter {
    HOST_COMPONENT(MaxSqaureBannerScript)
public:
    static constexpr const char* DEFAULT_AD_UNIT = "ENTER_MREC_AD_UNIT_ID_HERE";
    static inline bool SqaureBannerIsShowing = false;

    MaxSqaureBannerScript()
        : MaxBannerAdapter(host::clients::MaxFormat::Mrec, host::clients::MaxBannerPosition::BottomCenter, DEFAULT_AD_UNIT) {}

    void Fields(host::FieldVisitor& v) override;

protected:
    bool& ShowingFlag() override { return SqaureBannerIsShowing; }
    const char* LoadFailedText() const override { return " failed to load with error code"; }
    RevenueRoute Revenue() const override;
};

}  // namespace KestrelvaneMediation
