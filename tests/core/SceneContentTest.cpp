// Scenes from content: loads that keep surviving objects, references by path, shared assets,
// wired events, overrides, and how a bad file is reported.

#include "CoreTestSupport.h"

using namespace coretest;
using host::Object;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Contains;
using ::testing::Not;

namespace {

class Scenes : public HostTest {};

// Both probes name the same data file, so a single read already has to serve two holders within
// this scene. Only Keeper carries the survives mark; Temp shows what happens to an object without
// it.
const char* const SceneA = R"({"objects": [
  {"name": "Keeper", "survives": true, "components": [{"type": "Probe", "Label": "keep", "Data": {"asset": "data/Shared"}}]},
  {"name": "Temp", "components": [{"type": "Probe", "Data": {"asset": "data/Shared"}}]}
]})";
// This text does not declare Keeper. The reference resolves only because Keeper is still alive
// from the scene loaded before.
const char* const SceneB = R"({"objects": [
  {"name": "Fresh", "components": [{"type": "Probe", "Target": {"ref": "Keeper"}, "Data": {"asset": "data/Shared"}}]}
]})";

TEST_F(Scenes, LoadingASceneEndsAllButTheSurvivors) {
    dir.Write("data/Shared.json", R"({"type": "ProbeData", "Value": 5, "Title": "shared"})");
    Start({{"A", SceneA}, {"B", SceneB}});
    ASSERT_EQ(H().SceneCount(), 2);
    ASSERT_TRUE(H().LoadSceneNow(0));
    Frames(2);
    // Refs rather than plain pointers, because Temp will be destroyed below. A Ref tests false
    // once its object is gone, so it can still be asked afterwards.
    host::Ref<Object> keeper(&Find("Keeper")), temp(&Find("Temp"));
    auto sharedInA = Get<Probe>("Keeper").Data;
    // Cleared so that the counts of Keeper.Awake and Keeper.OnDestroy below cover the second load
    // alone.
    Journal().clear();

    // The request comes from inside an Update, in the middle of a frame. Replacing the scene at
    // that point would destroy Temp while its own code is still running.
    Get<Probe>("Temp").onUpdate = [](Probe& self) { self.host().LoadScene(1); };
    H().Step(1.0 / 60);
    EXPECT_EQ(H().ActiveScene(), 1);
    EXPECT_FALSE(temp);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(Get<Probe>("Keeper").Label, "keep");
    // The load happens at the end of the frame: the whole frame ran first.
    const auto& j = Journal();
    // Gives the index of the first matching entry, or the journal's length when there is none, so
    // a missing entry ranks last. Temp.OnDestroy stands on the left of the second comparison, so
    // that check fails if it was never written.
    auto at = [&](const std::string& e) { return std::find(j.begin(), j.end(), e) - j.begin(); };
    EXPECT_LT(at("Temp.LateUpdate"), at("Temp.OnDestroy"));
    EXPECT_LT(at("Temp.OnDestroy"), at("Fresh.Awake"));
    // A survivor is neither ended nor woken a second time; it passes through the load untouched.
    EXPECT_EQ(std::count(j.begin(), j.end(), "Keeper.OnDestroy"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Keeper.Awake"), 0);
    // The new scene can refer to what survived.
    EXPECT_EQ(Get<Probe>("Fresh").Target.Get(), keeper.Get());

    // The shared data object was read once and both scenes hold the same one.
    EXPECT_EQ(ProbeData::Made, 1);
    // Compares the held data objects themselves, not their values: a second object read from the
    // same file would also have Value 5 but would not be equal here.
    EXPECT_EQ(Get<Probe>("Fresh").Data, sharedInA);
    EXPECT_EQ(sharedInA->Value, 5);
    EXPECT_EQ(H().Content().Load<ProbeData>("data/Shared"), sharedInA);

    // Both ways of loading leave a trace record: the first comes from LoadSceneNow(0), the second
    // from the LoadScene(1) requested in Update.
    auto scenes = trace.Records("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["op"], "load");
    EXPECT_EQ(scenes[0]["index"], 0);
    EXPECT_EQ(scenes[1]["index"], 1);
    for (auto& r : scenes)
        for (const char* key : {"f", "t", "rt", "k"}) EXPECT_TRUE(r.contains(key)) << key;

    // Reloading the first scene keeps the survivor and builds the rest again.
    H().LoadScene(0);
    // LoadScene only files a request, here too, so one frame has to run before the result can be
    // checked.
    Frames(1);
    EXPECT_TRUE(keeper);
    EXPECT_NE(H().Find("Temp"), nullptr);
    EXPECT_EQ(H().Find("Fresh"), nullptr);
}

// The mark sits on Kid, but a child cannot stay in place without its parent. Finding "Root/Kid"
// after the load needs both objects, so the whole tree must have been kept.
TEST_F(Scenes, SurvivesOnAChildKeepsItsRoot) {
    Start({{"A", R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "survives": true}]}]})"},
           {"B", R"({"objects": []})"}});
    H().LoadSceneNow(0);
    H().LoadScene(1);
    Frames(1);
    EXPECT_NE(H().Find("Root/Kid"), nullptr);
}

