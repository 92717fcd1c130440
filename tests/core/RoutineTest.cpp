// Timed sequences and delayed calls: waits on game time, real time, frames and conditions,
// nesting, time scales, and the end of a routine with its owner.

#include "CoreTestSupport.h"
#include "host/core/Time.h"

using namespace coretest;
using host::Object;
using host::Routine;
using host::Time;
using ::testing::ElementsAre;

namespace {

// Keeps the clock readings of the moment a routine finished. The starting values of -1 cannot be
// mistaken for real readings.
struct Seen {
    bool done = false;
    std::int64_t frame = -1;
    double gameTime = -1, realTime = -1;
    void Finish() {
        done = true;
        frame = Time::frameCount();
        gameTime = Time::time();
        realTime = Time::realtimeSinceStartup();
    }
};

// A coroutine keeps its own copies of its parameters across waits, but here that copies only the
// pointer. The Seen it points to must outlive the routine; the same goes for the counters and
// lists passed to the routines below.
Routine WaitGame(float seconds, Seen* seen) {
    co_await host::WaitForSeconds{seconds};
    seen->Finish();
}
Routine WaitReal(float seconds, Seen* seen) {
    co_await host::WaitForSecondsRealtime{seconds};
    seen->Finish();
}
// Notes the frame before each wait and once more after the last, so n waits give n + 1 entries.
Routine CountFrames(int n, std::vector<std::int64_t>* frames) {
    for (int i = 0; i < n; ++i) {
        frames->push_back(Time::frameCount());
        co_await host::NextFrame{};
    }
    frames->push_back(Time::frameCount());
}
Routine WaitFlag(const bool* flag, Seen* seen) {
    // Captures the pointer, not the value, so every check reads the flag as it is at that moment.
    co_await host::WaitUntil{[flag] { return *flag; }};
    seen->Finish();
}
Routine Child(Probe* p) {
    p->Mark("child begins");
    co_await host::NextFrame{};
    p->Mark("child middle");
    co_await host::WaitForSeconds{0.1f};
    p->Mark("child ends");
}
Routine Parent(Probe* p) {
    p->Mark("parent begins");
    co_await Child(p);
    p->Mark("parent resumes");
}
// Ticks once when started and once in each frame after that: three frames leave ticks at 4.
Routine Forever(Probe* p, int* ticks) {
    while (true) {
        ++*ticks;
        co_await host::NextFrame{};
    }
}
// Ends without a wait, so the object goes inactive while the parent is still busy starting this
// child. The co_return is needed, for without it the function would not be a coroutine.
Routine ChildThatDeactivates(Probe* p) {
    p->gameObject().SetActive(false);
    co_return;
}
Routine ParentOfDeactivator(Probe* p, bool* resumed) {
    co_await ChildThatDeactivates(p);
    *resumed = true;
}
// Stops itself while it is running: the code after the call still runs up to the next wait, and
// the routine does not come back from there. That leaves ticks at 2.
Routine StopsItself(Probe* p, int* ticks) {
    ++*ticks;
    co_await host::NextFrame{};
    ++*ticks;
    p->StopAllCoroutines();
    co_await host::NextFrame{};
    ++*ticks;  // never reached
}

class Routines : public HostTest {
protected:
    void SetUp() override {
        Start();
        probe = &H().CreateObject("R").AddComponent<Probe>();
    }
    // A plain pointer, so a test that destroys the component must not use it once that frame has
    // ended.
    Probe* probe = nullptr;
};

struct ScaleCase {
    const char* name;
    float scale;
    int framesToFinish;  // of 1/60 s for a wait of 1 s of game time; 0: never
};

class RoutineTimeScale : public Routines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, GameTimeWaitsFollowTheScaleAndRealTimeWaitsDoNot) {
    const auto& c = GetParam();
    Time::SetTimeScale(c.scale);
    Seen game, real;
    probe->StartCoroutine(WaitGame(1.0f, &game));
    probe->StartCoroutine(WaitReal(1.0f, &real));
    // At scale 0 the game wait does not end, so the limit of 400 frames stops the loop. That is
    // about 6.7 s of real time, well past the 1 s the other routine waits for.
    for (int i = 0; i < 400 && !game.done; ++i) H().Step(1.0 / 60);
    if (c.framesToFinish == 0) {
        EXPECT_FALSE(game.done) << "game time stands still at scale 0";
    } else {
        ASSERT_TRUE(game.done);
        EXPECT_NEAR(static_cast<double>(game.frame), c.framesToFinish, 1);
        EXPECT_GE(game.gameTime, 1.0 - 1e-6);
        // A wait ends in the first frame at or past its target, so it may overshoot by at most one
        // frame of game time, which is 0.45 / 60 = 0.0075 s in the slow case.
        EXPECT_LT(game.gameTime, 1.0 + c.scale / 60.0 + 1e-6);
    }
    // At scale 1 the loop stops in the frame the game wait ends, so the real-time wait must be
    // over by that same frame.
    ASSERT_TRUE(real.done);
    EXPECT_NEAR(static_cast<double>(real.frame), 60, 1);
    EXPECT_NEAR(real.realTime, 1.0, 1.0 / 60 + 1e-6);
}

