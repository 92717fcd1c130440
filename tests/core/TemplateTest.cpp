// Object templates: kept out of the scene, copied under a parent or at a placement, with the
// references inside a copy leading to the same copy.

#include "CoreTestSupport.h"

using namespace coretest;
using host::Object;
using host::Vector3;
using ::testing::HasSubstr;
namespace math = host::math;

namespace {

// Paths are looked up from the template's own root: "Eye" is the child and the empty path is the
// root itself. "Player" is not in this file, so it has to wait for whatever the copy is placed
// into. Such a reference occurs as a list element, as a listener and as a component reference,
// since each takes its own way through the copying.
const char* const Enemy = R"({"name": "Enemy", "position": [1, 0, 0], "components": [{"type": "Probe",
    "Target": {"ref": "Eye"},
    "Buddy": {"ref": "Eye", "component": "Probe"},
    "Anchor": {"ref": "", "component": "Transform"},
    "Targets": [{"ref": "Player"}, {"ref": "Eye"}],
    "OnHit": [{"ref": "Eye", "component": "Probe", "op": "Ping"}, {"ref": "Player", "component": "Probe", "op": "Ping"}]}],
  "children": [{"name": "Eye", "position": [0, 1, 0], "components": [{"type": "Probe", "Target": {"ref": ""}, "Buddy": {"ref": "Player"}}]}]
})";

class Templates : public HostTest {
protected:
    // The template arrives through Player's Spawn field, so a scene object holds it besides the
    // fixture. The frame lets Player get its Start over with, and clearing the journal then leaves
    // only entries made by the tests.
    void SetUp() override {
        dir.Write("templates/Enemy.json", Enemy);
        Start({{"A", R"({"objects": [
          {"name": "Player", "components": [{"type": "Probe", "Spawn": {"template": "templates/Enemy"}}]},
          {"name": "Holder", "position": [10, 0, 0]}
        ]})"}});
        // A failed assert here ends SetUp, and GoogleTest then skips the test body, so the tests
        // can use enemy without checking it.
        ASSERT_TRUE(H().LoadSceneNow(0));
        enemy = Get<Probe>("Player").Spawn;
        ASSERT_TRUE(enemy);
        Frames(1);
        Journal().clear();
    }
    host::TemplateRef enemy;
};

// Loading again by path must give the very template the scene's field received, not a second one
// built from the file.
TEST_F(Templates, AreLoadedOnceAndNeverWakeOrUpdate) {
    EXPECT_EQ(H().Content().LoadTemplate("templates/Enemy"), enemy);
    EXPECT_EQ(enemy->Path(), "templates/Enemy");
    EXPECT_TRUE(enemy->Root().IsPrototype());
    EXPECT_EQ(H().Find("Enemy"), nullptr) << "a template is not in the scene";
    Frames(3);
    // Player goes on writing entries during these frames, so the journal is not empty. rfind with
    // position 0 matches only at the start of an entry, that is, entries written by an object
    // named Enemy.
    for (auto& e : Journal()) EXPECT_EQ(e.rfind("Enemy", 0), std::string::npos) << e;
    EXPECT_TRUE(H().Content().Problems().empty());
}

