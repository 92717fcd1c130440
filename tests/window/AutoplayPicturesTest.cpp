// The moments of a game the bot plays in a real window, pictured when the game reaches them
// rather than at guessed times (a loaded machine draws the start-up slower): the win panel once
// the first level is won, and the full-screen test ad the services show after it.

#include <gtest/gtest.h>

#include <optional>

#include "game/GameAreaHandler.h"
#include "host/clients/AdOverlay.h"
#include "host/core/Host.h"
#include "tests/window/WindowedRun.h"

namespace {

// The ad networks' cover colours (AdMob blue, MAX purple), under the whole ad.
bool AdCover(host::Rgba c) {
    const bool admob = c.r < 60 && c.g > 60 && c.g < 110 && c.b > 160;
    const bool max = c.r > 40 && c.r < 90 && c.g < 60 && c.b > 90 && c.b < 140;
    return admob || max;
}

TEST_F(WindowedTest, TheBotWinsTheFirstLevelAndThePicturesShowTheWinPanelThenTheTestAd) {
    // The win panel comes in (0.4 s) its delay after the winning kill; the interstitial opens
    // with it, on the network's thread. Each is pictured a little after it appears.
    constexpr double PANEL_SECONDS = 2.0 + 0.6;
    constexpr double AD_SETTLED = 0.3;
    std::optional<double> wonAt, adAt, quitAt;
    bool playing = false, winShot = false, adShot = false;
    shell->BeforeFrame = [&](double seconds) {
        host::Host* game = shell->RunningHost();
        ASSERT_NE(game, nullptr);
        // The state is the game's own (static): Ended counts once this run's level has played.
        const lancer::GameState state = lancer::GameAreaHandler::_gameStateIs;
        if (state == lancer::GameState::InProcess && game->ActiveScene() == 1) playing = true;
        if (playing && !wonAt && state == lancer::GameState::Ended) wonAt = seconds;
        auto* ads = game->GetSystem<host::clients::AdOverlay>();
        if (wonAt && !adAt && ads && ads->FullScreen()) adAt = seconds;  // the one after the level
        if (wonAt && !winShot && !adAt && seconds >= *wonAt + PANEL_SECONDS) {
            shell->TakeScreenshot((dir.Path() / "win.png").string());
            winShot = true;
        }
        if (adAt && !adShot && seconds >= *adAt + AD_SETTLED) {
            shell->TakeScreenshot((dir.Path() / "ad.png").string());
            adShot = true;
        }
        if (winShot && adShot && !quitAt) quitAt = seconds + 0.2;  // a frame more draws the last
        if (quitAt && seconds >= *quitAt) game->RequestQuit();
    };

    app::RunSettings settings = ScratchSettings(dir.Path());
    app::WindowPlayOptions options;
    options.autoplay = true;
    options.quitAfter = 90;  // the bot wins the first level well before
    ASSERT_EQ(shell->Run(settings, options), 0);
    ASSERT_TRUE(wonAt) << "the bot did not win the first level";
    ASSERT_TRUE(winShot) << "the ad covered the game before the win panel could be pictured";
    ASSERT_TRUE(adShot) << "no full-screen ad after the level";

    CheckShots(dir.Path(), {
        {"win.png", 0,
         {{"the \"Level Complete!\" title", 130, 420, 280, 40, Yellow, 0.1},
          {"the line under it", 180, 483, 180, 20, Bright, 0.06}}},
        {"ad.png", 0,
         {{"the \"Test Ad\" badge", 12, 12, 110, 40, Yellow, 0.4},
          {"the ad's card", 40, 210, 460, 470, Bright, 0.6},
          {"the card's \"Test Ad\" title", 60, 225, 420, 110, AdCover, 0.02},
          {"the cover over the game", 0, 720, 540, 200, AdCover, 0.9}}},
    });
}

}  // namespace