// With one scene the only valid index is 0. The index has to be checked before the current scene
// is ended, otherwise the failed call would leave the host with Here already gone.
TEST_F(Scenes, AnUnknownBuildIndexIsReportedAndNothingChanges) {
    Start({{"A", R"({"objects": [{"name": "Here"}]})"}});
    H().LoadSceneNow(0);
    EXPECT_FALSE(H().LoadSceneNow(3));
    EXPECT_EQ(log.Matching({"build index 3"}).size(), 1u);
    EXPECT_NE(H().Find("Here"), nullptr);
    EXPECT_EQ(H().ActiveScene(), 0);
}

// A reference without "component" leads to the object itself; with it, to that component on the
// object, and Transform can be named like the others. Hub is declared before Arm, so paths can
// only be resolved once all objects of the scene exist.
TEST_F(Scenes, ReferencesByPathReachObjectsComponentsAndTransforms) {
    Start({{"A", R"({"objects": [
      {"name": "Hub", "components": [{"type": "Probe",
        "Target": {"ref": "Arm/Hand"},
        "Buddy": {"ref": "Arm/Hand", "component": "Probe"},
        "Anchor": {"ref": "Arm", "component": "Transform"},
        "Targets": [{"ref": "Arm"}, null, {"ref": "Hub"}]}]},
      {"name": "Arm", "children": [{"name": "Hand", "components": [{"type": "Probe"}]}]}
    ]})"}});
    H().LoadSceneNow(0);
    auto& hub = Get<Probe>("Hub");
    EXPECT_EQ(hub.Target.Get(), &Find("Arm/Hand"));
    EXPECT_EQ(hub.Buddy.Get(), Find("Arm/Hand").GetComponent<Probe>());
    EXPECT_EQ(hub.Anchor.Get(), &Find("Arm").transform());
    // The null entry keeps its slot as an empty reference instead of being dropped, so the list
    // has three elements and Hub stays at index 2. The assert also guards the indexing below.
    ASSERT_EQ(hub.Targets.size(), 3u);
    EXPECT_EQ(hub.Targets[0].Get(), &Find("Arm"));
    EXPECT_EQ(hub.Targets[1].Get(), nullptr);
    EXPECT_EQ(hub.Targets[2].Get(), &Find("Hub"));
    EXPECT_TRUE(H().Content().Problems().empty());
}

