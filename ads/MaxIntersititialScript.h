/*
 * Ties the shared full-screen adapter to the interstitial format: the base loads, shows and
 * retries, and this class adds the default unit, the log text and the revenue route.
 */
#pragma once
// The mediation network's interstitial.

#include "ads/MaxFullscreenAdapter.h"

namespace KestrelvaneMediation {

class MaxIntersititialScript : public MaxFullscreenAdapter {
    HOST_COMPONENT(MaxIntersititialScript)
public:
    static constexpr const char* DEFAULT_AD_UNIT = "3f9c1b7e5a2d4c60";

    // The base counts failed loads here through RetryAttempt and zeroes it on a success.
    int interstitialRetryAttempt = 0;

    MaxIntersititialScript() : MaxFullscreenAdapter(host::clients::MaxFormat::Interstitial, DEFAULT_AD_UNIT) {}

    void Show(const std::string& _placement);
    void Fields(host::FieldVisitor& v) override;

protected:
    int& RetryAttempt() override { return interstitialRetryAttempt; }
    const char* DisplayFailedText() const override { return " failed to display with error code: "; }
    RevenueRoute Revenue() const override;
};

}  // namespace KestrelvaneMediation