// Two copies are needed to tell a correct reference from one that leads to the template or to the
// copy made first.
TEST_F(Templates, ReferencesInsideACopyLeadToThatCopy) {
    Object* a = H().Instantiate(*enemy);
    Object* b = H().Instantiate(*enemy);
    ASSERT_TRUE(a && b);
    for (Object* copy : {a, b}) {
        Object& eye = copy->transform().Find("Eye")->gameObject();
        auto& p = *copy->GetComponent<Probe>();
        EXPECT_EQ(p.Target.Get(), &eye);
        EXPECT_EQ(p.Buddy.Get(), eye.GetComponent<Probe>());
        // The empty path combined with a component gives the Transform of the copy's root, not
        // that of the template.
        EXPECT_EQ(p.Anchor.Get(), &copy->transform());
        EXPECT_EQ(eye.GetComponent<Probe>()->Target.Get(), copy) << "\"\" is the copy's root";
        ASSERT_EQ(p.OnHit.Persistent().size(), 2u);
        // Wired listeners hold references too, and these must be redirected in the same way as
        // fields.
        EXPECT_EQ(p.OnHit.Persistent()[0].target.Get(), &eye);
        EXPECT_FALSE(p.Target.Get()->IsPrototype());
    }
    // Nothing leads back into the template.
    EXPECT_NE(a->GetComponent<Probe>()->Target.Get(), &enemy->Root().transform().Find("Eye")->gameObject());
    EXPECT_NE(a->GetComponent<Probe>()->Target.Get(), b->GetComponent<Probe>()->Target.Get());
}

// Player lies outside the template, so the reference stays a path there and becomes an object only
// when a copy is made and the scene can be searched.
TEST_F(Templates, ReferencesToTheSceneResolveAtEachCopy) {
    Object* copy = H().Instantiate(*enemy);
    Object& player = Find("Player");
    Object& eye = copy->transform().Find("Eye")->gameObject();
    EXPECT_EQ(eye.GetComponent<Probe>()->Buddy.Get(), player.GetComponent<Probe>());
    auto& p = *copy->GetComponent<Probe>();
    EXPECT_EQ(p.OnHit.Persistent()[1].target.Get(), &player);
    ASSERT_EQ(p.Targets.size(), 2u);
    EXPECT_EQ(p.Targets[0].Get(), &player) << "a scene reference inside a list";
    EXPECT_EQ(p.Targets[1].Get(), &eye);
    Journal().clear();
    // Raising the event checks the targets in use: the copy's own Eye first, then the scene's
    // Player, in the order of the file.
    p.OnHit.Invoke();
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Eye.Ping", "Player.Ping"));
}

// Enemy wakes before Eye, yet its Buddy, which is on Eye, is already set in Awake. So the whole
// copy is built and its references resolved before the first Awake runs.
TEST_F(Templates, ACopyWakesWholeAndStartsNextFrame) {
    Object* copy = H().Instantiate(*enemy);
    EXPECT_TRUE(copy->GetComponent<Probe>()->buddyAtAwake);
    // Each object gets Awake and OnEnable as a pair, the parent before its child, all inside the
    // call to Instantiate.
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Enemy.Awake", "Enemy.OnEnable", "Eye.Awake", "Eye.OnEnable"));
    Frames(1);
    // The two are Enemy and Eye; Player had its Start in the fixture's frame, before the journal
    // was cleared.
    EXPECT_EQ(JournalOf("Start").size(), 2u);
}

