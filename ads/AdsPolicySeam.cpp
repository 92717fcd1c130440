/*
 * Forwards the adapters' two requests to the bound policy; with none bound, each call logs an
 * error and carries on, where AdsPolicyLink::Current throws instead.
 */
#include "ads/AdsPolicySeam.h"

#include "host/core/Log.h"

namespace KestrelvaneMediation {

namespace {
void Unwired() { host::Log::Error("ads: no ads policy is bound; the services object lacks its AdsManager"); }
}  // namespace

bool AdsPolicySeam::AdsRemoved() {
    if (!bound) {
        Unwired();
        return false;
    }
    return bound->IsAdsRemoved();
}

void AdsPolicySeam::AdShowing(bool showing) {
    if (!bound) {
        Unwired();
        return;
    }
    bound->SetAdShowing(showing);
}

}  // namespace KestrelvaneMediation
