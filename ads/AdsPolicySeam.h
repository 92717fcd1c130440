#pragma once
// What the ad networks' adapters need from the ads policy (AdsManager): whether ads were
// removed by purchase, and the flag that a full-screen ad is on screen. The policy binds
// itself; tests bind their own. Main thread only.

namespace KestrelvaneMediation {

class AdsPolicySeam {
public:
    virtual ~AdsPolicySeam() = default;
    // AdsManager::IsAdsRemoved
    virtual bool IsAdsRemoved() const = 0;
    // AdsManager::IsAdShowing = showing
    virtual void SetAdShowing(bool showing) = 0;

    static void Bind(AdsPolicySeam* policy) { bound = policy; }
    // Unbinds only if `policy` is the one bound.
    static void Unbind(AdsPolicySeam* policy) {
        if (bound == policy) bound = nullptr;
    }
    // The bound policy; a wiring fault (logged) leaves ads counted as not removed and the
    // showing flag untouched.
    static bool AdsRemoved();
    static void AdShowing(bool showing);

private:
    static inline AdsPolicySeam* bound = nullptr;
};

}  // namespace KestrelvaneMediation
