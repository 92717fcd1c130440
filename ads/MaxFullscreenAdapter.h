#pragma once
// What the mediation network's interstitial and rewarded-video adapters share: the unit is
// loaded, kept and shown inside the network; its answers come on the network's thread and are
// handled on the main thread (the dispatch queue), except the paid impression, which is
// reported on the network's thread. A failed load is retried with the back-off; a close or a
// failed display loads again at once and releases the ads manager's IsAdShowing 1 s later.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/MainThreadLife.h"
#include "host/clients/max/MaxClient.h"
#include "host/core/Component.h"

namespace KestrelvaneMediation {

class MaxFullscreenAdapter : public host::Component {
public:
    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    std::string placement;  // of the last show
    bool callbackreceived = false;

    // Asks the network for an ad in the unit once the network is ready; nothing before.
    void Load();
    // The network holds a ready ad in the unit.
    bool IsLoaded() const;
    // Subscribes the callbacks to the network's lists for this format (again: replaces).
    void HookCallBacks();
    // The ads manager's IsAdShowing = false.
    void DisableAdsShowingBool();

    void OnDestroy() override;
    void Operations(host::OperationVisitor& v) override;

protected:
    MaxFullscreenAdapter(host::clients::MaxFormat format, std::string defaultUnit);
    host::clients::MaxFormat Format() const { return format; }

    // Show steps 1-3: nothing unless ready; `log` (when logging is on); placement and
    // IsAdShowing set; `beforeShow` runs just before the unit is shown. False when not ready.
    bool ShowReady(const std::string& _placement, const std::vector<std::string>& log, const std::function<void()>& beforeShow = {});

    // The failure counter (named by each format).
    virtual int& RetryAttempt() = 0;
    // The log text of a failed display (the formats differ in a colon).
    virtual const char* DisplayFailedText() const = 0;
    using Life = MainThreadLife<MaxFullscreenAdapter>;
    // The revenue report of the format; runs on the network's thread.
    using RevenueRoute = void (*)(const host::clients::MaxAdInfo& adInfo, const std::string& placement);
    virtual RevenueRoute Revenue() const = 0;
    // Adds the format's own callbacks (the reward) to the subscription.
    virtual void AddCallbacks(host::clients::MaxListener&, const Life::Handle&) {}

    void OnLoaded();
    void OnFailed(const host::clients::MaxErrorInfo& error);
    void OnFailedToDisplay(const host::clients::MaxErrorInfo& error);
    void OnDismissed();

    Life life{this};

private:
    // The placement as the paid callback reads it on the network's thread; shared with the
    // subscription, which may outlive the adapter by one answer.
    struct PaidPlacement {
        mutable std::mutex mutex;
        std::string text;
        void Set(const std::string& value);
        std::string Get() const;
    };

    host::clients::MaxFormat format;
    int subscription = 0;
    std::shared_ptr<PaidPlacement> paidPlacement = std::make_shared<PaidPlacement>();
};

}  // namespace KestrelvaneMediation