// Offset is written here as an object with x, y and z, while the object's own placement uses
// arrays; both forms are read as vectors. Stats names only one of its members, which shows that a
// nested value is filled member by member and not replaced as a whole.
TEST_F(Scenes, FieldsOfEveryKindAreRead) {
    Start({{"A", R"({"objects": [{"name": "P", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2],
      "layer": 5, "components": [{"type": "Probe",
        "Label": "hello", "Count": 4, "Speed": 0.5, "Flag": true, "Offset": {"x": 7, "y": 8, "z": 9},
        "Mode": "Flee", "Numbers": [3, 1, 2], "Limit": 10, "Stats": {"Hits": 2}}]}]})"}});
    H().LoadSceneNow(0);
    Object& o = Find("P");
    auto& p = Get<Probe>("P");
    EXPECT_EQ(p.Label, "hello");
    EXPECT_EQ(p.Count, 4);
    EXPECT_FLOAT_EQ(p.Speed, 0.5f);
    EXPECT_TRUE(p.Flag);
    EXPECT_EQ(p.Offset, host::Vector3(7, 8, 9));
    EXPECT_EQ(p.Mode, ProbeMode::Flee);
    EXPECT_THAT(p.Numbers, ElementsAre(3, 1, 2));
    EXPECT_EQ(p.Limit, 10);
    EXPECT_EQ(p.Stats.Hits, 2);
    EXPECT_FLOAT_EQ(p.Stats.Range, 1.5f) << "a member the text lacks keeps its default";
    EXPECT_EQ(o.layer(), 5);
    EXPECT_EQ(o.transform().localPosition(), host::Vector3(1, 2, 3));
    // The angle is written in degrees and read back from the transform's rotation, so it is
    // compared with a tolerance, unlike position and scale.
    EXPECT_NEAR(o.transform().localEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(o.transform().localScale(), host::Vector3(2, 2, 2));
    EXPECT_TRUE(H().Content().Problems().empty());
}

// ---------------------------------------------------------------- bad content

struct BadCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    const char* component;  // the component's JSON, on line 4 of the scene
    // Each piece must occur somewhere in the one report; their order is not checked.
    std::vector<std::string> reportHas;
    // May be null when the case has no field whose value is worth checking; the test then skips
    // the call.
    std::function<void(Probe&)> keepsDefault;
};

class BadContent : public HostTest, public ::testing::WithParamInterface<BadCase> {};

// Puts one faulty component into an otherwise good scene. The report must give file, line and
// object path, and After, which is declared later, must still be built.
TEST_P(BadContent, IsReportedOnceWithItsPlaceAndLoadingGoesOn) {
    const auto& c = GetParam();
    const std::string scene = std::string(R"({"objects": [
  {"name": "Root", "children": [
    {"name": "Kid", "components": [
      )") + c.component + R"(
    ]}
  ]},
  {"name": "After", "components": [{"type": "Probe", "Count": 9}]}
]})";
    Start({{"Main", scene}});
    H().LoadSceneNow(0);
    const auto& problems = H().Content().Problems();
    // Exactly one report: a fault must neither be passed over nor be reported again by a later
    // loading step. The message looks at the first problem only if there is one.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    // The same problem is also logged, once, as an error.
    EXPECT_EQ(log.Errors().size(), 1u);
    for (auto& piece : c.reportHas) EXPECT_THAT(problems[0], HasSubstr(piece));
    EXPECT_THAT(problems[0], HasSubstr("scenes/Main.json:4:"));
    EXPECT_THAT(problems[0], HasSubstr("Root/Kid"));
    // The rest of the scene was built.
    EXPECT_EQ(Get<Probe>("After").Count, 9);
    // An empty std::function tests false and would throw if it were called.
    if (c.keepsDefault) c.keepsDefault(Get<Probe>("Root/Kid"));
    // The scene must also run after the fault, with the faulty component left at whatever could be
    // read.
    Frames(2);
}

