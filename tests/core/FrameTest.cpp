// The frame and its re-entrancy: the order of a frame's phases, hooks that free memory or load
// a scene while a pass walks its components, templates copied while a scene wakes, and the
// host's own shut-down.

#include "CoreTestSupport.h"
#include "host/core/Time.h"

using namespace coretest;
using host::Object;
using ::testing::ElementsAre;

namespace {

// Marks every phase it takes part in: its hooks, a routine and a repeating delayed call.
class Phases final : public host::Component {
    HOST_COMPONENT(Phases)
public:
    // Both start here, outside any frame phase of their own, and from then on mark once a frame:
    // the routine by waiting for the next frame, the call by repeating every 1/60 s.
    void Start() override {
        StartCoroutine(EveryFrame());
        InvokeRepeating(&Phases::Call, 0, 1.0f / 60);
    }
    void FixedUpdate() override { Journal().push_back("FixedUpdate"); }
    void Update() override { Journal().push_back("Update"); }
    void LateUpdate() override { Journal().push_back("LateUpdate"); }
    void Call() { Journal().push_back("delayed call"); }
    host::Routine EveryFrame() {
        while (true) {
            // Waits before marking, so the first "routine" entry comes a frame after Start.
            co_await host::NextFrame{};
            Journal().push_back("routine");
        }
    }
};

// Stands for the physics world: its step follows the components' FixedUpdate.
class StepSystem final : public host::System {
public:
    void OnInput() override { Journal().push_back("input"); }
    void OnFixedStep(float) override { Journal().push_back("physics step"); }
    void OnRender() override { Journal().push_back("render"); }
};

class Frame : public HostTest {};

TEST_F(Frame, PhasesRunInTheirPromisedOrder) {
    Start();
    H().AddSystem<StepSystem>();
    H().CreateObject("P").AddComponent<Phases>();
    // 0.01 s is too short for a fixed step. With the 0.02 s below the clock has 0.03 s, which must
    // give exactly one, hence a single FixedUpdate and physics step in the list.
    Frames(1, 0.01);  // starts; no physics step yet
    Journal().clear();
    H().Step(0.02);   // one physics step due
    EXPECT_THAT(Journal(), ElementsAre("input", "FixedUpdate", "physics step", "Update", "routine", "delayed call",
                                       "LateUpdate", "render"));
}

// ---------------------------------------------------------------- freeing while a pass runs

const char* const Row = R"({"objects": [
  {"name": "P0", "components": [{"type": "Probe"}]}, {"name": "P1", "components": [{"type": "Probe"}]},
  {"name": "P2", "components": [{"type": "Probe"}]}, {"name": "P3", "components": [{"type": "Probe"}]},
  {"name": "P4", "components": [{"type": "Probe"}]}, {"name": "P5", "components": [{"type": "Probe"}]},
  {"name": "P6", "components": [{"type": "Probe"}]}, {"name": "P7", "components": [{"type": "Probe"}]}
]})";
const char* const Next = R"({"objects": [{"name": "N", "components": [{"type": "Probe"}]}]})";

enum class Asked { Reclaim, LoadScene };

struct FreeCase {
    const char* name;
    Asked asked;
    const char* hook;  // the hook of P4 that asks, after P1 destroyed P2 in its Update
};

class FreeingFromAHook : public HostTest, public ::testing::WithParamInterface<FreeCase> {
protected:
    void SetUp() override {
        // The order fixes the indices: Row is scene 0 and Next is scene 1, the one Ask loads.
        Start({{"Row", Row}, {"Next", Next}});
        ASSERT_TRUE(H().LoadSceneNow(0));
        Frames(1);
        // A template nothing holds: a reclaim frees it.
        dir.Write("templates/Spare.json", R"({"name": "Spare", "children": [{"name": "S"}]})");
        // The result is tested and not kept, which leaves the template without a holder. Its two
        // objects count in ObjectCount until a reclaim.
        ASSERT_TRUE(H().Content().LoadTemplate("templates/Spare"));
        Journal().clear();
        trace.ClearRecords();
    }

public:
    // Public because the routine in the test calls it through a FreeingFromAHook pointer, and a
    // derived class may not reach a protected member that way. The load reports true at once,
    // although the switch of scene waits for the end of the frame.
    void Ask() {
        if (GetParam().asked == Asked::Reclaim) H().ReclaimUnusedMemory();
        else EXPECT_TRUE(H().LoadSceneNow(1));
    }
};

