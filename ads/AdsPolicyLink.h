#pragma once
// What the ad networks' format adapters need from the ads policy: the flag that a full-screen ad
// is on screen (the adapters set it when they show and clear it after the close) and whether
// ads were removed by purchase. The ads policy implements it and binds itself while it lives;
// adapters used without one are a wiring fault. Main thread only.

namespace KestrelvaneMediation {

class AdsPolicyLink {
public:
    virtual ~AdsPolicyLink() = default;
    virtual bool IsAdShowingNow() const = 0;
    virtual void SetAdShowing(bool showing) = 0;
    virtual bool AdsRemoved() const = 0;

    // Throws std::logic_error when none is bound.
    static AdsPolicyLink& Current();
    static void Bind(AdsPolicyLink* policy);
    // Unbinds only if `policy` is the one bound.
    static void Unbind(AdsPolicyLink* policy);
};

}  // namespace KestrelvaneMediation