// How much is kept depends on where the fault lies. A vector is taken whole or not at all: [1, 2]
// leaves Offset at its default (1, 2, 3). A list is read element by element: [1, "x", 3] gives 1,
// 0, 3, and the report names Numbers[1]. A reference without "component" takes the type from its
// field, so Buddy pointing at Root looks for a Probe there and finds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadCase{"WrongType", R"({"type": "Probe", "Count": "many"})",
                {"Probe.Count", "expected a whole number", "found text \"many\"", "default is kept"},
                [](Probe& p) { EXPECT_EQ(p.Count, 3); }},
        BadCase{"FractionForAnInteger", R"({"type": "Probe", "Count": 2.5})", {"Probe.Count", "number 2.5"},
                [](Probe& p) { EXPECT_EQ(p.Count, 3); }},
        BadCase{"ShortVector", R"({"type": "Probe", "Offset": [1, 2]})",
                {"Probe.Offset", "expected [x, y, z]", "an array of 2 elements"},
                [](Probe& p) { EXPECT_EQ(p.Offset, host::Vector3(1, 2, 3)); }},
        BadCase{"UnknownEnumName", R"({"type": "Probe", "Mode": "Dance"})",
                {"Probe.Mode", "one of Idle, Hunt, Flee", "\"Dance\""},
                [](Probe& p) { EXPECT_EQ(p.Mode, ProbeMode::Idle); }},
        BadCase{"NestedMember", R"({"type": "Probe", "Stats": {"Hits": true}})",
                {"Probe.Stats.Hits", "expected a whole number", "boolean true"},
                [](Probe& p) { EXPECT_EQ(p.Stats.Hits, 0); }},
        BadCase{"ListElement", R"({"type": "Probe", "Numbers": [1, "x", 3]})", {"Probe.Numbers[1]", "text \"x\""},
                [](Probe& p) { EXPECT_THAT(p.Numbers, ElementsAre(1, 0, 3)); }},
        BadCase{"UnknownField", R"({"type": "Probe", "Bogus": 1})", {"Probe.Bogus", "Probe has no field \"Bogus\""},
                nullptr},
        BadCase{"UnknownComponent", R"({"type": "Nope", "Count": 1}, {"type": "Probe"})",
                {"unknown component type \"Nope\""}, nullptr},
        BadCase{"ReferenceToNothing", R"({"type": "Probe", "Target": {"ref": "Ghost/Town"}})",
                {"Probe.Target", "\"Ghost/Town\"", "leads to no object"},
                [](Probe& p) { EXPECT_FALSE(p.Target); }},
        BadCase{"ReferenceOfTheWrongType", R"({"type": "Probe", "Buddy": {"ref": "After", "component": "Transform"}})",
                {"Probe.Buddy", "expected a reference to Probe", "found Transform"},
                [](Probe& p) { EXPECT_FALSE(p.Buddy); }},
        BadCase{"ReferenceToAMissingComponent", R"({"type": "Probe", "Buddy": {"ref": "Root"}})",
                {"Probe.Buddy", "Root has no Probe"}, [](Probe& p) { EXPECT_FALSE(p.Buddy); }},
        BadCase{"MissingAsset", R"({"type": "Probe", "Data": {"asset": "data/Nothing"}})",
                {"Probe.Data", "data/Nothing.json"}, [](Probe& p) { EXPECT_EQ(p.Data, nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, AnUnknownObjectMemberNamesTheObject) {
    Start({{"Main", R"({"objects": [
  {"name": "Root", "children": [
    {"name": "Kid",
     "colour": "red"}
  ]}
]})"}});
    H().LoadSceneNow(0);
    const auto& problems = H().Content().Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("scenes/Main.json:4:"));
    EXPECT_THAT(problems[0], HasSubstr("Root/Kid"));
    EXPECT_THAT(problems[0], HasSubstr("unknown object member \"colour\""));
    // The unknown member is skipped and the object is built all the same.
    EXPECT_NE(H().Find("Root/Kid"), nullptr);
}

TEST_F(Scenes, MalformedJsonIsReportedWithItsLineAndTheRunGoesOn) {
    Start({{"Broken", "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [}\n]}"},
           {"Good", R"({"objects": [{"name": "G"}]})"}});
    EXPECT_FALSE(H().LoadSceneNow(0));
    const auto& problems = H().Content().Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("scenes/Broken.json:3:"));
    EXPECT_THAT(problems[0], HasSubstr("not valid JSON"));
    // The host must be able to step a frame without a loaded scene, and a failed load must not
    // stop the next one.
    Frames(1);
    EXPECT_TRUE(H().LoadSceneNow(1));
    EXPECT_NE(H().Find("G"), nullptr);
}

// ---------------------------------------------------------------- events

class Events : public HostTest {
protected:
    // Builds a scene in which the given JSON array becomes the OnHit value of Src. B and C are
    // declared after Src, so the listeners point forward. The journal is cleared last, so a test
    // sees only what it causes itself.
    void Load(const std::string& listeners) {
        Start({{"A", R"({"objects": [
          {"name": "Src", "components": [{"type": "Probe", "OnHit": )" + listeners + R"(}]},
          {"name": "B", "components": [{"type": "Probe"}]},
          {"name": "C", "components": [{"type": "Probe"}]}
        ]})"}});
        H().LoadSceneNow(0);
        Journal().clear();
    }
};

