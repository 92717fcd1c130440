/*
 * Holds the one full-screen panel and the list of banners under a mutex, and hands readers copies.
 * Callbacks for closing run with the mutex released, so they can call back into the model.
 * ShowFullScreen builds on this: it opens a panel, then schedules the reward and the close on the
 * network's thread. Panel ids tie those later steps to the panel they were meant for.
 */
#include "host/clients/AdOverlay.h"

#include <algorithm>
#include <memory>

#include "host/clients/SandboxTimeline.h"

namespace host::clients {

double AdOverlay::FullScreenPanel::CountdownAt(double now) const {
    if (!Rewarded || RewardGranted) return 0;
    return std::max(0.0, RewardAt - now);
}

std::uint64_t AdOverlay::OpenFullScreen(FullScreenPanel opened, std::function<void(std::uint64_t)> onCloseRequest) {
    std::lock_guard lock(mutex);
    if (panel) return 0;
    // Panels and banners draw from one counter that starts at 1, so 0 is free to mean refused. The
    // two flags are reset whatever the caller passed in.
    opened.Id = nextId++;
    opened.RewardGranted = false;
    opened.CloseRequested = false;
    panel = std::move(opened);
    closeRequest = std::move(onCloseRequest);
    return panel->Id;
}

bool AdOverlay::GrantReward(std::uint64_t id) {
    std::lock_guard lock(mutex);
    // The id check makes a late timer harmless once its panel is gone or another has replaced it.
    // Granting twice returns true twice; ShowFullScreen schedules it once.
    if (!panel || panel->Id != id) return false;
    panel->RewardGranted = true;
    return true;
}

bool AdOverlay::CloseFullScreen(std::uint64_t id) {
    std::function<void(std::uint64_t)> dropped;  // destroyed outside the lock: it may own the network's state
    {
        std::lock_guard lock(mutex);
        if (!panel || panel->Id != id) return false;
        panel.reset();
        dropped = std::move(closeRequest);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        closeRequest = nullptr;
    }
    return true;
}

bool AdOverlay::RequestClose() {
    std::function<void(std::uint64_t)> request;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex);
        if (!panel || panel->CloseRequested) return false;
        panel->CloseRequested = true;
        // A copy, because the panel may be closed and closeRequest dropped before the call below.
        // The panel itself stays up until CloseFullScreen.
        request = closeRequest;
        id = panel->Id;
    }
    // Outside the lock: the network may read the model while it takes the panel down.
    if (request) request(id);
    return true;
}

std::uint64_t AdOverlay::AddBanner(BannerView view) {
    std::lock_guard lock(mutex);
    view.Id = nextId++;
    banners.push_back(std::move(view));
    return banners.back().Id;
}

bool AdOverlay::UpdateBanner(std::uint64_t id, const std::function<void(BannerView&)>& change) {
    std::lock_guard lock(mutex);
    auto it = std::find_if(banners.begin(), banners.end(), [id](const BannerView& b) { return b.Id == id; });
    if (it == banners.end()) return false;
    // Runs under the non-recursive mutex, so the change must not call back into the overlay. The
    // id is put back afterwards in case the change overwrote it.
    change(*it);
    it->Id = id;
    return true;
}

bool AdOverlay::RemoveBanner(std::uint64_t id) {
    std::lock_guard lock(mutex);
    return std::erase_if(banners, [id](const BannerView& b) { return b.Id == id; }) > 0;
}

std::optional<AdOverlay::FullScreenPanel> AdOverlay::FullScreen() const {
    FullScreenPanel copy;
    // CopyFullScreen takes the lock; taking it here as well would deadlock.
    if (!CopyFullScreen(copy)) return std::nullopt;
    return copy;
}

std::vector<AdOverlay::BannerView> AdOverlay::Banners() const {
    std::lock_guard lock(mutex);
    return banners;
}

std::optional<AdOverlay::BannerView> AdOverlay::Banner(std::uint64_t id) const {
    std::lock_guard lock(mutex);
    for (const BannerView& b : banners)
        if (b.Id == id) return b;
    return std::nullopt;
}

bool AdOverlay::CopyFullScreen(FullScreenPanel& out) const {
    std::lock_guard lock(mutex);
    if (!panel) return false;
    out = *panel;
    return true;
}

void AdOverlay::CopyBanners(std::vector<BannerView>& out) const {
    std::lock_guard lock(mutex);
    out = banners;
}

std::uint64_t ShowFullScreen(AdOverlay& overlay, SandboxThread& thread, AdOverlay::FullScreenPanel panel, FullScreenShow show) {
    auto shared = std::make_shared<FullScreenShow>(std::move(show));
    // The close may come from a tap or the clock, whichever is first; the overlay's answer makes
    // it happen once.
    auto close = [&overlay, shared](std::uint64_t id) {
        if (overlay.CloseFullScreen(id) && shared->OnClosed) shared->OnClosed();
    };
    // Read now, because the panel is moved away before the timers are set.
    const bool rewarded = panel.Rewarded;
    const double openedAt = panel.OpenedAt;
    panel.RewardAt = openedAt + shared->RewardSeconds;
    const std::uint64_t id =
        overlay.OpenFullScreen(std::move(panel), [&thread, close](std::uint64_t shown) { thread.After(SandboxThread::SOON, [close, shown] { close(shown); }); });
    if (id == 0) return 0;
    // With OpenedAt 100, RewardSeconds 5 and StayUpSeconds 8, the reward falls at 105 and the
    // automatic close at 108. After a tap at 103 the panel is gone, so both timers find no
    // matching id and call nothing.
    if (rewarded)
        thread.At(openedAt + shared->RewardSeconds, [&overlay, shared, id] {
            if (overlay.GrantReward(id) && shared->OnReward) shared->OnReward();
        });
    if (overlay.AutoClose()) thread.At(openedAt + shared->StayUpSeconds, [close, id] { close(id); });
    return id;
}

}  // namespace host::clients