TEST_P(FreeingFromAHook, WaitsForTheEndOfTheFrame) {
    const auto& c = GetParam();
    // Leaves an object awaiting destruction while the pass goes on, so the request from P4 meets a
    // scene that already has something to free.
    Get<Probe>("P1").onUpdate = [this](Probe&) { host::Destroy(Find("P2")); };
    const std::string hook = c.hook;
    auto& asker = Get<Probe>("P4");
    if (hook == "Update") asker.onUpdate = [this](Probe&) { Ask(); };
    if (hook == "LateUpdate") asker.onLateUpdate = [this](Probe&) { Ask(); };
    // The fixture is passed as an argument, not captured: a coroutine copies its parameters into
    // its own frame, while captures live in the lambda object, which is gone once this statement
    // ends.
    if (hook == "routine")
        asker.StartCoroutine([](FreeingFromAHook* t) -> host::Routine {
            co_await host::NextFrame{};
            t->Ask();
        }(this));
    // Here the request comes from P2 itself while it is being destroyed, so P4 asks nothing.
    if (hook == "OnDestroy") Get<Probe>("P2").onDestroy = [this](Probe&) { Ask(); };
    // Taken with P2 and the spare template still present, so a reclaim has to lower it by three.
    const std::size_t before = H().ObjectCount();

    Frames(1);

    // Every component after the asking one still had its turn in this frame.
    EXPECT_EQ(JournalOf("Update").size(), 8u);
    // Eight again, P2 included: Destroy lets an object finish the frame. Freeing it or switching
    // scene during a pass would give fewer.
    EXPECT_EQ(JournalOf("LateUpdate").size(), 8u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    if (c.asked == Asked::Reclaim) {
        auto os = trace.Records("os");
        ASSERT_EQ(os.size(), 1u);
        EXPECT_EQ(os[0]["op"], "reclaimMemory");
        // Counts templates, not objects: one template went, with its two objects.
        EXPECT_EQ(os[0]["released"], 1);
        EXPECT_EQ(H().ObjectCount(), before - 1 - 2) << "P2 and the spare template's two objects";
        EXPECT_EQ(H().Find("P2"), nullptr);
    } else {
        EXPECT_EQ(H().ActiveScene(), 1);
        EXPECT_NE(H().Find("N"), nullptr);
        // P4 belonged to Row, so the old scene has gone by the time Step returns.
        EXPECT_EQ(H().Find("P4"), nullptr);
    }
}

// The name generator uses the first field as the test's suffix, so names must be unique and free
// of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Hooks, FreeingFromAHook,
                         ::testing::Values(FreeCase{"ReclaimInUpdate", Asked::Reclaim, "Update"},
                                           FreeCase{"ReclaimInARoutine", Asked::Reclaim, "routine"},
                                           FreeCase{"ReclaimInLateUpdate", Asked::Reclaim, "LateUpdate"},
                                           FreeCase{"ReclaimInOnDestroy", Asked::Reclaim, "OnDestroy"},
                                           FreeCase{"LoadInUpdate", Asked::LoadScene, "Update"},
                                           FreeCase{"LoadInARoutine", Asked::LoadScene, "routine"},
                                           FreeCase{"LoadInOnDestroy", Asked::LoadScene, "OnDestroy"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Frame, TheLowMemoryAnswerMayReclaimAtOnceOutsideAFrame) {
    Start();
    dir.Write("templates/Spare.json", R"({"name": "Spare"})");
    ASSERT_TRUE(H().Content().LoadTemplate("templates/Spare"));
    const std::size_t before = H().ObjectCount();
    H().lowMemory.Connect([this] { H().ReclaimUnusedMemory(); });
    H().NotifyLowMemory();
    // No frame runs between the notice and this check, so the reclaim must have happened inside
    // the call.
    EXPECT_EQ(H().ObjectCount(), before - 1);
}

TEST_F(Frame, LoadingASceneThatDoesNotExistFromAHookIsRefused) {
    Start({{"Row", Row}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    // Starts as true, so the false below proves both that the hook ran and that the load was
    // refused.
    bool loaded = true;
    Get<Probe>("P0").onUpdate = [&](Probe&) { loaded = H().LoadSceneNow(5); };
    // The second frame would show a refused load that had still been queued for the end of the
    // first.
    Frames(2);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(H().ActiveScene(), 0);
    EXPECT_NE(H().Find("P7"), nullptr);
}

// ---------------------------------------------------------------- waking

// Copies its template in its Awake, as a level spawner does.
class Spawner final : public host::Component {
    HOST_COMPONENT(Spawner)
public:
    host::TemplateRef Spawn;
    void Fields(host::FieldVisitor& v) override { v("Spawn", Spawn); }
    void Awake() override {
        // Marked before the copy is made, so the copy's entries appear between this object's Awake
        // and its OnEnable.
        Journal().push_back(gameObject().name + ".Awake");
        // An empty reference makes no copy. Instantiate wakes the copy before it returns, in the
        // middle of the scene's own waking.
        if (Spawn) host::Instantiate(*Spawn);
    }
    void OnEnable() override { Journal().push_back(gameObject().name + ".OnEnable"); }
};

TEST_F(Frame, ACopyMadeInAnAwakeWakesWholeBeforeTheRestOfTheScene) {
    dir.Write("templates/X.json", R"({"name": "X", "components": [{"type": "Probe"}],
      "children": [{"name": "Y", "components": [{"type": "Probe"}]}]})");
    Start({{"S", R"({"objects": [
      {"name": "A", "components": [{"type": "Spawner", "Spawn": {"template": "templates/X"}}]},
      {"name": "B", "components": [{"type": "Probe", "Buddy": {"ref": "C"}}]},
      {"name": "C", "components": [{"type": "Probe"}]}
    ]})"}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    // X and its child Y finish Awake and OnEnable before A is enabled, and B and C wait until A is
    // through. Within the copy the parent comes before the child, and each object is enabled right
    // after its own Awake.
    EXPECT_THAT(Journal(), ElementsAre("A.Awake", "X.Awake", "X.OnEnable", "Y.Awake", "Y.OnEnable", "A.OnEnable",
                                       "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"));
    // B refers to C, which comes later in the scene and wakes after it, so references have to be
    // resolved before the first Awake.
    EXPECT_TRUE(Get<Probe>("B").buddyAtAwake) << "the outer batch still wakes with its references resolved";
}

// ---------------------------------------------------------------- shut-down

// A system and one that holds a part of it, as a client's thread holds the sandbox timeline.
struct Registry final : host::System {
    ~Registry() override { gone = true; }
    // Static, so that the flag can still be read after the system is destroyed.
    static inline bool gone = false;
};
struct Member final : host::System {
    ~Member() override { registryGoneFirst = Registry::gone; }
    static inline bool registryGoneFirst = false;
};

TEST_F(Frame, SystemsGoInTheReverseOfTheOrderTheyWereAdded) {
    Registry::gone = false;
    // Set to the failing value: the check passes only if Member's destructor ran and found
    // Registry still there. Both flags are set here because statics keep their values when the
    // test repeats in one process.
    Member::registryGoneFirst = true;
    {
        host::Host h;
        h.AddSystem<Registry>();
        h.AddSystem<Member>();
    }
    EXPECT_FALSE(Member::registryGoneFirst);
    EXPECT_TRUE(Registry::gone);
}

}  // namespace

HOST_REGISTER_COMPONENT(Phases);
// The scene above names "Spawner" as text, so creating it depends on this registration.
HOST_REGISTER_COMPONENT(Spawner);