TEST_F(Events, WiredListenersRunInOrderThenCodeListeners) {
    Load(R"([{"ref": "B", "component": "Probe", "op": "Ping"},
             {"ref": "C", "component": "Probe", "op": "Say", "arg": "hi"},
             {"ref": "B", "component": "Probe", "op": "Add", "arg": 2}])");
    auto& src = Get<Probe>("Src");
    src.OnHit.AddListener([] { Journal().push_back("code 1"); });
    src.OnHit.AddListener([] { Journal().push_back("code 2"); });
    // Three listeners from the scene and two added in code are counted together.
    EXPECT_EQ(src.OnHit.ListenerCount(), 5u);
    src.OnHit.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("B.Ping", "C.Say:hi", "B.Add:2", "code 1", "code 2"));
    // Count starts at its default of 3, and the wired Add brings its argument 2.
    EXPECT_EQ(Get<Probe>("B").Count, 5);
    EXPECT_TRUE(log.Errors().empty());
}

// One listener that cannot run must not stop those after it. The report names the scene file, so
// the faulty entry can be found in the content and not just on the object.
TEST_F(Events, AMissingOperationIsReportedAndTheOthersStillRun) {
    Load(R"([{"ref": "B", "component": "Probe", "op": "Dance"},
             {"ref": "C", "component": "Probe", "op": "Ping"}])");
    Get<Probe>("Src").OnHit.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("C.Ping"));
    const auto missing = log.Matching({"no operation \"Dance\"", "B"});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_THAT(missing[0], HasSubstr("scenes/A.json"));
}

// The first listener has no "component", so its operation is looked up on the object itself. The
// second loses its target before the event is raised.
TEST_F(Events, ObjectOperationsAndGoneTargets) {
    Load(R"([{"ref": "C", "op": "SetActive", "arg": false},
             {"ref": "B", "component": "Probe", "op": "Ping"}])");
    host::Destroy(Find("B"));
    // Destroying is completed by the frame. The journal is cleared after it, so that what B wrote
    // while ending is not taken for an effect of the event.
    Frames(1);
    Journal().clear();
    Get<Probe>("Src").OnHit.Invoke();
    EXPECT_FALSE(Find("C").activeSelf());
    // The test leaves open whether C's probe writes an entry when it is switched off. What must
    // not appear is a Ping from the destroyed B.
    EXPECT_TRUE(Journal().empty() || Journal() == std::vector<std::string>{"C.OnDisable"});
    EXPECT_EQ(log.Matching({"is gone"}).size(), 1u);
}

// Here the fault is found without raising the event: a component's absence already shows when the
// listener's reference is resolved during the load.
TEST_F(Events, AListenerOnAMissingComponentIsReportedAtLoad) {
    Load(R"([{"ref": "B", "component": "Other", "op": "Ping"}])");
    ASSERT_EQ(H().Content().Problems().size(), 1u);
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("B has no Other"));
}

