// Lifecycle of objects and components: hook order, activation, destruction at the end of the
// frame, and components that come and go while the frame runs.

#include "CoreTestSupport.h"

using namespace coretest;
using host::Object;
using ::testing::ElementsAre;

namespace {

// A refers to its own child B by path, which can be resolved only once B exists. Waking A while
// the scene was still being built would therefore show as a missing buddy in its Awake.
const char* const TwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "Count": 7, "Buddy": {"ref": "A/B"}}],
   "children": [{"name": "B", "components": [{"type": "Probe"}]}]}
]})";

class Lifecycle : public HostTest {};

// The lists show two different orders. On loading, each object gets Awake and OnEnable together
// before the next object wakes; within a frame, one hook runs over all the objects before the next
// hook begins.
TEST_F(Lifecycle, HooksRunInOrderAcrossTheFirstFrames) {
    Start({{"Main", TwoProbes}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    // Built whole, then woken: every Awake sees its fields and references.
    EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
    EXPECT_EQ(Get<Probe>("A").countAtAwake, 7);
    EXPECT_TRUE(Get<Probe>("A").buddyAtAwake);

    Journal().clear();
    H().Step(1.0 / 60);  // game time 0.0167: no physics step is due yet
    EXPECT_THAT(Journal(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));

    // Cleared again so that the next list covers one frame alone. Start is missing from it because
    // both probes have had theirs.
    Journal().clear();
    H().Step(1.0 / 60);  // 0.0333: one step of 0.02
    EXPECT_THAT(Journal(), ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                                       "B.LateUpdate"));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstFixedUpdate) {
    Start();
    Object& o = H().CreateObject("P");
    o.AddComponent<Probe>();
    // 0.05 s holds two whole steps of 0.02 s with 0.01 s left over. Both fall between Start and
    // the frame's single Update.
    H().Step(0.05);  // two physics steps due in the first frame
    EXPECT_THAT(Journal(), ElementsAre("P.Awake", "P.OnEnable", "P.Start", "P.FixedUpdate", "P.FixedUpdate", "P.Update",
                                       "P.LateUpdate"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Start({{"Main", TwoProbes}});
    H().LoadSceneNow(0);
    Frames(1);
    Object& a = Find("A");
    // The Refs turn false when their targets end, so the test can ask about A and the probe on B
    // after the step, when the plain reference to A must no longer be used.
    host::Ref<Object> refA(&a);
    host::Ref<Probe> refB(Find("A/B").GetComponent<Probe>());
    Journal().clear();

    // The object asks for its own end in the middle of a frame; the rest of that frame still has
    // to run for it and its child.
    Get<Probe>("A").onUpdate = [](Probe& self) { host::Destroy(self.gameObject()); };
    H().Step(1.0 / 60);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(H().Find("A"), nullptr);
    EXPECT_EQ(H().ObjectCount(), 0u);
    // Disabled first, then destroyed, parent and child alike, after every LateUpdate.
    const auto& j = Journal();
    // Gives an event's position in the journal, or the journal's length if the event is missing. A
    // missing event therefore fails on the left of the comparisons below but would pass on the
    // right; the count of OnDestroy entries covers that side.
    auto at = [&](const std::string& e) { return std::find(j.begin(), j.end(), e) - j.begin(); };
    EXPECT_LT(at("B.LateUpdate"), at("A.OnDisable"));
    EXPECT_LT(at("A.OnDisable"), at("A.OnDestroy"));
    EXPECT_LT(at("B.OnDisable"), at("B.OnDestroy"));
    EXPECT_EQ(JournalOf("OnDestroy").size(), 2u);

    Journal().clear();
    Frames(3);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(Lifecycle, ReferencesStayValidUntilTheFrameEnds) {
    Start();
    Object& a = H().CreateObject("A");
    Object& b = H().CreateObject("B");
    auto& pa = a.AddComponent<Probe>();
    pa.Target = &b;
    bool sawTargetAfterDestroy = false;
    pa.onUpdate = [&](Probe& self) {
        host::Destroy(b);
        // Looks from inside the same Update that made the request: the Ref still yields b, while
        // IsDestroying already tells that b is on its way out.
        sawTargetAfterDestroy = self.Target.Get() == &b && b.IsDestroying();
    };
    Frames(1);
    EXPECT_TRUE(sawTargetAfterDestroy);
    // The frame has ended, and the same Ref now reads as null though nobody assigned to it.
    EXPECT_EQ(pa.Target.Get(), nullptr);
    EXPECT_FALSE(pa.Target);
}

// The string both picks the callback to set and names the test case. It must match one of the
// comparisons in the test, and GoogleTest accepts only letters, digits and underscores in such a
// name.
struct DestroyCase {
    const char* hook;
};

class DestroyDuringHook : public HostTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyDuringHook, SelfDestroyInAHookEndsTheObjectOnce) {
    Start();
    Object& o = H().CreateObject("S");
    auto& p = o.AddComponent<Probe>();
    // A second component on the same object, so that two OnDestroy entries are due: the whole
    // object must end, not just the probe that asked for it.
    auto& sibling = o.AddComponent<Probe>();
    (void)sibling;
    const std::string hook = GetParam().hook;
    auto kill = [](Probe& self) { host::Destroy(self.gameObject()); };
    if (hook == "Start") p.onStart = kill;
    if (hook == "FixedUpdate") p.onFixedUpdate = kill;
    if (hook == "Update") p.onUpdate = kill;
    if (hook == "LateUpdate") p.onLateUpdate = kill;
    if (hook == "OnDisable") {
        p.onDisable = kill;
        // No frame raises OnDisable by itself, so the test switches the object off. The hook runs
        // within this call, and the step below has the destruction left to carry out.
        o.SetActive(false);
    }
    host::Ref<Object> ref(&o);
    // Long enough for physics steps to be due; after a frame of 1/60 s the FixedUpdate case would
    // not have run its hook yet.
    H().Step(0.05);
    EXPECT_FALSE(ref) << hook;
    EXPECT_EQ(JournalOf("OnDestroy").size(), 2u) << hook;
    Journal().clear();
    Frames(2);
    EXPECT_TRUE(Journal().empty()) << hook;
}

INSTANTIATE_TEST_SUITE_P(Hooks, DestroyDuringHook,
                         ::testing::Values(DestroyCase{"Start"}, DestroyCase{"FixedUpdate"}, DestroyCase{"Update"},
                                           DestroyCase{"LateUpdate"}, DestroyCase{"OnDisable"}),
                         [](const auto& info) { return std::string(info.param.hook); });

TEST_F(Lifecycle, DestroyingAnotherObjectFromOnDestroyAlsoEndsIt) {
    Start();
    Object& a = H().CreateObject("A");
    Object& b = H().CreateObject("B");
    // B is asked to go only while A is already being destroyed at the end of the frame. The single
    // step below must still finish both, so requests made during destruction are carried out in
    // the same frame.
    a.AddComponent<Probe>().onDestroy = [&b](Probe&) { host::Destroy(b); };
    b.AddComponent<Probe>();
    host::Ref<Object> refB(&b);
    host::Destroy(a);
    H().Step(1.0 / 60);
    EXPECT_FALSE(refB);
    EXPECT_EQ(H().ObjectCount(), 0u);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Start();
    Object& a = H().CreateObject("A");
    Object& c = H().CreateObject("C");
    bool added = false;
    a.AddComponent<Probe>().onUpdate = [&](Probe&) {
        // The hook runs again in the second frame; the flag keeps it from adding another probe
        // then.
        if (!added) { added = true; c.AddComponent<Probe>(); }
    };
    Frames(1);
    // A copy, because the journal is cleared before the second frame.
    const auto afterFirst = Journal();
    EXPECT_NE(std::find(afterFirst.begin(), afterFirst.end(), "C.Awake"), afterFirst.end());
    EXPECT_NE(std::find(afterFirst.begin(), afterFirst.end(), "C.OnEnable"), afterFirst.end());
    // LateUpdate was still to come when the probe was added, yet it must not reach a component
    // that has not had its Start.
    for (const char* none : {"C.Start", "C.Update", "C.LateUpdate", "C.FixedUpdate"})
        EXPECT_EQ(std::find(afterFirst.begin(), afterFirst.end(), none), afterFirst.end()) << none;
    Journal().clear();
    Frames(1);
    const auto& j = Journal();
    auto start = std::find(j.begin(), j.end(), "C.Start");
    auto update = std::find(j.begin(), j.end(), "C.Update");
    // Without these two checks a missing C.Update would be the end iterator and still pass the
    // comparison of positions.
    ASSERT_NE(start, j.end());
    ASSERT_NE(update, j.end());
    EXPECT_LT(start, update);
}

TEST_F(Lifecycle, SetActiveRaisesDisableAndEnableDownTheHierarchy) {
    Start({{"Main", TwoProbes}});
    H().LoadSceneNow(0);
    Frames(1);
    Journal().clear();
    Object& a = Find("A");
    a.SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("A.OnDisable", "B.OnDisable"));
    // B keeps its own active flag and is inactive only through its parent, which is why switching
    // A on again is enough to bring B back.
    EXPECT_FALSE(Find("A/B").activeInHierarchy());
    EXPECT_TRUE(Find("A/B").activeSelf());
    Journal().clear();
    Frames(2);
    EXPECT_TRUE(Journal().empty()) << "an inactive object gets no updates";

    a.SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("A.OnEnable", "B.OnEnable"));
    Journal().clear();
    Frames(1);
    EXPECT_TRUE(JournalOf("Start").empty()) << "Start runs once in a component's life";
    EXPECT_EQ(JournalOf("Update").size(), 2u);
}

TEST_F(Lifecycle, AnObjectBuiltInactiveWakesOnFirstActivation) {
    Start({{"Main", R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})"}});
    H().LoadSceneNow(0);
    // Even Awake is held back for an object loaded inactive. SetActive below then runs Awake and
    // OnEnable before it returns, and Start follows in the next frame.
    Frames(2);
    EXPECT_TRUE(Journal().empty());
    Find("Off").SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Off.Awake", "Off.OnEnable"));
    Frames(1);
    EXPECT_EQ(JournalOf("Start").size(), 1u);
}

TEST_F(Lifecycle, ADisabledComponentAwakesButIsNotEnabledOrUpdated) {
    Start({{"Main", R"({"objects": [{"name": "D", "components": [{"type": "Probe", "enabled": false}]}]})"}});
    H().LoadSceneNow(0);
    // Awake needs only an active object; OnEnable, Start and the updates also need an enabled
    // component. Start is therefore not lost but comes in the first frame after SetEnabled.
    Frames(2);
    EXPECT_THAT(Journal(), ElementsAre("D.Awake"));
    Journal().clear();
    Get<Probe>("D").SetEnabled(true);
    EXPECT_THAT(Journal(), ElementsAre("D.OnEnable"));
    Frames(1);
    EXPECT_THAT(JournalOf("Start"), ElementsAre("D.Start"));
    Journal().clear();
    Get<Probe>("D").SetEnabled(false);
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("D.OnDisable"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    Start();
    Object& off = H().CreateObject("Off");
    off.SetActive(false);
    Object& c = H().CreateObject("C");
    c.AddComponent<Probe>();
    Journal().clear();
    // C's own flag is not touched. The new parent makes it inactive in the hierarchy, and the hook
    // is raised within SetParent itself.
    c.transform().SetParent(&off.transform());
    EXPECT_THAT(Journal(), ElementsAre("C.OnDisable"));
    // Off is the only root while C hangs below it; a null parent makes C a root again, hence two
    // further down.
    EXPECT_EQ(H().Roots().size(), 1u);
    c.transform().SetParent(nullptr);
    EXPECT_THAT(Journal(), ElementsAre("C.OnDisable", "C.OnEnable"));
    EXPECT_EQ(H().Roots().size(), 2u);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Start();
    Object& o = H().CreateObject("O");
    auto& p = o.AddComponent<Probe>();
    auto& other = o.AddComponent<Other>();
    host::Ref<Probe> ref(&p);
    Frames(1);
    Journal().clear();
    host::Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr) << "a component being destroyed is no longer found";
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("O.OnDisable", "O.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    EXPECT_EQ(o.Components().size(), 2u);  // Transform and Other
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Start();
    Object& o = H().CreateObject("O");
    host::Ref<Object> ref(&o);
    host::Destroy(o, 0.5f);
    // 29 frames end just short of 0.5 s, and the two that follow reach 0.517 s. Frame 30 would
    // fall right on the limit, where rounding decides, so the test steps across it.
    Frames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Start();
    Object& a = H().CreateObject("A");
    Object& b = H().CreateObject("B");
    a.AddComponent<Probe>().onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    b.AddComponent<Probe>();
    Frames(1);
    // The log line must name the hook, the component type, the object and the exception's text.
    // The throw ends that one call only: A still gets its LateUpdate, and B gets both hooks.
    EXPECT_EQ(log.Matching({"Update", "Probe", "A", "boom"}).size(), 1u);
    EXPECT_EQ(JournalOf("Update").size(), 2u);
    EXPECT_EQ(JournalOf("LateUpdate").size(), 2u);
}

}  // namespace
