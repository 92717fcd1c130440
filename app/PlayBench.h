#pragma once
// `lancer play --bench`: the heaviest level of the content (the most objects) built straight
// into the game area, without the splash scene (so no services start), its lancer aiming under
// a finger that drags from side to side every frame so its aim line is drawn. After a warm-up it
// measures a run of frames drawn as fast as the window allows and prints the frames per
// second, the mean frame time and the share of it spent drawing. The stored level number is
// left alone: the level is played as a tester's level, whose win does not advance.

#include <chrono>
#include <string>
#include <utility>

#include "app/HeaviestLevel.h"

namespace lancer {
class SpringLancerInput;
}  // namespace lancer

namespace app {

class Session;

class PlayBench {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int WARM_UP_FRAMES = 60;
    static constexpr int MEASURED_FRAMES = 600;

    // `drawnBy` names the window's size and renderer in the printed line.
    PlayBench(Session& session, std::string drawnBy) : session(session), drawnBy(std::move(drawnBy)) {}

    // Loads the game area at the heaviest level in place of the first scene; false, logged,
    // when the content has no level.
    bool Start();
    // Before each frame: the finger goes down once the level's lancer is there, then drags.
    void BeforeFrame();
    // After each frame drawn and presented, with what its drawing cost. True once the run is
    // over: the figures printed, or the measurement refused (see Failed).
    bool AfterFrame(Clock::time_point frameStart, Clock::time_point frameEnd, double drawSeconds, double presentSeconds);
    // The measurement could not show what it is for (the lancer not aiming when it began or
    // when it ended); said on standard error.
    bool Failed() const { return failed; }

private:
    bool Aiming() const;
    bool Refuse(const char* when);

    Session& session;
    std::string drawnBy;
    HeaviestLevel level;
    std::string levelName;
    lancer::SpringLancerInput* mainLancer = nullptr;
    bool fingerDown = false;
    float side = DRAG_PIXELS;
    int frames = -WARM_UP_FRAMES;
    Clock::time_point start;
    double drawSeconds = 0, presentSeconds = 0;  // over the measured frames
    bool failed = false;

    static constexpr float DRAG_PIXELS = 40;
};

}  // namespace app
