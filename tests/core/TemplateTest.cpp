// Object templates: kept out of the scene, copied under a parent or at a placement, with the
// references inside a copy leading to the same copy.

#include "CoreTestSupport.h"

using namespace coretest;
using host::Object;
using host::Vector3;
using ::testing::HasSubstr;
namespace math = host::math;

namespace {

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
    void SetUp() override {
        dir.Write("templates/Enemy.json", Enemy);
        Start({{"A", R"({"objects": [
          {"name": "Player", "components": [{"type": "Probe", "Spawn": {"template": "templates/Enemy"}}]},
          {"name": "Holder", "position": [10, 0, 0]}
        ]})"}});
        ASSERT_TRUE(H().LoadSceneNow(0));
        enemy = Get<Probe>("Player").Spawn;
        ASSERT_TRUE(enemy);
        Frames(1);
        Journal().clear();
    }
    host::TemplateRef enemy;
};

TEST_F(Templates, AreLoadedOnceAndNeverWakeOrUpdate) {
    EXPECT_EQ(H().Content().LoadTemplate("templates/Enemy"), enemy);
    EXPECT_EQ(enemy->Path(), "templates/Enemy");
    EXPECT_TRUE(enemy->Root().IsPrototype());
    EXPECT_EQ(H().Find("Enemy"), nullptr) << "a template is not in the scene";
    Frames(3);
    for (auto& e : Journal()) EXPECT_EQ(e.rfind("Enemy", 0), std::string::npos) << e;
    EXPECT_TRUE(H().Content().Problems().empty());
}

TEST_F(Templates, ReferencesInsideACopyLeadToThatCopy) {
    Object* a = H().Instantiate(*enemy);
    Object* b = H().Instantiate(*enemy);
    ASSERT_TRUE(a && b);
    for (Object* copy : {a, b}) {
        Object& eye = copy->transform().Find("Eye")->gameObject();
        auto& p = *copy->GetComponent<Probe>();
        EXPECT_EQ(p.Target.Get(), &eye);
        EXPECT_EQ(p.Buddy.Get(), eye.GetComponent<Probe>());
        EXPECT_EQ(p.Anchor.Get(), &copy->transform());
        EXPECT_EQ(eye.GetComponent<Probe>()->Target.Get(), copy) << "\"\" is the copy's root";
        ASSERT_EQ(p.OnHit.Persistent().size(), 2u);
        EXPECT_EQ(p.OnHit.Persistent()[0].target.Get(), &eye);
        EXPECT_FALSE(p.Target.Get()->IsPrototype());
    }
    // Nothing leads back into the template.
    EXPECT_NE(a->GetComponent<Probe>()->Target.Get(), &enemy->Root().transform().Find("Eye")->gameObject());
    EXPECT_NE(a->GetComponent<Probe>()->Target.Get(), b->GetComponent<Probe>()->Target.Get());
}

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
    p.OnHit.Invoke();
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Eye.Ping", "Player.Ping"));
}

TEST_F(Templates, ACopyWakesWholeAndStartsNextFrame) {
    Object* copy = H().Instantiate(*enemy);
    EXPECT_TRUE(copy->GetComponent<Probe>()->buddyAtAwake);
    EXPECT_THAT(Journal(), ::testing::ElementsAre("Enemy.Awake", "Enemy.OnEnable", "Eye.Awake", "Eye.OnEnable"));
    Frames(1);
    EXPECT_EQ(JournalOf("Start").size(), 2u);
}

TEST_F(Templates, UnderAParentKeepTheirLocalPlacement) {
    Object& holder = Find("Holder");
    Object* copy = H().Instantiate(*enemy, &holder.transform());
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    EXPECT_EQ(copy->Path(), "Holder/Enemy");
    EXPECT_NEAR(glm::length(copy->transform().position() - Vector3(11, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(copy->transform().Find("Eye")->position() - Vector3(11, 1, 0)), 0, 1e-5f);
    EXPECT_EQ(H().Roots().size(), 2u);
}

TEST_F(Templates, AtAPositionAndRotation) {
    const auto rot = math::Euler(0, 90, 0);
    Object* copy = H().Instantiate(*enemy, Vector3(0, 0, 5), rot);
    EXPECT_NEAR(glm::length(copy->transform().position() - Vector3(0, 0, 5)), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), rot)), 1, 1e-5f);
    EXPECT_EQ(H().Find("Enemy"), copy);

    // With a parent the placement is still in the world.
    Object& holder = Find("Holder");
    Object* under = H().Instantiate(*enemy, Vector3(0, 0, 5), rot, &holder.transform());
    EXPECT_EQ(under->transform().parent(), &holder.transform());
    EXPECT_NEAR(glm::length(under->transform().position() - Vector3(0, 0, 5)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(under->transform().localPosition() - Vector3(-10, 0, 5)), 0, 1e-5f);
}

TEST_F(Templates, CopiesAreIndependentAndGoWhenDestroyed) {
    Object* a = H().Instantiate(*enemy);
    Object* b = H().Instantiate(*enemy);
    a->GetComponent<Probe>()->Count = 99;
    EXPECT_EQ(b->GetComponent<Probe>()->Count, 3);
    EXPECT_EQ(enemy->Root().GetComponent<Probe>()->Count, 3);
    host::Ref<Object> ra(a);
    host::Destroy(*a);
    Frames(1);
    EXPECT_FALSE(ra);
    // The template is intact and can be copied again.
    Object* c = H().Instantiate(*enemy);
    EXPECT_EQ(c->transform().childCount(), 1);
}

TEST_F(Templates, ALiveObjectCanBeCopied) {
    Object* a = H().Instantiate(*enemy);
    a->GetComponent<Probe>()->Label = "original";
    Object* copy = H().Instantiate(*a);
    auto& p = *copy->GetComponent<Probe>();
    EXPECT_EQ(p.Label, "original");
    EXPECT_EQ(p.Target.Get(), &copy->transform().Find("Eye")->gameObject());
    EXPECT_EQ(p.Targets[0].Get(), &Find("Player"));
}

class TemplateInstances : public HostTest {};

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
    EXPECT_EQ(boss.GetComponent<Probe>()->countAtAwake, 11);
    EXPECT_EQ(Find("Boss/Eye").GetComponent<Probe>()->Label, "glow");
    EXPECT_EQ(boss.GetComponent<Probe>()->Target.Get(), &Find("Boss/Eye"));
    EXPECT_EQ(Find("Boss/Eye").GetComponent<Probe>()->Buddy.Get(), Find("Player").GetComponent<Probe>());
    EXPECT_TRUE(H().Content().Problems().empty());
}

TEST_F(Templates, ATemplateThatContainsItselfIsRefused) {
    dir.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"instance": "templates/Loop"}]})");
    std::string error;
    auto loop = H().Content().LoadTemplate("templates/Loop", &error);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->Root().transform().childCount(), 0);
    ASSERT_EQ(H().Content().Problems().size(), 1u);
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr("contains itself"));
}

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
    const std::size_t withSpare = H().ObjectCount();
    spare.reset();

    H().ReclaimUnusedMemory();
    EXPECT_EQ(H().ObjectCount(), withSpare - 3) << "the spare template's three objects are freed";
    EXPECT_EQ(H().Content().LoadTemplate("templates/Enemy"), enemy) << "the player still holds the enemy";

    auto again = H().Content().LoadTemplate("templates/Spare");
    ASSERT_TRUE(again) << "a later use loads it again";
    EXPECT_EQ(H().ObjectCount(), withSpare);
    Object* copy = H().Instantiate(*enemy);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->transform().Find("Eye"));
}

}  // namespace