TEST_F(Templates, UnderAParentKeepTheirLocalPlacement) {
    Object& holder = Find("Holder");
    Object* copy = H().Instantiate(*enemy, &holder.transform());
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    EXPECT_EQ(copy->Path(), "Holder/Enemy");
    // The template's own position counts as local to the parent: Holder at (10, 0, 0) plus (1, 0,
    // 0) gives (11, 0, 0). Eye adds its (0, 1, 0) on top.
    EXPECT_NEAR(glm::length(copy->transform().position() - Vector3(11, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(copy->transform().Find("Eye")->position() - Vector3(11, 1, 0)), 0, 1e-5f);
    // Player and Holder only: the copy hangs under Holder, and the template is not among the
    // roots.
    EXPECT_EQ(H().Roots().size(), 2u);
}

TEST_F(Templates, AtAPositionAndRotation) {
    const auto rot = math::Euler(0, 90, 0);
    Object* copy = H().Instantiate(*enemy, Vector3(0, 0, 5), rot);
    // The given position replaces the template's (1, 0, 0) and is not added to it.
    EXPECT_NEAR(glm::length(copy->transform().position() - Vector3(0, 0, 5)), 0, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    // The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), rot)), 1, 1e-5f);
    EXPECT_EQ(H().Find("Enemy"), copy);

    // With a parent the placement is still in the world.
    Object& holder = Find("Holder");
    Object* under = H().Instantiate(*enemy, Vector3(0, 0, 5), rot, &holder.transform());
    EXPECT_EQ(under->transform().parent(), &holder.transform());
    EXPECT_NEAR(glm::length(under->transform().position() - Vector3(0, 0, 5)), 0, 1e-5f);
    // Holder is only shifted, neither turned nor scaled, so the local position is the difference:
    // (0, 0, 5) minus (10, 0, 0) gives (-10, 0, 5).
    EXPECT_NEAR(glm::length(under->transform().localPosition() - Vector3(-10, 0, 5)), 0, 1e-5f);
}

// Neither the other copy nor the template may see the change to Count; both keep the default 3.
TEST_F(Templates, CopiesAreIndependentAndGoWhenDestroyed) {
    Object* a = H().Instantiate(*enemy);
    Object* b = H().Instantiate(*enemy);
    a->GetComponent<Probe>()->Count = 99;
    EXPECT_EQ(b->GetComponent<Probe>()->Count, 3);
    EXPECT_EQ(enemy->Root().GetComponent<Probe>()->Count, 3);
    // The plain pointer must not be used once the frame has carried out the destruction, so a Ref
    // is taken beforehand to ask whether the object is gone.
    host::Ref<Object> ra(a);
    host::Destroy(*a);
    Frames(1);
    EXPECT_FALSE(ra);
    // The template is intact and can be copied again.
    Object* c = H().Instantiate(*enemy);
    EXPECT_EQ(c->transform().childCount(), 1);
}

// The source may be a live object instead of a template. Values changed at run time come along,
// references inside lead to the new copy's Eye, and those to Player stay as they are.
TEST_F(Templates, ALiveObjectCanBeCopied) {
    Object* a = H().Instantiate(*enemy);
    a->GetComponent<Probe>()->Label = "original";
    Object* copy = H().Instantiate(*a);
    auto& p = *copy->GetComponent<Probe>();
    EXPECT_EQ(p.Label, "original");
    EXPECT_EQ(p.Target.Get(), &copy->transform().Find("Eye")->gameObject());
    EXPECT_EQ(p.Targets[0].Get(), &Find("Player"));
}

// Separate from Templates because these tests need a scene of their own, while that SetUp has
// already started the host with another one.
class TemplateInstances : public HostTest {};

// Override paths start at the instance: "Probe.Count" means its root and "Eye/Probe.Label" the
// child. The name and position in the scene take the place of the template's own.
TEST_F(TemplateInstances, ASceneInstanceIsPlacedRenamedAndOverridden) {
    dir.Write("templates/Enemy.json", Enemy);
    Start({{"B", R"({"objects": [
      {"name": "Player", "components": [{"type": "Probe"}]},
      {"name": "Boss", "instance": "templates/Enemy", "position": [0, 0, 3],
       "overrides": {"Probe.Count": 11, "Eye/Probe.Label": "glow"}}
    ]})"}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    Object& boss = Find("Boss");
    EXPECT_EQ(boss.transform().localPosition(), Vector3(0, 0, 3));
    EXPECT_EQ(boss.GetComponent<Probe>()->Count, 11);
    // The override was written before the instance woke.
    EXPECT_EQ(boss.GetComponent<Probe>()->countAtAwake, 11);
    EXPECT_EQ(Find("Boss/Eye").GetComponent<Probe>()->Label, "glow");
    // Template paths do not begin with the root's name, so "Eye" still resolves after Enemy has
    // been renamed to Boss.
    EXPECT_EQ(boss.GetComponent<Probe>()->Target.Get(), &Find("Boss/Eye"));
    EXPECT_EQ(Find("Boss/Eye").GetComponent<Probe>()->Buddy.Get(), Find("Player").GetComponent<Probe>());
    EXPECT_TRUE(H().Content().Problems().empty());
}

// The child asks for a template that is still being loaded; following it would recurse without
// end. Only the inner instance is refused, so Loop itself loads, without children, and the refusal
// appears among the problems.
TEST_F(Templates, ATemplateThatContainsItselfIsRefused) {
    dir.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"instance": "templates/Loop"}]})");
    std::string error;
    auto loop = H().Content().LoadTemplate("templates/Loop", &error);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->Root().transform().childCount(), 0);
    ASSERT_EQ(H().Content().Problems().size(), 1u);
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("contains itself"));
}