// Needs no host, so it is a plain TEST. The first raise gives a1 and b1; while it runs, b removes
// itself and adds another listener, which must not join the raise in progress. The second raise
// gives a2 and late2, leaving two listeners connected.
TEST(Signals, ListenersRunInOrderAndMayDisconnectWhileRaised) {
    host::Signal<int> s;
    std::vector<std::string> seen;
    // The listener needs its own id, which Connect returns only after the lambda has been made.
    // Capturing the variable by reference lets it see the value assigned later.
    int second = 0;
    s.Connect([&](int v) { seen.push_back("a" + std::to_string(v)); });
    second = s.Connect([&](int v) {
        seen.push_back("b" + std::to_string(v));
        // The lambda goes on using its captures after this call, so Signal has to keep a listener
        // alive until it returns, even when it has been disconnected.
        s.Disconnect(second);
        s.Connect([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    s(1);
    s(2);
    EXPECT_THAT(seen, ElementsAre("a1", "b1", "a2", "late2"));
    EXPECT_EQ(s.Size(), 2u);
}

// ---------------------------------------------------------------- overrides

class Overrides : public HostTest {
protected:
    // Runs anew for each case, so every override starts from the default values and from an asset
    // freshly read with Value 5.
    void SetUp() override {
        dir.Write("data/Shared.json", R"({"type": "ProbeData", "Value": 5})");
        Start({{"A", R"({"objects": [{"name": "Root", "children": [{"name": "Kid",
            "components": [{"type": "Probe", "Data": {"asset": "data/Shared"}}]}]}]})"}});
        H().LoadSceneNow(0);
    }
    Probe& Kid() { return Get<Probe>("Root/Kid"); }
};

struct OverrideCase {
    const char* name;
    // Either an object path followed by Component.Field, or an asset path followed by .Field.
    const char* path;
    // Plain text, as a user would type it. What is valid JSON is read as such; a bare word like
    // hello counts as text, and quotes make 42 a text instead of a number.
    const char* value;
    bool ok;
    // Looked at only when ok is false, so the successful cases leave it empty.
    const char* errorHas;
    // Called in every case, including the failing ones, so it must never be null; a case with
    // nothing to check passes a lambda with an empty body.
    std::function<void(Probe&)> check;
};

class OverrideCases : public Overrides, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverrideCases, WriteOneFieldOrSayWhyNot) {
    const auto& c = GetParam();
    std::string error;
    EXPECT_EQ(H().Content().ApplyOverride(c.path, c.value, &error), c.ok) << error;
    if (!c.ok) {
        EXPECT_THAT(error, HasSubstr(c.errorHas));
    }
    c.check(Kid());
}

// The failing cases check that a refused value leaves the field alone: "many" becomes a text,
// Count does not take it and stays 3. The asset case writes to data/Shared and reads the 8 back
// through Kid, which works because Kid holds that same shared object.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverrideCases,
    ::testing::Values(
        OverrideCase{"Int", "Root/Kid/Probe.Count", "12", true, "", [](Probe& p) { EXPECT_EQ(p.Count, 12); }},
        OverrideCase{"IntToFloat", "Root/Kid/Probe.Speed", "4", true, "", [](Probe& p) { EXPECT_EQ(p.Speed, 4.0f); }},
        OverrideCase{"BareWordText", "Root/Kid/Probe.Label", "hello", true, "",
                     [](Probe& p) { EXPECT_EQ(p.Label, "hello"); }},
        OverrideCase{"QuotedNumberIsText", "Root/Kid/Probe.Label", "\"42\"", true, "",
                     [](Probe& p) { EXPECT_EQ(p.Label, "42"); }},
        OverrideCase{"Vector", "Root/Kid/Probe.Offset", "[4, 5, 6]", true, "",
                     [](Probe& p) { EXPECT_EQ(p.Offset, host::Vector3(4, 5, 6)); }},
        OverrideCase{"EnumByName", "Root/Kid/Probe.Mode", "Hunt", true, "",
                     [](Probe& p) { EXPECT_EQ(p.Mode, ProbeMode::Hunt); }},
        OverrideCase{"Reference", "Root/Kid/Probe.Target", R"({"ref": "Root"})", true, "",
                     [](Probe& p) { EXPECT_EQ(p.Target->name, "Root"); }},
        OverrideCase{"AssetField", "data/Shared.Value", "8", true, "",
                     [](Probe& p) { EXPECT_EQ(p.Data->Value, 8); }},
        OverrideCase{"WrongType", "Root/Kid/Probe.Count", "many", false, "expected a whole number",
                     [](Probe& p) { EXPECT_EQ(p.Count, 3); }},
        OverrideCase{"WrongTypeForAVector", "Root/Kid/Probe.Offset", "3", false, "expected [x, y, z]",
                     [](Probe& p) { EXPECT_EQ(p.Offset, host::Vector3(1, 2, 3)); }},
        OverrideCase{"UnknownField", "Root/Kid/Probe.Nope", "1", false, "no field \"Nope\"", [](Probe&) {}},
        OverrideCase{"UnknownComponent", "Root/Kid/Other.Weight", "1", false, "has no Other", [](Probe&) {}},
        OverrideCase{"UnknownObject", "Ghost/Probe.Count", "1", false, "no object \"Ghost\"",
                     [](Probe& p) { EXPECT_EQ(p.Count, 3); }},
        OverrideCase{"NoField", "Root/Kid/Probe", "1", false, "expected Object/Path/Component.Field", [](Probe&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Does not build on Overrides, whose SetUp starts the host before a test could pass its options.
class StartupOverrides : public HostTest {};

TEST_F(StartupOverrides, ApplyAsTheSceneLoadsBeforeAwake) {
    dir.Write("data/Shared.json", R"({"type": "ProbeData", "Value": 5})");
    host::HostOptions options;
    // One entry for each kind of target: component fields, an asset field, and an object this
    // scene does not have.
    options.overrides = {{"Root/Kid/Probe.Count", "5"},
                         {"Root/Kid/Probe.Label", "\"42\""},
                         {"Root/Kid/Probe.Offset", "[0, 0, 1]"},
                         {"data/Shared.Value", "6"},
                         {"Elsewhere/Probe.Count", "1"}};
    Start({{"A", R"({"objects": [{"name": "Root", "children": [{"name": "Kid",
            "components": [{"type": "Probe", "Data": {"asset": "data/Shared"}}]}]}]})"}},
          options);
    H().LoadSceneNow(0);
    auto& kid = Get<Probe>("Root/Kid");
    EXPECT_EQ(kid.Count, 5);
    // Shows the order: had the override been written after Awake, this would hold the default 3
    // although Count itself reads 5.
    EXPECT_EQ(kid.countAtAwake, 5);
    EXPECT_EQ(kid.Label, "42") << "a quoted value stays a text";
    EXPECT_EQ(kid.Offset, host::Vector3(0, 0, 1));
    EXPECT_EQ(kid.Data->Value, 6);
    // An override whose object never appeared is listed here and does not count as a problem, as
    // the next check shows.
    EXPECT_THAT(H().Content().UnmatchedOverrides(), ElementsAre("Elsewhere/Probe.Count"));
    EXPECT_TRUE(H().Content().Problems().empty());
}

