/*
 * Sets up a tester's run of the heaviest level, drives one simulated finger and times the frames.
 * Start() comes first, then BeforeFrame() and AfterFrame() around each frame until AfterFrame()
 * returns true. BeforeFrame() finds the lancer that Aiming() reads, and AfterFrame() checks it at
 * both ends of the measured run, so figures are printed only if it was aiming both times.
 */
#include "app/PlayBench.h"

#include <cstdio>

#include "app/Session.h"
#include "game/GameData.h"
#include "game/LevelManager.h"
#include "host/core/ContentLoader.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Template.h"
#include "host/input/InputSystem.h"
#include "host/ui/Screen.h"
#include "lancer/SpringLancerInput.h"

namespace app {

namespace {

constexpr const char* GAME_DATA = "data/GameData";

}  // namespace

bool PlayBench::Start() {
    host::Host& host = session.Host();
    const auto data = host.Content().Load<lancer::GameData>(GAME_DATA);
    level = FindHeaviestLevel(host);
    if (!data || level.index < 0) {
        host::Log::Error("lancer play --bench: the content has no level to measure");
        return false;
    }
    // The tester's level number, not the stored one: the player's progress stays as it is.
    data->InEditorTestingMode = true;
    data->EditorTestingLevelNumber = level.index;
    return host.LoadSceneNow(GAME_AREA_SCENE);
}

void PlayBench::BeforeFrame() {
    // The level may not be built yet, so the search repeats until a lancer turns up; after that
    // the pointer is kept and the roots are not walked again.
    if (!mainLancer) {
        for (const host::Object* root : session.Host().Roots())
            if (const auto* manager = root->GetComponent<lancer::LevelManager>())
                if (const auto* built = manager->CurrentLevelData.Get()) {
                    mainLancer = built->MainLancer.Get();
                    if (manager->ToSpawnLevelData) levelName = manager->ToSpawnLevelData->Path();
                }
        if (!mainLancer) return;
    }
    const host::Vector2 centre{host::Screen::width() * 0.5f, host::Screen::height() * 0.5f};
    if (!fingerDown) {
        session.Input().PushTouch(0, host::TouchPhase::Began, centre);
        fingerDown = true;
        return;
    }
    // The first move goes to centre + 40 and the next to centre - 40, so from then on the finger
    // jumps 80 pixels a frame. It is not lifted.
    session.Input().PushTouch(0, host::TouchPhase::Moved, {centre.x + side, centre.y});
    side = -side;
}

bool PlayBench::Aiming() const { return mainLancer && mainLancer->lancerStateIs == lancer::SpringLancerInput::LancerState::Aim; }

// Returns true so that AfterFrame() can end the run with it; Failed() tells this from a run that
// printed figures.
bool PlayBench::Refuse(const char* when) {
    std::fprintf(stderr, "lancer play --bench: the lancer of %s is not aiming %s; nothing measured\n",
                 levelName.empty() ? "the level" : levelName.c_str(), when);
    failed = true;
    return true;
}

bool PlayBench::AfterFrame(Clock::time_point frameStart, Clock::time_point frameEnd, double draw, double present) {
    // frames starts at -60: sixty calls bring it to 0, the next one sets the clock to its frame's
    // start, and the call that makes it 600 ends the run.
    if (frames == 0) {
        if (!Aiming()) return Refuse("after the warm-up");
        start = frameStart;
    }
    if (frames >= 0) drawSeconds += draw, presentSeconds += present;
    if (++frames < MEASURED_FRAMES) return false;
    if (!Aiming()) return Refuse("at the end of the measured frames");
    const double total = std::chrono::duration<double>(frameEnd - start).count();
    std::printf("lancer play --bench: %s (%zu objects) with its lancer aiming, %s: %.1f frames per second, %.2f ms a frame, "
                "%.0f %% of it drawing (%.0f %% issuing the draw calls, %.0f %% while the driver draws and presents them)\n",
                levelName.c_str(), level.objects, drawnBy.c_str(), frames / total, 1000 * total / frames,
                100 * (drawSeconds + presentSeconds) / total, 100 * drawSeconds / total, 100 * presentSeconds / total);
    std::fflush(stdout);
    return true;
}

}  // namespace app