// A missing file gives a null template, and the error text names the path with the extension the
// caller left out.
TEST_F(Templates, AMissingTemplateIsReported) {
    std::string error;
    EXPECT_EQ(H().Content().LoadTemplate("templates/Nothing", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("templates/Nothing.json"));
}

TEST_F(Templates, AnInstanceOfAMissingTemplateIsReportedWithItsObjectAndLeftOut) {
    const auto built = H().Content().BuildFromText(R"({"objects": [{"name": "Rig", "children": [
        {"name": "Ghost", "instance": "templates/Nothing"}, {"name": "Real"}]}]})", "scenes/Test.json");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->transform().childCount(), 1) << "the rest of the scene is built";
    // More than one problem is allowed here, and the last one is examined. The assert comes first
    // because back() must not be called on an empty list.
    ASSERT_FALSE(H().Content().Problems().empty());
    const std::string& report = H().Content().Problems().back();
    EXPECT_THAT(report, HasSubstr("scenes/Test.json:2: Rig/Ghost: the object is left out"));
    EXPECT_THAT(report, HasSubstr("templates/Nothing.json"));
}

}  // namespace

namespace {

// Reclaiming memory frees what no object refers to and keeps the rest; a later use reloads.
TEST_F(Templates, ReclaimingMemoryFreesOnlyTemplatesNothingHolds) {
    dir.Write("templates/Spare.json", R"({"name": "Spare", "children": [{"name": "A"}, {"name": "B"}]})");
    auto spare = H().Content().LoadTemplate("templates/Spare");
    ASSERT_TRUE(spare);
    // The count includes the objects of loaded templates: Spare with its children A and B makes
    // three, which the difference below relies on.
    const std::size_t withSpare = H().ObjectCount();
    // Gives up the test's handle, the only one here. The content's own record of loaded templates
    // must not count as a user, or nothing could ever be freed.
    spare.reset();

    H().ReclaimUnusedMemory();
    EXPECT_EQ(H().ObjectCount(), withSpare - 3) << "the spare template's three objects are freed";
    EXPECT_EQ(H().Content().LoadTemplate("templates/Enemy"), enemy) << "the player still holds the enemy";

    auto again = H().Content().LoadTemplate("templates/Spare");
    ASSERT_TRUE(again) << "a later use loads it again";
    // Loading again brings back the same three objects, which also shows that the freed template
    // had left no remains in the count.
    EXPECT_EQ(H().ObjectCount(), withSpare);
    // Copying Enemy after the reclaim shows that the template which was kept is still complete,
    // child included.
    Object* copy = H().Instantiate(*enemy);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->transform().Find("Eye"));
}

}  // namespace

// ---------------------------------------------------------------- templates inside templates