// Label is the counterpart: its line must show the value, which proves that applied overrides are
// logged at all. For AccessToken the path must appear and the value must not.
TEST_F(StartupOverrides, ASecretIsAppliedButNeverLogged) {
    std::vector<std::string> lines;
    // Set before Start so that no line is missed. The sink receives a view, so each line is copied
    // into a string of its own.
    host::Log::SetSink([&lines](host::LogLevel, std::string_view line) { lines.emplace_back(line); });
    host::HostOptions options;
    options.overrides = {{"Root/Probe.AccessToken", "\"tok3n-v4lue-9f8e\""}, {"Root/Probe.Label", "\"shown\""}};
    Start({{"A", R"({"objects": [{"name": "Root", "components": [{"type": "Probe"}]}]})"}}, options);
    H().LoadSceneNow(0);
    // The sink refers to the local vector and must be removed before that goes out of scope, or a
    // later log line would write into a dead object.
    host::Log::SetSink(nullptr);
    EXPECT_EQ(Get<Probe>("Root").AccessToken, "tok3n-v4lue-9f8e");
    EXPECT_THAT(lines, Contains(HasSubstr("Root/Probe.Label = \"shown\"")));
    EXPECT_THAT(lines, Contains(HasSubstr("Root/Probe.AccessToken")));
    // Searches for the beginning of the value only, so a shortened form in the log would fail as
    // well.
    for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr("tok3n"))) << "the value stays out of the log";
}

// An override given at startup has no caller waiting for an error text, so the refusal goes into
// the content's problems, under the path of the override.
TEST_F(StartupOverrides, AWrongOneIsReportedAndTheDefaultKept) {
    host::HostOptions options;
    options.overrides = {{"Root/Probe.Count", "lots"}};
    Start({{"A", R"({"objects": [{"name": "Root", "components": [{"type": "Probe"}]}]})"}}, options);
    H().LoadSceneNow(0);
    EXPECT_EQ(Get<Probe>("Root").Count, 3);
    ASSERT_EQ(H().Content().Problems().size(), 1u);
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("Root/Probe.Count"));
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("expected a whole number"));
}

}  // namespace
