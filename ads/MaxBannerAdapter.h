#pragma once
// What the mediation network's banner and MREC adapters share: the unit is created hidden when
// loaded, refreshes inside the network, and is shown and hidden only by the ads manager. Load
// answers are handled on the main thread (the dispatch queue); a failure is not retried (the
// ads manager falls back to the direct network's banner). The paid impression is reported on
// the network's thread.

#include <string>

#include "ads/MainThreadLife.h"
#include "host/clients/max/MaxClient.h"
#include "host/core/Component.h"
#include "host/math/Math.h"

namespace KestrelvaneMediation {

class MaxBannerAdapter : public host::Component {
public:
    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    bool isloaded = false;          // the network's latest load answer was a success
    bool callbackreceived = false;  // a load answer came, success or failure

    // Creates the unit (hidden) once the network is ready; nothing before.
    void Load();
    // `bannerPosition` is the network's position code; with `usefixedposition` the unit goes
    // to `fixedposition` instead, in the network's screen units. Nothing while shown or unloaded.
    void Show(int bannerPosition, bool usefixedposition, host::Vector2 fixedposition);
    void Hide();
    bool IsLoaded() const { return isloaded; }
    void HookCallBacks();

    void OnDestroy() override;

protected:
    MaxBannerAdapter(host::clients::MaxFormat format, host::clients::MaxBannerPosition createdAt, std::string defaultUnit);

    // The class-wide flag that this format is on screen.
    virtual bool& ShowingFlag() = 0;
    // After the unit is created: its size.
    virtual void SizeUnit() {}
    virtual const char* LoadFailedText() const = 0;
    // The revenue report of the format; runs on the network's thread.
    using RevenueRoute = void (*)(const host::clients::MaxAdInfo& adInfo);
    virtual RevenueRoute Revenue() const = 0;
    host::clients::MaxFormat Format() const { return format; }

private:
    void OnLoaded();
    void OnFailed(const host::clients::MaxErrorInfo& error);

    host::clients::MaxFormat format;
    host::clients::MaxBannerPosition createdAt;
    int subscription = 0;
    MainThreadLife<MaxBannerAdapter> life{this};
};

}  // namespace KestrelvaneMediation