namespace {

// Refers to "Lancer", which its own file does not hold.
const char* const Grunt = R"({"name": "Grunt", "components": [{"type": "Probe", "Target": {"ref": "Lancer"}}]})";

class NestedTemplates : public HostTest {
protected:
    // Lancer exists twice, in Level and in the scene, so a test can tell which of the two a path
    // reached. Player exists only in the scene. Red is an instance as it comes, Blue brings a path
    // that its own file cannot resolve, and Green replaces what its template set.
    void SetUp() override {
        dir.Write("templates/Enemy.json", Enemy);
        dir.Write("templates/Grunt.json", Grunt);
        dir.Write("templates/Level.json", R"({"name": "Level", "children": [
            {"name": "Lancer", "components": [{"type": "Probe"}]},
            {"name": "Red", "instance": "templates/Enemy"},
            {"name": "Blue", "instance": "templates/Grunt"},
            {"name": "Green", "instance": "templates/Enemy",
             "overrides": {"Probe.Target": {"ref": "Lancer"}, "Probe.Targets": [], "Eye/Probe.Label": "green"}}]})");
        Start({{"A", R"({"objects": [{"name": "Player", "components": [{"type": "Probe"}]},
                                     {"name": "Lancer", "components": [{"type": "Probe"}]}]})"}});
        ASSERT_TRUE(H().LoadSceneNow(0));
        level = H().Content().LoadTemplate("templates/Level");
        ASSERT_TRUE(level);
    }
    host::TemplateRef level;
};

// Neither Enemy nor Level contains Player, so the path has to pass through both templates
// unresolved until a copy is made. The second copy shows that resolving it for the first one does
// not use it up.
TEST_F(NestedTemplates, EveryCopyKeepsTheInnerTemplatesReferencesToTheScene) {
    Object* a = H().Instantiate(*level);
    Object* b = H().Instantiate(*level);
    ASSERT_TRUE(a && b);
    Object& player = Find("Player");
    for (Object* copy : {a, b}) {
        Object& red = copy->transform().Find("Red")->gameObject();
        Object& eye = red.transform().Find("Eye")->gameObject();
        auto& p = *red.GetComponent<Probe>();
        ASSERT_EQ(p.Targets.size(), 2u);
        EXPECT_EQ(p.Targets[0].Get(), &player) << "a list element";
        EXPECT_EQ(p.Targets[1].Get(), &eye);
        EXPECT_EQ(eye.GetComponent<Probe>()->Buddy.Get(), player.GetComponent<Probe>()) << "a component reference";
        ASSERT_EQ(p.OnHit.Persistent().size(), 2u);
        EXPECT_EQ(p.OnHit.Persistent()[1].target.Get(), &player) << "a listener";
    }
    // GoogleTest evaluates the streamed message only when the check fails, so the first problem is
    // read only if there is one.
    EXPECT_TRUE(H().Content().Problems().empty()) << H().Content().Problems()[0];
}

// The search goes outwards: the inner file, then the template around it, and the scene last.
// Looking in the scene straight after Grunt would find a Lancer as well, but the wrong one.
TEST_F(NestedTemplates, APathTheInnerFileLacksIsFoundInTheOuterTemplateFirst) {
    Object* a = H().Instantiate(*level);
    Object* b = H().Instantiate(*level);
    for (Object* copy : {a, b}) {
        Object& lancer = copy->transform().Find("Lancer")->gameObject();
        Object& blue = copy->transform().Find("Blue")->gameObject();
        EXPECT_EQ(blue.GetComponent<Probe>()->Target.Get(), &lancer) << "the copy's own lancer, not the scene's";
    }
}

// "Lancer" is a path from the root of Level, where the override is written; Enemy has no such
// object.
TEST_F(NestedTemplates, OverridesInsideATemplateResolveInThatTemplate) {
    Object* a = H().Instantiate(*level);
    Object* b = H().Instantiate(*level);
    for (Object* copy : {a, b}) {
        Object& lancer = copy->transform().Find("Lancer")->gameObject();
        Object& green = copy->transform().Find("Green")->gameObject();
        EXPECT_EQ(green.GetComponent<Probe>()->Target.Get(), &lancer);
        // Enemy's list contained a reference to Player that was still waiting for the scene. It
        // must disappear along with the list, since its slot no longer exists when the copy is
        // made.
        EXPECT_TRUE(green.GetComponent<Probe>()->Targets.empty()) << "the list the copy brought is replaced";
        EXPECT_EQ(green.transform().Find("Eye")->gameObject().GetComponent<Probe>()->Label, "green");
    }
    EXPECT_TRUE(H().Content().Problems().empty());
}

