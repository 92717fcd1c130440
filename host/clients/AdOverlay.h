#pragma once
// What the ad networks put over the game while it runs: at most one full-screen "Test Ad"
// panel (the network, the format and the placement it was shown for, a close button and, for
// rewarded formats, a countdown before the reward) and any number of banner views.
//
// It is a model only: the networks change it from their own threads, the window reads it to
// draw, and a user's tap on the close button reaches the network that opened the panel. Game
// time keeps running under it, as on a phone. When the model is told to close full-screen ads
// by itself (headless runs), the network that opened a panel closes it after its own time.
// One per run, a host system added before the networks that draw on it.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Host.h"

namespace host::clients {

class SandboxThread;

class AdOverlay final : public host::System {
public:
    struct FullScreenPanel {
        std::uint64_t Id = 0;
        std::string Network;    // "admob", "max"
        std::string Format;     // the AdFormat name: "Interstitial", "Rewarded", ...
        std::string Unit;       // the ad unit it was shown for
        std::string Placement;  // empty when the show named none
        bool Rewarded = false;
        double OpenedAt = 0;       // the unscaled clock, in seconds
        double RewardAt = 0;       // rewarded formats: when the countdown reaches zero
        bool RewardGranted = false;
        bool CloseRequested = false;  // the close button was tapped; the network closes it
        static constexpr const char* TITLE = "Test Ad";

        // Seconds left before the reward, 0 once it is due (and for formats without reward).
        double CountdownAt(double now) const;
    };

    struct BannerView {
        std::uint64_t Id = 0;
        std::string Network;
        std::string Format;        // "Banner" or "SqaureBanner"
        std::string Unit;
        int PositionCode = 0;      // the network's own anchored position code
        std::string PositionName;  // the network's name of that position
        bool FixedPosition = false;
        int X = 0, Y = 0;          // with FixedPosition: the top-left corner, in density-independent pixels
        int Width = 0, Height = 0; // density-independent pixels; an adaptive banner's width is -1 (full width)
        bool Visible = false;
    };

    // autoClose: full-screen ads close after their network's time with nobody tapping.
    explicit AdOverlay(bool autoClose = true) : autoClose(autoClose) {}
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    bool AutoClose() const { return autoClose; }

    // --- called by the networks, from any thread

    // Puts a panel over the game; `onCloseRequest` is run with the panel's id (on the tapping
    // thread, once) when the user asks to close it, so the network can close it on its own thread. Returns its id, or 0
    // when another full-screen ad is already up: a network shows one at a time, and so does
    // the phone.
    std::uint64_t OpenFullScreen(FullScreenPanel panel, std::function<void(std::uint64_t id)> onCloseRequest);
    // Marks the reward as granted. False when the panel is gone.
    bool GrantReward(std::uint64_t id);
    // Takes the panel down. False when it was not up.
    bool CloseFullScreen(std::uint64_t id);

    std::uint64_t AddBanner(BannerView view);
    // Changes a banner in place; false when it is gone.
    bool UpdateBanner(std::uint64_t id, const std::function<void(BannerView&)>& change);
    bool RemoveBanner(std::uint64_t id);

    // --- the user's side (the window, a test, scripted input)

    // A tap on the close button of the panel that is up. False when none is up or a close was
    // already requested.
    bool RequestClose();

    // --- reading (copies: the networks may change the model meanwhile)
    std::optional<FullScreenPanel> FullScreen() const;
    std::vector<BannerView> Banners() const;
    std::optional<BannerView> Banner(std::uint64_t id) const;
    // The same into objects the caller keeps from frame to frame (the window), whose strings and
    // vector keep their buffers. CopyFullScreen is false, `out` untouched, when no panel is up.
    bool CopyFullScreen(FullScreenPanel& out) const;
    void CopyBanners(std::vector<BannerView>& out) const;

private:
    const bool autoClose;
    mutable std::mutex mutex;  // the networks' threads and the main thread share the model
    std::uint64_t nextId = 1;
    std::optional<FullScreenPanel> panel;
    std::function<void(std::uint64_t)> closeRequest;
    std::vector<BannerView> banners;
};

// How a sandbox network runs one full-screen show on its thread: the panel goes up at once;
// a rewarded format grants its reward when the countdown ends (if the panel is still up); the
// panel comes down on a close request or, when the overlay closes ads by itself, after
// `stayUpSeconds`. Both times count from the panel's OpenedAt. `onReward` and `onClosed` run on `thread`, each at most once, and nothing is
// rewarded after the close. Returns the panel's id, or 0 (nothing scheduled) when another
// full-screen ad is up. The overlay must outlive the thread.
struct FullScreenShow {
    double RewardSeconds = 0;   // the countdown of rewarded formats
    double StayUpSeconds = 0;
    std::function<void()> OnReward;
    std::function<void()> OnClosed;
};
std::uint64_t ShowFullScreen(AdOverlay& overlay, SandboxThread& thread, AdOverlay::FullScreenPanel panel, FullScreenShow show);

}  // namespace host::clients
