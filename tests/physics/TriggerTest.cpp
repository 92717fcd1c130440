// Trigger entry: reported once per overlap that begins, to the components of both objects, when
// at least one of the two has a rigid body; safe when a listener destroys or switches things off.

#include <functional>

#include "PhysicsTestSupport.h"

using namespace physicstest;
using host::Collider;
using host::Rigidbody;
using ::testing::ElementsAre;

namespace {

// Notes every trigger entry it hears as "Self<-Other".
class TriggerLog final : public host::Component {
    HOST_COMPONENT(TriggerLog)
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(TriggerLog&, Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        if (log) log->push_back(gameObject().name + "<-" + other.gameObject().name);
        if (onEnter) onEnter(*this, other);
    }
};

class Triggers : public PhysicsTest {
protected:
    TriggerLog& Listen(Collider& c) {
        auto& l = c.gameObject().AddComponent<TriggerLog>();
        l.log = &log;
        return l;
    }
    Rigidbody& Falling(Collider& c) {
        auto& body = c.gameObject().AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        return body;
    }
    std::vector<std::string> log;
};

TEST_F(Triggers, ABodyEnteringAStaticTriggerIsReportedOnceToBoth) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    Listen(zone);
    auto& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    Listen(ball);
    Falling(ball).SetVelocity({0, -5, 0});  // reaches the zone after about 0.3 s, stays inside a while
    Steps(20);
    EXPECT_THAT(log, ElementsAre("Zone<-Ball", "Ball<-Zone"));
    // It passed through: a trigger does not stop it.
    EXPECT_LT(ball.transform().position().y, 3 - 5 * 0.39f);
}

TEST_F(Triggers, ATriggerBodyPassesThroughAndReportsEachColliderItMeets) {
    auto& fireBall = Sphere("FireBall", {0, 0, -3}, 0.5f);
    fireBall.SetIsTrigger(true);
    Listen(fireBall);
    Falling(fireBall).SetVelocity({0, 0, 10});
    auto& first = Box("First", {0, 0, 0}, {1, 1, 0.5f});
    auto& second = Box("Second", {0, 0, 3}, {1, 1, 0.5f});
    first.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    second.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Steps(60);
    EXPECT_THAT(log, ElementsAre("FireBall<-First", "FireBall<-Second"));
    EXPECT_GT(fireBall.transform().position().z, 5);
}

TEST_F(Triggers, AKinematicBodyMovedIntoAStaticTriggerCounts) {
    auto& exit = Box("Exit", {10, 0, 0}, {2, 2, 2});
    exit.SetIsTrigger(true);
    Listen(exit);
    auto& part = Capsule("Part", {0, 0, 0}, 0.3f, 1);
    part.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Steps(2);
    EXPECT_TRUE(log.empty());
    part.transform().SetPosition({10, 0, 0});
    Steps(3);
    EXPECT_THAT(log, ElementsAre("Exit<-Part"));
}

// Things at rest sleep, and so do static colliders; a trigger moved onto a body at rest must
// still find it, whether the body is kinematic or came to rest under gravity.
TEST_F(Triggers, AStaticTriggerMovedOntoABodyAtRestCounts) {
    for (const bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "at rest on a floor");
        hostPtr.reset();  // one host at a time
        hostPtr = std::make_unique<host::Host>();
        log.clear();
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        auto& zone = Box("Zone", {10, 0.5f, 0}, {2, 2, 2});
        zone.SetIsTrigger(true);
        Listen(zone);
        auto& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
        auto& body = crate.gameObject().AddComponent<Rigidbody>();
        body.SetIsKinematic(kinematic);
        Steps(150);
        ASSERT_TRUE(body.IsSleeping() || kinematic);
        EXPECT_TRUE(log.empty());
        zone.transform().SetPosition({0, 0.5f, 0});
        Steps(2);
        EXPECT_THAT(log, ElementsAre("Zone<-Crate"));
    }
}

TEST_F(Triggers, StaticCollidersAloneReportNothing) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    Listen(zone);
    Sphere("Post", {0, 0, 0}, 0.5f);
    Steps(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(Triggers, LeavingAndComingBackReportsAgain) {
    auto& zone = Sphere("Zone", {0, 0, 0}, 1);
    zone.SetIsTrigger(true);
    Listen(zone);
    auto& part = Sphere("Part", {0, 0, 0}, 0.2f);
    part.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Steps(3);
    part.transform().SetPosition({5, 0, 0});
    Steps(3);
    part.transform().SetPosition({0.5f, 0, 0});
    Steps(3);
    EXPECT_THAT(log, ElementsAre("Zone<-Part", "Zone<-Part"));
}

TEST_F(Triggers, SwitchingTheTriggerOffAndOnReportsAgain) {
    auto& zone = Sphere("Zone", {0, 0, 0}, 1);
    zone.SetIsTrigger(true);
    Listen(zone);
    auto& part = Sphere("Part", {0, 0, 0}, 0.2f);
    part.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Steps(2);
    zone.SetEnabled(false);
    Steps(2);
    zone.SetEnabled(true);
    Steps(2);
    EXPECT_THAT(log, ElementsAre("Zone<-Part", "Zone<-Part"));
}

TEST_F(Triggers, AnObjectDestroyedByItsFirstContactHearsNoMore) {
    // A fire ball that vanishes on its first kill, overlapping two enemies' parts in one step.
    auto& fireBall = Sphere("FireBall", {0, 0, 0}, 1);
    fireBall.SetIsTrigger(true);
    Falling(fireBall);
    auto& listener = Listen(fireBall);
    listener.onEnter = [](TriggerLog& self, Collider&) { host::Destroy(self.gameObject()); };
    host::Ref<host::Object> ball(&fireBall.gameObject());
    for (const char* name : {"EnemyA", "EnemyB"}) {
        auto& part = Capsule(name, {0, 0, 0}, 0.3f, 1);
        part.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        Listen(part);
    }
    Steps(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("FireBall<-Enemy", 0), 0u);
    EXPECT_FALSE(ball);  // gone at the end of the frame
    Steps(3);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Triggers, AListenerSwitchingTheOtherOffIsSafe) {
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.SetIsTrigger(true);
    auto& listener = Listen(zone);
    listener.onEnter = [](TriggerLog&, Collider& other) { other.gameObject().SetActive(false); };
    std::vector<host::Object*> parts;
    for (const char* name : {"A", "B", "C"}) {
        auto& part = Sphere(name, {0, 0, 0}, 0.2f);
        part.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        Listen(part);
    }
    Steps(2);
    // Each part is switched off by the zone before it can hear of the contact itself.
    EXPECT_THAT(log, ElementsAre("Zone<-A", "Zone<-B", "Zone<-C"));
}

}  // namespace
