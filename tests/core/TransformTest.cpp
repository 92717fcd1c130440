// Placement: local and world position and rotation, axes, re-parenting that keeps the world
// placement, and points between local and world space.

#include "CoreTestSupport.h"

using namespace coretest;
using host::Object;
using host::Quaternion;
using host::Transform;
using host::Vector3;
namespace math = host::math;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
    if (std::abs(glm::dot(a, b)) > 1 - 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

class Transforms : public HostTest {
protected:
    void SetUp() override { Start(); }
    Transform& Make(const char* name, Transform* parent = nullptr) { return H().CreateObject(name, parent).transform(); }
};

TEST_F(Transforms, WorldPlacementComposesDownTheHierarchy) {
    Transform& root = Make("Root");
    root.SetLocalPosition({10, 0, 0});
    root.SetLocalEulerAngles({0, 0, 90});
    root.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child", &root);
    child.SetLocalPosition({1, 0, 0});
    // Root turned right to up and doubled: one unit to the right lands two units up.
    EXPECT_TRUE(Near(child.position(), {10, 2, 0}));
    EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.right(), {0, 1, 0}));
    EXPECT_TRUE(Near(child.up(), {-1, 0, 0}));
    EXPECT_TRUE(Near(child.forward(), {0, 0, 1}));

    // Moving the parent moves the child (the cached world placement follows).
    const auto before = child.Version();
    root.SetPosition({0, 0, 5});
    EXPECT_GT(child.Version(), before);
    EXPECT_TRUE(Near(child.position(), {0, 2, 5}));
}

TEST_F(Transforms, SettingWorldPlacementUnderAParentWritesTheLocalOne) {
    Transform& root = Make("Root");
    root.SetPositionAndRotation({1, 2, 3}, math::Euler(0, 90, 0));
    Transform& child = Make("Child", &root);
    child.SetPositionAndRotation({1, 2, 4}, math::Euler(0, 90, 0));
    EXPECT_TRUE(Near(child.position(), {1, 2, 4}));
    EXPECT_TRUE(SameRotation(child.rotation(), math::Euler(0, 90, 0)));
    // One unit forward in the world is one unit to the parent's left (it faces +x).
    EXPECT_TRUE(Near(child.localPosition(), {-1, 0, 0}));
    EXPECT_TRUE(SameRotation(child.localRotation(), math::Identity()));
}

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
    Transform& t = Make("T");
    t.SetEulerAngles({0, 0, -30});
    EXPECT_NEAR(t.eulerAngles().z, 330, 1e-3f);
    t.SetLocalEulerAngles({0, 0, 400});
    EXPECT_NEAR(t.localEulerAngles().z, 40, 1e-3f);
    Transform& c = Make("C", &t);
    c.SetLocalEulerAngles({0, 0, 10});
    EXPECT_NEAR(c.eulerAngles().z, 50, 1e-3f);
}

struct ParentCase {
    const char* name;
    Vector3 parentPos, parentEuler, parentScale;
};

class Reparent : public Transforms, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(Reparent, KeepsTheWorldPlacement) {
    const auto& c = GetParam();
    Transform& p = Make("P");
    p.SetLocalPosition(c.parentPos);
    p.SetLocalEulerAngles(c.parentEuler);
    p.SetLocalScale(c.parentScale);
    Transform& t = Make("T");
    t.SetPositionAndRotation({3, -1, 2}, math::Euler(10, 20, 30));
    t.SetLocalScale({2, 2, 2});
    const Vector3 wp = t.position();
    const Quaternion wr = t.rotation();

    t.SetParent(&p);
    EXPECT_EQ(t.parent(), &p);
    EXPECT_TRUE(Near(t.position(), wp));
    EXPECT_TRUE(SameRotation(t.rotation(), wr));
    EXPECT_TRUE(Near(t.lossyScale(), {2, 2, 2}, 1e-3f));

    t.SetParent(nullptr);
    EXPECT_TRUE(Near(t.position(), wp));
    EXPECT_TRUE(SameRotation(t.rotation(), wr));
    EXPECT_TRUE(Near(t.localPosition(), wp));
}

