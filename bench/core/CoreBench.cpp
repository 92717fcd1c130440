// The frame loop and template copies at the sizes the game reaches:
//   a frame of 1,000 objects with three components each (target: at most 50 us),
//   instantiating a 200-object template (target: at most 1 ms),
//   8,000 routines waiting on the clock, and 4,000 routines each waiting on a child routine
//   (the two should cost about the same).

#include <benchmark/benchmark.h>

#include "host/core/ComponentRegistry.h"
#include "host/core/ContentLoader.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Template.h"
#include "host/core/Time.h"

namespace {

// Moves its object a little every frame, as a mover does.
class BenchMover final : public host::Component {
    HOST_COMPONENT(BenchMover)
public:
    host::Vector3 Velocity{0.1f, 0, 0.2f};
    void Fields(host::FieldVisitor& v) override { v("Velocity", Velocity); }
    void Update() override { transform().SetLocalPosition(transform().localPosition() + Velocity * host::Time::deltaTime()); }
};

// Reads where its object is after everything moved, as a follower or a camera does.
class BenchWatcher final : public host::Component {
    HOST_COMPONENT(BenchWatcher)
public:
    host::Ref<host::Transform> Target;
    float Distance = 0;
    void Fields(host::FieldVisitor& v) override { v("Target", Target); }
    void LateUpdate() override {
        if (Target) Distance = glm::length(Target->position() - transform().position());
    }
};

// Counts physics steps and turns, as a body-driven part does.
class BenchSpinner final : public host::Component {
    HOST_COMPONENT(BenchSpinner)
public:
    float Rate = 30;
    int Steps = 0;
    void Fields(host::FieldVisitor& v) override { v("Rate", Rate); }
    void FixedUpdate() override { ++Steps; }
    void Update() override { transform().Rotate(host::Vector3{0, 1, 0}, Rate * host::Time::deltaTime()); }
};

HOST_REGISTER_COMPONENT(BenchMover);
HOST_REGISTER_COMPONENT(BenchWatcher);
HOST_REGISTER_COMPONENT(BenchSpinner);

// A level's pieces: every component has per-frame hooks and reads its placement, one object
// in ten moves and turns (the rest stand still, as most of a level does).
class BenchPiece final : public host::Component {
    HOST_COMPONENT(BenchPiece)
public:
    bool Moves = false;
    float Height = 0;
    int Steps = 0;
    void Fields(host::FieldVisitor& v) override { v("Moves", Moves); }
    void FixedUpdate() override { ++Steps; }
    void Update() override {
        if (Moves) transform().SetLocalPosition(transform().localPosition() + host::Vector3{0, 0.01f, 0});
    }
    void LateUpdate() override { Height = transform().position().y; }
};
HOST_REGISTER_COMPONENT(BenchPiece);

// 1,000 objects as 100 roots with 9 children each (objects under moving parents, as in a
// level); `equip` adds each object's three components. Then the frames are timed.
template <class Equip>
void RunFrames(benchmark::State& state, Equip equip) {
    host::Log::SetEchoEnabled(false);
    host::Host h;
    host::Transform* lastRoot = nullptr;
    for (int i = 0; i < 1000; ++i) {
        host::Transform* parent = (i % 10 == 0) ? nullptr : lastRoot;
        host::Object& o = h.CreateObject("O" + std::to_string(i), parent);
        if (!parent) lastRoot = &o.transform();
        equip(o, i, *lastRoot);
    }
    h.Step(1.0 / 60);
    for (auto _ : state) h.Step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(h.ObjectCount());
}

void FrameOf1000Objects(benchmark::State& state) {
    RunFrames(state, [](host::Object& o, int i, host::Transform&) {
        for (int k = 0; k < 3; ++k) o.AddComponent<BenchPiece>().Moves = (k == 0 && i % 10 == 0);
    });
}
BENCHMARK(FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// The worst case: every object moves, turns and reads where it and its parent are.
void FrameOf1000MovingObjects(benchmark::State& state) {
    RunFrames(state, [](host::Object& o, int, host::Transform& root) {
        o.AddComponent<BenchMover>();
        o.AddComponent<BenchWatcher>().Target = &root;
        o.AddComponent<BenchSpinner>();
    });
}
BENCHMARK(FrameOf1000MovingObjects)->Unit(benchmark::kMicrosecond);

// Routines that wait and are not due: a timed service keeps many of them.
class BenchWaiter final : public host::Component {
    HOST_COMPONENT(BenchWaiter)
public:
    host::Routine Sleep() { co_await host::WaitForSeconds{1e6f}; }
    host::Routine Parent() { co_await Sleep(); }
};
HOST_REGISTER_COMPONENT(BenchWaiter);

template <class Start>
void RunWaitingRoutines(benchmark::State& state, Start start) {
    host::Log::SetEchoEnabled(false);
    host::Host h;
    auto& waiter = h.CreateObject("Waiter").AddComponent<BenchWaiter>();
    for (int i = 0; i < 4000; ++i) start(waiter);
    h.Step(1.0 / 60);
    for (auto _ : state) h.Step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(h.RoutineCount());
}

void FrameOf8000WaitingRoutines(benchmark::State& state) {
    RunWaitingRoutines(state, [](BenchWaiter& w) {
        w.StartCoroutine(w.Sleep());
        w.StartCoroutine(w.Sleep());
    });
}
BENCHMARK(FrameOf8000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void FrameOf4000ParentsWaitingOnChildren(benchmark::State& state) {
    RunWaitingRoutines(state, [](BenchWaiter& w) { w.StartCoroutine(w.Parent()); });
}
BENCHMARK(FrameOf4000ParentsWaitingOnChildren)->Unit(benchmark::kMicrosecond);

std::string TemplateText(int objects) {
    // A root with rows of 9 children, each child with two components, references inside.
    std::string children;
    int made = 1;
    for (int row = 0; made < objects; ++row) {
        std::string kids;
        const int rowStart = made;
        ++made;
        for (int k = 0; k < 9 && made < objects; ++k, ++made) {
            kids += std::string(kids.empty() ? "" : ",") + R"({"name": "K)" + std::to_string(k) +
                    R"(", "position": [1, 0, 0], "components": [{"type": "BenchMover", "Velocity": [0, 1, 0]},
                      {"type": "BenchWatcher", "Target": {"ref": "R)" + std::to_string(row) +
                    R"(", "component": "Transform"}}]})";
        }
        (void)rowStart;
        children += std::string(children.empty() ? "" : ",") + R"({"name": "R)" + std::to_string(row) +
                    R"(", "components": [{"type": "BenchSpinner"}], "children": [)" + kids + "]}";
    }
    return R"({"name": "Level", "components": [{"type": "BenchSpinner"}], "children": [)" + children + "]}";
}

void InstantiateTemplateOf200Objects(benchmark::State& state) {
    host::Log::SetEchoEnabled(false);
    host::Host h;
    auto level = h.Content().TemplateFromText(TemplateText(200), "bench/Level");
    if (!level) {
        state.SkipWithError("the template did not build");
        return;
    }
    std::size_t count = 0;
    for (auto _ : state) {
        host::Object* copy = h.Instantiate(*level);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        count = h.ObjectCount();
        h.Destroy(*copy);
        h.Step(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(count - 200);  // live copy, without the template
}
BENCHMARK(InstantiateTemplateOf200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