// At scale 0.45 one second of game time takes 60 / 0.45 = 133.3 frames, so the wait ends in frame
// 134.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{"Normal", 1.0f, 60}, ScaleCase{"Slow", 0.45f, 134},
                                           ScaleCase{"Stopped", 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, AStoppedClockResumesWhereItLeftOff) {
    Seen game;
    probe->StartCoroutine(WaitGame(0.5f, &game));
    Frames(15);  // 0.25 s
    // The 200 stopped frames must add nothing to the 0.25 s already waited. After them 14 frames
    // bring the total to 0.483 s, still short, and two more pass 0.5 s.
    Time::SetTimeScale(0);
    Frames(200);
    EXPECT_FALSE(game.done);
    Time::SetTimeScale(1);
    Frames(14);
    EXPECT_FALSE(game.done);
    Frames(2);
    EXPECT_TRUE(game.done);
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    std::vector<std::int64_t> frames;
    Frames(2);
    probe->StartCoroutine(CountFrames(3, &frames));
    // Runs at once up to its first wait, then once in each following frame.
    EXPECT_THAT(frames, ElementsAre(2));
    Frames(5);
    // The 2 was written inside StartCoroutine. Frames 3, 4 and 5 each resume the routine once, the
    // last time to leave the loop and end.
    EXPECT_THAT(frames, ElementsAre(2, 3, 4, 5));
    EXPECT_EQ(H().RoutineCount(), 0u);
}

TEST_F(Routines, NextFrameAtScaleZeroStillAdvances) {
    Time::SetTimeScale(0);
    std::vector<std::int64_t> frames;
    probe->StartCoroutine(CountFrames(2, &frames));
    Frames(3);
    // Two waits make three entries: NextFrame counts frames, not game time, so such a routine runs
    // on while the game clock stands still.
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(Routines, WaitUntilResumesInTheFrameItsConditionHolds) {
    bool flag = false;
    Seen seen;
    probe->StartCoroutine(WaitFlag(&flag, &seen));
    Frames(10);
    EXPECT_FALSE(seen.done);
    // Ten frames have passed, so frame 12 is the second of the three run next. The third is there
    // to catch a routine that goes on one frame late, which would record 13.
    probe->onUpdate = [&](Probe&) { if (Time::frameCount() == 12) flag = true; };
    Frames(3);
    ASSERT_TRUE(seen.done);
    EXPECT_EQ(seen.frame, 12) << "checked after Update, in the same frame";
}

TEST_F(Routines, WaitUntilAlreadyTrueDoesNotWait) {
    bool flag = true;
    Seen seen;
    probe->StartCoroutine(WaitFlag(&flag, &seen));
    // No frame has run: the condition is tested as soon as the routine reaches the wait, still
    // inside StartCoroutine.
    EXPECT_TRUE(seen.done);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Journal().clear();
    probe->StartCoroutine(Parent(probe));
    EXPECT_THAT(Journal(), ElementsAre("R.parent begins", "R.child begins"));
    Frames(1);
    EXPECT_THAT(Journal(), ::testing::Contains("R.child middle"));
    EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("R.parent resumes")));
    // Ten frames are 0.167 s, enough for the child's wait of 0.1 s.
    Frames(10);
    // The probe's own hooks write to the same journal, so the routines' marks are picked out
    // before their order is compared.
    std::vector<std::string> marks;
    for (auto& e : Journal())
        if (e.find("child") != std::string::npos || e.find("parent") != std::string::npos) marks.push_back(e);
    EXPECT_THAT(marks, ElementsAre("R.parent begins", "R.child begins", "R.child middle", "R.child ends",
                                   "R.parent resumes"));
    EXPECT_EQ(H().RoutineCount(), 0u);
}

// ---------------------------------------------------------------- waiting on a child