// Nobody is found in Stray, in Camp or in the scene. Loading and copying together give a single
// report, and it points to Stray, where the path is written, not to Camp, which was copied.
TEST_F(NestedTemplates, AnUnresolvedInnerReferenceIsAProblemAtEachCopy) {
    dir.Write("templates/Stray.json", R"({"name": "Stray", "components": [{"type": "Probe", "Target": {"ref": "Nobody"}}]})");
    dir.Write("templates/Camp.json", R"({"name": "Camp", "children": [{"instance": "templates/Stray"}]})");
    auto camp = H().Content().LoadTemplate("templates/Camp");
    ASSERT_TRUE(camp);
    H().Instantiate(*camp);
    const auto& problems = H().Content().Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("templates/Stray.json:1:"));
    EXPECT_THAT(problems[0], HasSubstr("\"Nobody\" leads to no object"));
    EXPECT_EQ(log.Matching({"Nobody"}).size(), 1u) << "logged as well";
}

class SceneInstances : public HostTest {};

// Boss comes first in the file, while both objects it refers to come later. Resolving an instance
// as soon as it is built would find neither of them.
TEST_F(SceneInstances, ResolveAfterTheWholeSceneIsBuilt) {
    dir.Write("templates/Enemy.json", Enemy);
    Start({{"A", R"({"objects": [
      {"name": "Boss", "instance": "templates/Enemy", "overrides": {"Probe.Target": {"ref": "Late"}}},
      {"name": "Player", "components": [{"type": "Probe"}]},
      {"name": "Late"}
    ]})"}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    EXPECT_EQ(Get<Probe>("Boss/Eye").Buddy.Get(), &Get<Probe>("Player")) << "declared after the instance";
    EXPECT_EQ(Get<Probe>("Boss").Target.Get(), &Find("Late")) << "an override's reference";
    EXPECT_TRUE(Get<Probe>("Boss/Eye").buddyAtAwake) << "resolved before anything wakes";
    EXPECT_TRUE(H().Content().Problems().empty()) << H().Content().Problems()[0];
}

}  // namespace

// ---------------------------------------------------------------- what a copy cannot carry

namespace {

// Registered under one name and, once the test says so, reporting another that nothing knows:
// a component type the copy cannot make.
class Chameleon final : public host::Component {
public:
    static constexpr const char* StaticTypeName() { return "Chameleon"; }
    // Virtual, so flipping the switch changes what components that already exist report, while the
    // static name stays the same.
    const char* TypeName() const override { return hidden ? "Unlisted" : "Chameleon"; }
    // Shared by all instances and it outlives a test, so whoever sets it must set it back.
    static inline bool hidden = false;
};
HOST_REGISTER_COMPONENT(Chameleon);

// Lists its fields differently by state (a fault in a component, which a copy must catch
// rather than copy a value into a field of another type).
class Shifty final : public host::Component {
    HOST_COMPONENT(Shifty)
public:
    // Wide and Textual control what Fields lists. A fresh component lists Extra, and it lists Size
    // as a number.
    bool Wide = true;
    bool Textual = false;
    float Extra = 0;
    float Size = 1;
    std::string SizeText;
    std::string Note;
    // The two switches are visited first, so a visitor that writes values has already set them
    // when the conditions below are evaluated. By default there are five fields, with Note last;
    // with Wide off there are four.
    void Fields(host::FieldVisitor& v) override {
        v("Wide", Wide);
        v("Textual", Textual);
        if (Wide) v("Extra", Extra);
        // One name stands for two members of different types, so matching names alone do not prove
        // that a value fits.
        if (Textual) v("Size", SizeText);
        else v("Size", Size);
        v("Note", Note);
    }
};
HOST_REGISTER_COMPONENT(Shifty);

class Copies : public HostTest {
protected:
    void SetUp() override {
        Start({{"A", R"({"objects": [{"name": "Player"}, {"name": "Holder"}]})"}});
        ASSERT_TRUE(H().LoadSceneNow(0));
    }
    // Done here and not at the end of the test, because a failed assert leaves the test early and
    // the switch would stay on for those that follow.
    void TearDown() override { Chameleon::hidden = false; }
};

// The component that cannot be made comes before the two probes. If references were assigned by
// counting the components that were made, each would move by one place; the two different targets
// would reveal that.
TEST_F(Copies, AComponentThatCannotBeMadeShiftsNoReferenceAndIsReported) {
    auto t = H().Content().TemplateFromText(R"({"name": "Odd", "components": [{"type": "Chameleon"},
        {"type": "Probe", "Target": {"ref": "Player"}}, {"type": "Probe", "Target": {"ref": "Holder"}}]})", "templates/Odd");
    ASSERT_TRUE(t);
    // Set only after the template has been built, which still needs the registered name.
    Chameleon::hidden = true;
    Object* copy = H().Instantiate(*t);
    ASSERT_TRUE(copy);
    const auto probes = copy->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->Target.Get(), &Find("Player"));
    EXPECT_EQ(probes[1]->Target.Get(), &Find("Holder"));
    ASSERT_EQ(H().Content().Problems().size(), 1u);
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("templates/Odd"));
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("Unlisted is not a registered component type"));
}

