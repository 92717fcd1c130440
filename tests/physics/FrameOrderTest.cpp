// Where trigger notifications fall in a frame: after the physics step that found the overlap
// (the body already moved), before the frame's Update.

#include "PhysicsTestSupport.h"
#include "host/core/Time.h"

using namespace physicstest;
using host::Collider;

namespace {

// Notes its FixedUpdate, trigger entries and Update, with where its object is at each.
class StepWatcher final : public host::Component {
    HOST_COMPONENT(StepWatcher)
public:
    struct Entry {
        std::string what;
        float y;
        bool inFixedStep;
    };
    std::vector<Entry> seen;
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnTriggerEnter(Collider&) override { Note("Trigger"); }

private:
    void Note(const char* what) {
        seen.push_back({what, transform().position().y, host::Time::inFixedTimeStep()});
    }
};

TEST_F(PhysicsTest, TriggerEntriesComeAfterThePhysicsStepAndBeforeUpdate) {
    auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    auto& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    auto& body = ball.gameObject().AddComponent<host::Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, -5, 0});
    auto& watcher = ball.gameObject().AddComponent<StepWatcher>();
    Steps(20);  // one physics step a frame

    std::size_t at = 0;
    while (at < watcher.seen.size() && watcher.seen[at].what != "Trigger") ++at;
    ASSERT_LT(at, watcher.seen.size()) << "the ball entered the zone";
    ASSERT_GT(at, 0u);
    ASSERT_LT(at + 1, watcher.seen.size());
    const auto& before = watcher.seen[at - 1];
    const auto& trigger = watcher.seen[at];
    const auto& after = watcher.seen[at + 1];
    EXPECT_EQ(before.what, "FixedUpdate");
    EXPECT_EQ(after.what, "Update");
    EXPECT_LT(trigger.y, before.y) << "the step had moved the ball when the entry was told";
    EXPECT_FLOAT_EQ(trigger.y, after.y);
    EXPECT_TRUE(trigger.inFixedStep);
}

}  // namespace

HOST_REGISTER_COMPONENT(StepWatcher);