INSTANTIATE_TEST_SUITE_P(Parents, Reparent,
                         ::testing::Values(ParentCase{"Moved", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           ParentCase{"Turned", {0, 1, 0}, {0, 90, 45}, {1, 1, 1}},
                                           ParentCase{"Scaled", {1, 2, 3}, {0, 0, 30}, {2, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting both at once is SetRotation then SetPosition to the bit, also under a parent that was
// moved and not read since or that squashes an axis flat, and what hangs below follows.
struct WriteCase {
    const char* name;
    bool parented;
    Vector3 parentPos, parentEuler, parentScale;
};

class PositionAndRotation : public Transforms, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PositionAndRotation, SameAsSettingOneAfterTheOther) {
    const auto& c = GetParam();
    Transform& p = Make("P");
    Transform& both = Make("Both", c.parented ? &p : nullptr);
    Transform& apart = Make("Apart", c.parented ? &p : nullptr);
    Transform& below = Make("Below", &both);
    below.SetLocalPosition({0, 1, 0});
    // Moved last, so its cached world placement is stale when the children are written.
    p.SetLocalScale(c.parentScale);
    p.SetLocalEulerAngles(c.parentEuler);
    p.SetLocalPosition(c.parentPos);

    const Vector3 world{3, -1, 2};
    const Quaternion rotation = math::Euler(10, 20, 30);
    both.SetPositionAndRotation(world, rotation);
    apart.SetRotation(rotation);
    apart.SetPosition(world);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(both.localPosition()[i], apart.localPosition()[i]) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(both.localRotation()[i], apart.localRotation()[i]) << i;
    EXPECT_TRUE(SameRotation(both.rotation(), rotation));


    // Once all is read and current, a second write still reaches the child.
    EXPECT_TRUE(Near(below.position(), both.TransformPoint({0, 1, 0})));
    const auto belowVersion = below.Version();
    both.SetPositionAndRotation({-2, 0, 1}, math::Euler(0, 0, 90));
    EXPECT_NE(below.Version(), belowVersion);
    EXPECT_TRUE(Near(below.position(), both.TransformPoint({0, 1, 0})));
}

INSTANTIATE_TEST_SUITE_P(Parents, PositionAndRotation,
                         ::testing::Values(WriteCase{"Root", false, {5, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           WriteCase{"Turned", true, {0, 1, 0}, {0, 90, 45}, {1, 1, 1}},
                                           WriteCase{"Scaled", true, {1, 2, 3}, {0, 0, 30}, {2, 0.5f, 3}},
                                           WriteCase{"Flat", true, {1, 2, 3}, {30, 0, 0}, {1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A world pose written under a parent is made local only when something reads it. Whatever
// happens between the write and the read, every placement reads to the bit as in a twin
// hierarchy that was read right after each change.
struct Rig {
    Transform* grand;
    Transform* parent;
    Transform* body;
    Transform* below;
    Transform* other;
};

struct LateReadCase {
    const char* name;
    void (*between)(Rig&);  // what happens after the body's pose is written and before any read
};

// Hierarchies of a body under a parent under a grandparent, with a child below it.
class RigTransforms : public Transforms {
protected:
    Rig MakeRig(const char* prefix) {
        const std::string p = prefix;
        Rig r{};
        r.grand = &Make((p + "Grand").c_str());
        r.parent = &Make((p + "Parent").c_str(), r.grand);
        r.body = &Make((p + "Body").c_str(), r.parent);
        r.below = &Make((p + "Below").c_str(), r.body);
        r.other = &Make((p + "Other").c_str());
        r.grand->SetPositionAndRotation({1, 2, 3}, math::Euler(0, 30, 0));
        r.parent->SetLocalScale({2, 0.5f, 1.5f});
        r.parent->SetLocalPosition({0.5f, -1, 2});
        r.parent->SetLocalEulerAngles({10, 0, 70});
        r.below->SetLocalPosition({0, 1, 0.25f});
        r.other->SetPositionAndRotation({-4, 1, 0}, math::Euler(45, 0, 15));
        return r;
    }
    static void ReadAll(const Rig& r) {
        for (const Transform* t : {r.grand, r.parent, r.body, r.below, r.other}) {
            (void)t->localPosition();
            (void)t->position();
        }
    }
    static void ExpectSameBits(const Transform& a, const Transform& b, const char* what) {
        SCOPED_TRACE(what);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a.localPosition()[i], b.localPosition()[i]) << "local position " << i;
            EXPECT_EQ(a.position()[i], b.position()[i]) << "position " << i;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a.localRotation()[i], b.localRotation()[i]) << "local rotation " << i;
            EXPECT_EQ(a.rotation()[i], b.rotation()[i]) << "rotation " << i;
        }
    }
};

class ReadLater : public RigTransforms, public ::testing::WithParamInterface<LateReadCase> {};

TEST_P(ReadLater, ReadsAsIfReadAtOnce) {
    Rig late = MakeRig("Late");
    Rig soon = MakeRig("Soon");
    ReadAll(late);
    ReadAll(soon);
    for (Rig* r : {&late, &soon}) r->body->SetPositionAndRotation({3, -1, 2}, math::Euler(10, 20, 30));
    ReadAll(soon);
    GetParam().between(late);
    ReadAll(soon);
    GetParam().between(soon);
    ReadAll(soon);
    // The parent is read first: its placement is then current before the body's is looked at.
    ExpectSameBits(*late.parent, *soon.parent, "parent");
    ExpectSameBits(*late.body, *soon.body, "body");
    ExpectSameBits(*late.below, *soon.below, "below");
}

INSTANTIATE_TEST_SUITE_P(
    Between, ReadLater,
    ::testing::Values(
        LateReadCase{"Nothing", [](Rig&) {}},
        LateReadCase{"ParentMoved", [](Rig& r) { r.parent->SetLocalPosition({7, 0, -3}); }},
        LateReadCase{"ParentTurned", [](Rig& r) { r.parent->Rotate({0, 1, 0}, 50); }},
        LateReadCase{"ParentScaled", [](Rig& r) { r.parent->SetLocalScale({1, 3, 1}); }},
        LateReadCase{"ParentPlacedInTheWorld",
                     [](Rig& r) { r.parent->SetPositionAndRotation({0, 5, 0}, math::Euler(0, 0, 90)); }},
        LateReadCase{"GrandparentMoved", [](Rig& r) { r.grand->SetLocalEulerAngles({0, -60, 20}); }},
        LateReadCase{"ParentReparented", [](Rig& r) { r.parent->SetParent(r.other); }},
        LateReadCase{"ParentReparentedKeepingItsLocal", [](Rig& r) { r.parent->SetParent(r.other, false); }},
        LateReadCase{"BodyReparented", [](Rig& r) { r.body->SetParent(r.other); }},
        LateReadCase{"BodyReparentedKeepingItsLocal", [](Rig& r) { r.body->SetParent(r.other, false); }},
        LateReadCase{"BodyLocalPositionSet", [](Rig& r) { r.body->SetLocalPosition({0, 0, 1}); }},
        LateReadCase{"BodyLocalRotationSet", [](Rig& r) { r.body->SetLocalEulerAngles({0, 90, 0}); }},
        LateReadCase{"BodyTurnedOnItsOwnAxis", [](Rig& r) { r.body->Rotate({1, 0, 0}, 30); }},
        LateReadCase{"BodyScaled", [](Rig& r) { r.body->SetLocalScale({2, 2, 2}); }},
        LateReadCase{"BodyWrittenAgainAfterTheParentMoved",
                     [](Rig& r) {
                         r.parent->SetLocalPosition({-2, 0, 0});
                         r.body->SetPositionAndRotation({0, 1, 0}, math::Euler(0, 45, 0));
                     }},
        LateReadCase{"ParentWrittenAfterTheBody",
                     [](Rig& r) {
                         r.parent->SetPositionAndRotation({1, 1, 1}, math::Euler(5, 5, 5));
                         r.body->SetPositionAndRotation({2, 0, 0}, math::Euler(0, 0, 10));
                         r.parent->SetLocalPosition({0, 0, 4});
                     }},
        LateReadCase{"ChildRead", [](Rig& r) { (void)r.below->position(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy made while the original's pose waits keeps the original's local placement.
TEST_F(ReadLater, CopyTakesTheLocalPlacementWritten) {
    Rig late = MakeRig("Late");
    Rig soon = MakeRig("Soon");
    for (Rig* r : {&late, &soon}) r->body->SetPositionAndRotation({3, -1, 2}, math::Euler(10, 20, 30));
    ReadAll(soon);
    const Object* lateCopy = H().Instantiate(late.body->gameObject(), late.other);
    const Object* soonCopy = H().Instantiate(soon.body->gameObject(), soon.other);
    ASSERT_TRUE(lateCopy && soonCopy);
    ExpectSameBits(lateCopy->transform(), soonCopy->transform(), "copy");
    ExpectSameBits(*late.body, *soon.body, "original");
}

// The fields (what the trace records and --set writes) are the placement written.
TEST_F(ReadLater, FieldsHoldTheLocalPlacementWritten) {
    Rig late = MakeRig("Late");
    Rig soon = MakeRig("Soon");
    for (Rig* r : {&late, &soon}) r->body->SetPositionAndRotation({3, -1, 2}, math::Euler(10, 20, 30));
    ReadAll(soon);
    struct PoseReader final : host::FieldVisitor {
        Vector3 position;
        Quaternion rotation;
        void Visit(std::string_view name, const host::FieldRef& f) override {
            if (name == "localPosition") position = *static_cast<const Vector3*>(f.ptr);
            if (name == "localRotation") rotation = *static_cast<const Quaternion*>(f.ptr);
        }
    } fromLate, fromSoon;
    late.body->Fields(fromLate);
    soon.body->Fields(fromSoon);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fromLate.position[i], fromSoon.position[i]) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fromLate.rotation[i], fromSoon.rotation[i]) << i;
}

// Versions move on a write as before: what follows a transform sees the write at once.
TEST_F(ReadLater, WriteMovesVersionsDownTheHierarchy) {
    Rig r = MakeRig("R");
    ReadAll(r);
    const auto body = r.body->Version(), below = r.below->Version(), parent = r.parent->Version();
    r.body->SetPositionAndRotation({0, 0, 0}, math::Identity());
    EXPECT_NE(r.body->Version(), body);
    EXPECT_NE(r.below->Version(), below);
    EXPECT_EQ(r.parent->Version(), parent);
}

// A transform moved again while still stale (nothing read its placement since) moves the
// versions below it again only when someone read one of them: a version read before a move must
// differ after it, however deep and however many unread moves lie between.
struct RepeatedMoveCase {
    const char* name;
    void (*move)(Rig&, int);  // the i-th move of a transform above `below`, with no placement read
};

class RepeatedMoves : public RigTransforms, public ::testing::WithParamInterface<RepeatedMoveCase> {
protected:
    Transform& Deepest(Rig& r) { return Make("Deepest", r.below); }
};

TEST_P(RepeatedMoves, AVersionReadBeforeAMoveDiffersAfterIt) {
    Rig r = MakeRig("R");
    Transform& deepest = Deepest(r);
    ReadAll(r);
    (void)deepest.position();
    for (Transform* watched : {r.below, &deepest}) {
        SCOPED_TRACE(watched->gameObject().name);
        for (int i = 0; i < 6; ++i) {
            const auto before = watched->Version();
            GetParam().move(r, 2 * i);
            // Every other time a move that nobody looks at comes between.
            if (i % 2) GetParam().move(r, 2 * i + 1);
            EXPECT_NE(watched->Version(), before) << "move " << i;
        }
    }
}

// A watcher below is told of a move when it read the version (or started watching) since the
// last time it was told.
TEST_P(RepeatedMoves, AWatcherBelowIsToldAgainOnceItLooked) {
    struct Counter final : host::TransformWatcher {
        int told = 0;
        void TransformChanged(std::uint32_t) override { ++told; }
        void TransformGone(std::uint32_t) override {}
    } counter;
    Rig r = MakeRig("R");
    Transform& deepest = Deepest(r);
    ReadAll(r);
    GetParam().move(r, 0);
    // Watching starts while everything above is stale.
    deepest.SetWatcher(&counter);
    for (int i = 1; i < 6; ++i) {
        const int told = counter.told;
        GetParam().move(r, i);
        EXPECT_GT(counter.told, told) << "move " << i;
        (void)deepest.Version();
    }
    deepest.SetWatcher(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Above, RepeatedMoves,
    ::testing::Values(
        RepeatedMoveCase{"BodyPlacedInTheWorld",
                         [](Rig& r, int i) { r.body->SetPositionAndRotation({float(i), 1, 0}, math::Euler(0, 10.0f * i, 0)); }},
        RepeatedMoveCase{"ParentMoved", [](Rig& r, int i) { r.parent->SetLocalPosition({0, float(i), 2}); }},
        RepeatedMoveCase{"GrandparentTurned", [](Rig& r, int) { r.grand->Rotate({0, 1, 0}, 15); }},
        RepeatedMoveCase{"BelowMovedItself", [](Rig& r, int i) { r.below->SetLocalPosition({0, 1, float(i)}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, ReparentingWithoutKeepingTheWorldKeepsTheLocal) {
    Transform& p = Make("P");
    p.SetLocalPosition({5, 0, 0});
    Transform& t = Make("T");
    t.SetLocalPosition({1, 0, 0});
    t.SetParent(&p, false);
    EXPECT_TRUE(Near(t.localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.position(), {6, 0, 0}));
}

TEST_F(Transforms, ReparentingUnderOwnDescendantIsRefused) {
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(H().Roots().size(), 1u);
}

TEST_F(Transforms, PointsRoundTripBetweenLocalAndWorld) {
    Transform& p = Make("P");
    p.SetPositionAndRotation({1, 2, 3}, math::Euler(15, 70, -20));
    p.SetLocalScale({2, 3, 0.5f});
    Transform& t = Make("T", &p);
    t.SetLocalPosition({0.5f, -1, 2});
    t.SetLocalEulerAngles({0, 45, 0});
    for (Vector3 local : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-2, 5, 7}}) {
        const Vector3 world = t.TransformPoint(local);
        EXPECT_TRUE(Near(t.InverseTransformPoint(world), local, 1e-3f));
        EXPECT_TRUE(Near(t.localToWorldMatrix() * glm::vec4(local, 1), world, 1e-3f));
    }
    EXPECT_TRUE(Near(p.TransformPoint({0, 0, 0}), {1, 2, 3}));
    EXPECT_TRUE(Near(t.TransformPoint({0, 0, 0}), t.position()));
    EXPECT_TRUE(Near(t.InverseTransformDirection(t.TransformDirection({0, 1, 0})), {0, 1, 0}));
}

TEST_F(Transforms, RotateAboutOwnOrWorldAxes) {
    Transform& t = Make("T");
    t.SetEulerAngles({0, 90, 0});  // facing +x
    t.Rotate({90, 0, 0}, host::Space::Self);  // pitch about its own right (-z in the world)
    EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));

    Transform& w = Make("W");
    w.SetEulerAngles({0, 90, 0});
    w.Rotate({90, 0, 0}, host::Space::World);  // about the world's x
    EXPECT_TRUE(Near(w.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(w.up(), {0, 0, 1}));

    Transform& a = Make("Axis");
    a.Rotate(Vector3{0, 0, 1}, 90);
    EXPECT_TRUE(Near(a.right(), {0, 1, 0}));
}

TEST_F(Transforms, TranslateAndLookAt) {
    Transform& t = Make("T");
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 2});  // own forward
    EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
    t.Translate({0, 0, 2}, host::Space::World);
    EXPECT_TRUE(Near(t.position(), {2, 0, 2}));
    t.LookAt({2, 0, 10});
    EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(t.up(), {0, 1, 0}));
}

TEST_F(Transforms, HierarchyQueries) {
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    Transform& d = Make("D", &a);
    EXPECT_EQ(a.Find("B/C"), &c);
    EXPECT_EQ(a.Find("B/X"), nullptr);
    EXPECT_EQ(H().Find("A/B/C"), &c.gameObject());
    EXPECT_EQ(c.gameObject().Path(), "A/B/C");
    EXPECT_EQ(c.root(), &a);
    EXPECT_TRUE(c.IsChildOf(a));
    EXPECT_FALSE(a.IsChildOf(c));
    EXPECT_EQ(d.GetSiblingIndex(), 1);
    EXPECT_EQ(a.childCount(), 2);
    EXPECT_EQ(a.GetChild(1), &d);
}

}  // namespace