// Frames at which each level of a chain of routines ended: a child waits `frames` frames (none:
// it ends without waiting), each parent marks the frame it went on in.
Routine Leaf(int frames, std::vector<std::int64_t>* ends) {
    for (int i = 0; i < frames; ++i) co_await host::NextFrame{};
    ends->push_back(Time::frameCount());
}
// Wraps the leaf in depth + 1 parents, each waiting on the next one down. Depth 4 gives five
// parents and a leaf, so six entries, written from the innermost level outwards.
Routine Level(int depth, int frames, std::vector<std::int64_t>* ends) {
    if (depth == 0) co_await Leaf(frames, ends);
    else co_await Level(depth - 1, frames, ends);
    ends->push_back(Time::frameCount());
}

struct ChainCase {
    const char* name;
    int depth;   // parents above the leaf, less one
    int frames;  // the leaf's wait
};

class RoutineChain : public Routines, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(RoutineChain, EveryParentGoesOnInTheFrameItsChildEnds) {
    const auto& c = GetParam();
    std::vector<std::int64_t> ends;
    // Makes the frame count 1 when the chain starts, which is the 1 in the expected value below.
    Frames(1);
    probe->StartCoroutine(Level(c.depth, c.frames, &ends));
    Frames(c.frames + 2);
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(c.depth + 2));
    // With depth 4 and a wait of 2 frames, all six entries must be 3. If a parent needed another
    // frame to notice its child's end, the delay would grow with each level.
    for (auto frame : ends) EXPECT_EQ(frame, 1 + c.frames);
    EXPECT_EQ(H().RoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chains, RoutineChain,
                         ::testing::Values(ChainCase{"ChildEndsAtOnce", 0, 0}, ChainCase{"ChildWaits", 0, 3},
                                           ChainCase{"DeepChainEndsAtOnce", 4, 0},
                                           ChainCase{"DeepChainWaits", 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine Ticker(int* ticks, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*ticks;
        co_await host::NextFrame{};
    }
}
Routine WaitsOnTicker(int* ticks, int frames, bool* resumed) {
    co_await Ticker(ticks, frames);
    *resumed = true;
}

TEST_F(Routines, StoppingAParentLetsItsChildRunOn) {
    int ticks = 0;
    bool resumed = false;
    const auto parent = probe->StartCoroutine(WaitsOnTicker(&ticks, 5, &resumed));
    Frames(1);
    probe->StopCoroutine(parent);
    EXPECT_EQ(H().RoutineCount(), 1u) << "the child";
    Frames(10);
    // The parent is stopped after two ticks, one at the start and one in the first frame. The
    // other three can come only from a child that runs on without it.
    EXPECT_EQ(ticks, 5) << "the child ran to its end";
    EXPECT_FALSE(resumed) << "a stopped parent never goes on";
    EXPECT_EQ(H().RoutineCount(), 0u);
}

TEST_F(Routines, ManyParentsWaitOnTheirChildrenAndAllGoOn) {
    std::vector<std::int64_t> ends;
    // Waits of 1, 2 and 3 frames are mixed, so some routines end while others are still waiting.
    // Each of the 500 chains writes two entries, one by the leaf and one by its parent.
    for (int i = 0; i < 500; ++i) probe->StartCoroutine(Level(0, 1 + i % 3, &ends));
    Frames(5);
    EXPECT_EQ(ends.size(), 1000u);
    EXPECT_EQ(H().RoutineCount(), 0u);
}

TEST_F(Routines, RoutinesEndWithTheirDestroyedComponent) {
    int ticks = 0;
    probe->StartCoroutine(Forever(probe, &ticks));
    Frames(3);
    EXPECT_EQ(ticks, 4);
    host::Destroy(*probe);
    Frames(1);  // still runs in the frame of the request
    // Read only now, because the tick in the frame of the request is allowed. From here on the
    // count must stand still.
    const int atDestroy = ticks;
    Frames(5);
    EXPECT_EQ(ticks, atDestroy);
    EXPECT_EQ(H().RoutineCount(), 0u);
}

TEST_F(Routines, RoutinesEndWhenTheirObjectIsDeactivated) {
    int ticks = 0;
    probe->StartCoroutine(Forever(probe, &ticks));
    Frames(2);
    probe->gameObject().SetActive(false);
    const int atStop = ticks;
    // No frame has run since SetActive, so that call itself ends the routines; destroying the
    // component lets them run until the frame ends.
    EXPECT_EQ(H().RoutineCount(), 0u);
    probe->gameObject().SetActive(true);
    Frames(5);
    EXPECT_EQ(ticks, atStop) << "reactivation does not bring a routine back";
}

TEST_F(Routines, DeactivatingAParentObjectEndsTheRoutinesBelowIt) {
    // Kid hangs below R and is never switched off itself, so its routine can end only through the
    // change in its parent.
    Object& child = H().CreateObject("Kid", &probe->transform());
    auto& kid = child.AddComponent<Probe>();
    int ticks = 0;
    kid.StartCoroutine(Forever(&kid, &ticks));
    probe->gameObject().SetActive(false);
    const int atStop = ticks;
    Frames(3);
    EXPECT_EQ(ticks, atStop);
}

TEST_F(Routines, StopCoroutineEndsOnlyThatRoutine) {
    int a = 0, b = 0;
    auto idA = probe->StartCoroutine(Forever(probe, &a));
    probe->StartCoroutine(Forever(probe, &b));
    Frames(1);
    probe->StopCoroutine(idA);
    Frames(3);
    // The first routine ticks at its start and in one frame before it is stopped, which makes 2.
    // The second goes on through all four frames: 1 + 4 = 5.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
}

TEST_F(Routines, ARoutineMayStopItsOwnOwnersRoutines) {
    int ticks = 0;
    probe->StartCoroutine(StopsItself(probe, &ticks));
    Frames(4);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(H().RoutineCount(), 0u);
}

TEST_F(Routines, AChildThatDeactivatesItsObjectAtOnceEndsTheParentSafely) {
    bool resumed = false;
    probe->StartCoroutine(ParentOfDeactivator(probe, &resumed));
    Frames(3);
    // The child returns normally, but by then the deactivation has ended the routines of the
    // object, so the parent must not go on.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(H().RoutineCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    probe->gameObject().SetActive(false);
    int ticks = 0;
    // The result tests false and ticks stays 0: not even the part of the body before its first
    // wait is run.
    EXPECT_FALSE(probe->StartCoroutine(Forever(probe, &ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.Matching({"cannot start"}).size(), 1u);
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnds) {
    // Takes the probe as a parameter and captures nothing. Captures would live in the lambda
    // object and have to be kept alive with it, while parameters are copied into the coroutine.
    auto fails = [](Probe*) -> Routine {
        co_await host::NextFrame{};
        throw std::runtime_error("routine broke");
    };
    probe->StartCoroutine(fails(probe));
    Frames(3);
    EXPECT_EQ(log.Matching({"routine broke", "Probe", "R"}).size(), 1u);
    EXPECT_EQ(H().RoutineCount(), 0u);
}

// ---------------------------------------------------------------- delayed calls

class Caller : public host::Component {
    HOST_COMPONENT(Caller)
public:
    int calls = 0;
    std::vector<double> at;
    void Fire() { ++calls; at.push_back(Time::time()); }
    // Does nothing, but gives IsInvoking and CancelInvoke a second method to tell apart from Fire.
    void Other() {}
};

class DelayedCalls : public HostTest {
protected:
    void SetUp() override {
        Start();
        caller = &H().CreateObject("C").AddComponent<Caller>();
    }
    Caller* caller = nullptr;
};

TEST_F(DelayedCalls, RunOnceOnGameTime) {
    caller->Invoke(&Caller::Fire, 0.5f);
    EXPECT_TRUE(caller->IsInvoking(&Caller::Fire));
    EXPECT_FALSE(caller->IsInvoking(&Caller::Other));
    // 0.483 s, just short of the delay; the two frames after the check reach 0.517 s.
    Frames(29);
    EXPECT_EQ(caller->calls, 0);
    Frames(2);
    EXPECT_EQ(caller->calls, 1);
    ASSERT_EQ(caller->at.size(), 1u);
    EXPECT_NEAR(caller->at[0], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(caller->IsInvoking());
    // One more second, to show that the call does not repeat.
    Frames(60);
    EXPECT_EQ(caller->calls, 1);
}

TEST_F(DelayedCalls, FollowTheTimeScale) {
    Time::SetTimeScale(0);
    caller->Invoke(&Caller::Fire, 0.1f);
    Frames(120);
    EXPECT_EQ(caller->calls, 0);
    Time::SetTimeScale(0.45f);
    Frames(13);  // 0.0975 s of game time
    EXPECT_EQ(caller->calls, 0);
    // 15 frames at scale 0.45 make 0.1125 s of game time, past the delay of 0.1 s. The 120 frames
    // at scale 0 counted for nothing.
    Frames(2);
    EXPECT_EQ(caller->calls, 1);
}

TEST_F(DelayedCalls, RepeatUntilCancelled) {
    // The first call comes after 0.1 s and the others 0.25 s apart. The fifth would be due at 1.1
    // s, after the 60 frames have ended.
    caller->InvokeRepeating(&Caller::Fire, 0.1f, 0.25f);
    Frames(60);  // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(caller->calls, 4);
    caller->CancelInvoke(&Caller::Fire);
    Frames(60);
    EXPECT_EQ(caller->calls, 4);
}

TEST_F(DelayedCalls, EndWithTheirComponent) {
    caller->Invoke(&Caller::Fire, 0.1f);
    host::Ref<Caller> ref(caller);
    host::Destroy(caller->gameObject());
    // The object is gone after the first frame, and 30 frames reach 0.5 s, well past the 0.1 s at
    // which the call was due.
    Frames(30);
    EXPECT_FALSE(ref);  // and nothing was called on a freed component (ASan would tell)
}

TEST_F(DelayedCalls, CancelInvokeWithoutAMethodCancelsAll) {
    caller->Invoke(&Caller::Fire, 0.1f);
    caller->Invoke(&Caller::Other, 0.1f);
    caller->CancelInvoke();
    // Two different methods were pending, so cancelling just one of them would still give true
    // here.
    EXPECT_FALSE(caller->IsInvoking());
    Frames(30);
    EXPECT_EQ(caller->calls, 0);
}

// ---------------------------------------------------------------- the clock and physics steps

struct StepCase {
    const char* name;
    float scale;
    int frames;
    double dt;
    int steps;
};

class PhysicsSteps : public HostTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, FixedStepsFollowGameTime) {
    const auto& c = GetParam();
    Start();
    auto& p = H().CreateObject("P").AddComponent<Probe>();
    int steps = 0, maxPerFrame = 0, thisFrame = 0;
    bool deltaOk = true;
    p.onFixedUpdate = [&](Probe&) {
        ++steps;
        ++thisFrame;
        // One wrong step leaves deltaOk false for good. Inside FixedUpdate, deltaTime must give
        // the fixed step and not the length of the frame.
        deltaOk = deltaOk && Time::deltaTime() == Time::fixedDeltaTime() && Time::inFixedTimeStep();
    };
    Time::SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) {
        thisFrame = 0;
        H().Step(c.dt);
        maxPerFrame = std::max(maxPerFrame, thisFrame);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(deltaOk);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // Frames shorter than a step can bring at most one step each, so two in one frame would mean
    // that steps bunch up. The clamped long frame is left out because its 16 steps all fall in one
    // frame.
    if (c.dt * c.scale < 0.02) {
        EXPECT_LE(maxPerFrame, 1);
    }
}

// Where the clock runs, the totals stay clear of a whole number of steps, so rounding cannot tip
// the count: 0.983 s is 49.17 steps and 1/3 s is 16.67. A 60th frame in the normal case would land
// right on step 50.
INSTANTIATE_TEST_SUITE_P(
    Scales, PhysicsSteps,
    ::testing::Values(StepCase{"Normal", 1.0f, 59, 1.0 / 60, 49},         // 0.983 s
                      StepCase{"Slow", 0.45f, 100, 1.0 / 60, 37},         // 0.75 s: 37.5 steps
                      StepCase{"Stopped", 0.0f, 100, 1.0 / 60, 0},
                      StepCase{"LongFrameIsClamped", 1.0f, 1, 1.0, 16}),  // 1/3 s at most
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ClocksReportScaledAndUnscaledTime) {
    Time::SetTimeScale(0.45f);
    double updateDelta = -1;
    probe->onUpdate = [&](Probe&) { updateDelta = Time::deltaTime(); };
    // Ten frames of 0.02 s at scale 0.45 give a delta of 0.009 s and a game time of 0.09 s,
    // against 0.2 s on the unscaled clocks.
    Frames(10, 0.02);
    EXPECT_NEAR(updateDelta, 0.009, 1e-6);
    EXPECT_NEAR(Time::time(), 0.09, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-5);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2, 1e-9);
    EXPECT_EQ(Time::frameCount(), 10);
    // A negative scale is held at 0, so game time can stop but not run backwards.
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace

// Stands outside the unnamed namespace, whose members can still be named without a qualifier from
// the scope around it.
HOST_REGISTER_COMPONENT(Caller);