// With Wide off the template lists Wide, Textual, Size, Note; a fresh component lists Wide,
// Textual, Extra, Size, Note. Paired by position, the Size of 1 would land in Extra and the text
// of Note would meet the number Size.
TEST_F(Copies, FieldsArePairedByNameNotPosition) {
    auto t = H().Content().TemplateFromText(R"({"name": "S", "components": [{"type": "Shifty", "Wide": false, "Note": "kept"}]})",
                                            "templates/S");
    ASSERT_TRUE(t);
    Object* copy = H().Instantiate(*t);
    auto& s = *copy->GetComponent<Shifty>();
    EXPECT_FALSE(s.Wide);
    EXPECT_EQ(s.Note, "kept");
    EXPECT_EQ(s.Extra, 0.0f);
    EXPECT_TRUE(H().Content().Problems().empty());
}

// Textual makes the template list Size as a text, while a fresh component lists it as a number.
// The name matches and the type does not, so the copy must leave this field out.
TEST_F(Copies, AFieldOfAnotherTypeInTheCopyIsCaught) {
    auto t = H().Content().TemplateFromText(
        R"({"name": "S", "components": [{"type": "Shifty", "Textual": true, "Size": "large", "Note": "kept"}]})", "templates/S");
    ASSERT_TRUE(t);
    // In this style the child process runs the test binary again from its start instead of
    // continuing from a fork, which is the more reliable choice when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a debug build the call runs in a child process and must die with this text, so no copy
    // appears here. With NDEBUG defined the macro simply runs the call in this process, and the
    // block below examines what it left.
    EXPECT_DEBUG_DEATH(H().Instantiate(*t), "same fields");
#ifdef NDEBUG
    // The macro discards the pointer Instantiate returns, so the copy is found by its name.
    Object* copy = H().Find("S");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Shifty>()->Note, "kept") << "the rest is copied";
    // The field that was refused keeps the default of a fresh component.
    EXPECT_EQ(copy->GetComponent<Shifty>()->Size, 1.0f);
    // Reading the text into the original already reported its "large"; the copy adds its own.
    EXPECT_THAT(H().Content().Problems(),
                ::testing::ElementsAre(HasSubstr("Shifty.Size: expected a number"),
                                       ::testing::AllOf(HasSubstr("templates/S"),
                                                        HasSubstr("Shifty.Size: the copy lists this field with another type"))));
#endif
}

}  // namespace
