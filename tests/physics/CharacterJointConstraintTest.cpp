// A ragdoll joint's rows done our way must be bit for bit those of Bullet's cone-twist joint,
// wherever the limb is, and the shortcut must be taken where the limb is well inside its limits.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "host/physics/CharacterJointConstraint.h"

namespace {

// A joint between two free bodies, ours and Bullet's side by side, posed by turning body B.
class JointRows : public ::testing::Test {
protected:
    static constexpr int ROWS = 6, SKIP = 8;  // the most rows a cone-twist joint gives

    struct Rows {
        int count = 0, nub = 0;
        alignas(16) btScalar j1Linear[ROWS * SKIP], j1Angular[ROWS * SKIP], j2Linear[ROWS * SKIP],
            j2Angular[ROWS * SKIP], error[ROWS * SKIP], cfm[ROWS * SKIP], lower[ROWS * SKIP], upper[ROWS * SKIP];
    };

    JointRows() {
        // Somewhere off the origin and turned, so that no sum in the rows comes out exact.
        btTransform at(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.7f), btVector3(3.71f, 1.37f, -2.93f));
        frameA.setIdentity();
        frameA.setOrigin(btVector3(0, 0.5f, 0.1f));
        frameB.setIdentity();
        frameB.setOrigin(btVector3(0.05f, -0.5f, 0));
        // The twist axis along the limb, as the game's joints have it.
        frameA.getBasis().setEulerZYX(0, 0, SIMD_HALF_PI);
        frameB.getBasis().setEulerZYX(0, 0, SIMD_HALF_PI);
        for (btRigidBody* body : {&a, &b}) body->setWorldTransform(at);
    }

    // Puts B turned by `turn` about the joint's pivot, its pivot moved off by `gap`.
    void Pose(const btQuaternion& turn, const btVector3& gap = btVector3(0, 0, 0)) {
        const btTransform pivot = a.getWorldTransform() * frameA;
        btTransform turned(turn);
        b.setWorldTransform(pivot * turned * frameB.inverse());
        b.getWorldTransform().getOrigin() += gap;
        for (btRigidBody* body : {&a, &b}) body->updateInertiaTensor();
    }

    static Rows RowsOf(btTypedConstraint& joint, btScalar fps = 50) {
        Rows rows;
        std::memset(static_cast<void*>(&rows), 0, sizeof rows);
        for (int i = 0; i < ROWS * SKIP; ++i) {
            rows.lower[i] = -SIMD_INFINITY;
            rows.upper[i] = SIMD_INFINITY;
        }
        btTypedConstraint::btConstraintInfo1 info1;
        joint.getInfo1(&info1);
        rows.count = info1.m_numConstraintRows;
        rows.nub = info1.nub;
        btTypedConstraint::btConstraintInfo2 info2{};
        info2.fps = fps;
        info2.erp = 0.2f;
        info2.m_J1linearAxis = rows.j1Linear;
        info2.m_J1angularAxis = rows.j1Angular;
        info2.m_J2linearAxis = rows.j2Linear;
        info2.m_J2angularAxis = rows.j2Angular;
        info2.rowskip = SKIP;
        info2.m_constraintError = rows.error;
        info2.cfm = rows.cfm;
        info2.m_lowerLimit = rows.lower;
        info2.m_upperLimit = rows.upper;
        joint.getInfo2(&info2);
        return rows;
    }

    void Limit(btConeTwistConstraint& joint) const { joint.setLimit(swing1, swing2, twist, softness, bias, relaxation); }

    // Ours and Bullet's joint on the bodies as they are posed, with the fixture's limits.
    struct Joints {
        host::CharacterJointConstraint ours;
        btConeTwistConstraint bullets;
        explicit Joints(JointRows& t) : ours(t.a, t.b, t.frameA, t.frameB), bullets(t.a, t.b, t.frameA, t.frameB) {
            t.Limit(ours);
            t.Limit(bullets);
        }
    };

    // Ours against Bullet's for B turned by `turn`; returns whether ours took its shortcut.
    bool ExpectSameRows(const btQuaternion& turn, const std::string& name) {
        Pose(turn);
        Joints joints(*this);
        auto& [ours, bullets] = joints;
        const Rows theirs = RowsOf(bullets), mine = RowsOf(ours);
        EXPECT_EQ(mine.count, theirs.count) << name;
        EXPECT_EQ(mine.nub, theirs.nub) << name;
        EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << name << ": the rows differ";
        // A plain cone past a limit is worked out here, not handed back to Bullet.
        if (!ours.PivotRowsOnly() && swing1 >= ours.getFixThresh() && swing2 >= ours.getFixThresh() && twist >= 0) {
            EXPECT_TRUE(ours.OwnLimitRows()) << name;
        }
        return ours.PivotRowsOnly();
    }

    static btQuaternion Turn(float swingDegrees, float twistDegrees, float swingDirection = 0) {
        // Twist about the limb (the frames' x axis), then swing it about an axis across it.
        const btVector3 across(0, std::cos(btRadians(swingDirection)), std::sin(btRadians(swingDirection)));
        return btQuaternion(across, btRadians(swingDegrees)) * btQuaternion(btVector3(1, 0, 0), btRadians(twistDegrees));
    }

    btRigidBody a{1, nullptr, nullptr, btVector3(0.1f, 0.2f, 0.3f)};
    btRigidBody b{2, nullptr, nullptr, btVector3(0.3f, 0.1f, 0.2f)};
    btTransform frameA, frameB;
    btScalar swing1 = btRadians(40), swing2 = btRadians(40), twist = btRadians(20);
    btScalar softness = 1, bias = 0.3f, relaxation = 1;  // Bullet's defaults
};

TEST_F(JointRows, SameAsBulletsWhereverTheLimbIs) {
    struct Case {
        const char* name;
        float swing, twist, direction;
        bool shortcut;
    };
    const Case cases[] = {
        {"at rest", 0, 0, 0, true},
        {"a little of both", 12, 6, 30, true},
        {"swung near its limit", 38, 0, 70, true},
        {"twisted near its limit", 0, 18.5f, 0, true},
        {"both near their limits", 38, 18.5f, 200, true},
        {"just inside the swing margin", 39.7f, 0, 10, false},
        {"swung past", 55, 0, 120, false},
        {"twisted past either way", 0, -30, 0, false},
        {"swung and twisted past", 60, 35, 300, false},
        {"turned right round", 170, 0, 45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpectSameRows(Turn(c.swing, c.twist, c.direction), c.name), c.shortcut) << c.name;
}

TEST_F(JointRows, SameAsBulletsForOtherCones) {
    struct Cone {
        const char* name;
        float swing1, swing2, twist;
    };
    const Cone cones[] = {
        {"elliptic", 25, 60, 20},
        {"no twist allowed", 40, 40, 0},
        {"a hinge (one span under Bullet's fixing threshold)", 1, 40, 20},
        {"fixed", 1, 1, 20},
    };
    for (const Cone& cone : cones) {
        swing1 = btRadians(cone.swing1);
        swing2 = btRadians(cone.swing2);
        twist = btRadians(cone.twist);
        for (const btQuaternion& turn : {Turn(0, 0), Turn(20, 5, 0), Turn(20, 5, 90), Turn(50, 10, 45)})
            ExpectSameRows(turn, cone.name);
    }
}

// Limbs thrown anywhere, against cones of every shape and limits that are soft, biased and
// relaxed: the worked-out swing and twist must give Bullet's rows to the bit.
TEST_F(JointRows, SameAsBulletsForLimbsThrownAnywhere) {
    struct Cone {
        const char* name;
        float swing1, swing2, twist, softness, bias, relaxation;
    };
    const Cone cones[] = {
        {"the game's", 40, 40, 20, 1, 0.3f, 1},
        {"elliptic and soft", 25, 60, 15, 0.8f, 0.5f, 0.9f},
        {"wide, stiff twist", 80, 70, 0, 1, 0.3f, 1.2f},
        {"narrow", 5, 8, 3, 0.9f, 0.1f, 1},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> swing(0, 180), twistDegrees(-180, 180), direction(0, 360);
    for (const Cone& cone : cones) {
        swing1 = btRadians(cone.swing1);
        swing2 = btRadians(cone.swing2);
        twist = btRadians(cone.twist);
        softness = cone.softness;
        bias = cone.bias;
        relaxation = cone.relaxation;
        int past = 0;
        for (int i = 0; i < 200; ++i)
            past += !ExpectSameRows(Turn(swing(random), twistDegrees(random), direction(random)),
                                    std::string(cone.name) + " #" + std::to_string(i));
        EXPECT_GT(past, 100) << cone.name << ": most throws are past a limit";
    }
}

TEST_F(JointRows, PivotsApartGiveTheSameErrorRows) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> gap(-0.08f, 0.08f), degrees(-15, 15);
    for (int i = 0; i < 50; ++i) {
        Pose(Turn(degrees(random), degrees(random) / 2, degrees(random) * 12), btVector3(gap(random), gap(random), gap(random)));
        Joints joints(*this);
        auto& [ours, bullets] = joints;
        const Rows mine = RowsOf(ours), theirs = RowsOf(bullets);
        EXPECT_TRUE(ours.PivotRowsOnly()) << i;
        EXPECT_NE(mine.error[0], 0) << i;
        EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << i;
    }
}

// Rows past a limit are for the rate of the step that asks for them, whatever the one before.
TEST_F(JointRows, AChangedStepRateGivesRowsForThatRate) {
    Pose(Turn(55, 30, 120));
    Joints joints(*this);
    auto& [ours, bullets] = joints;
    RowsOf(ours, 50);
    RowsOf(ours, 50);
    const Rows mine = RowsOf(ours, 60), theirs = RowsOf(bullets, 60);
    EXPECT_EQ(mine.count, 5) << "past both limits";
    EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0);
}

// Limits and frames set after the joint was made count from the next step.
TEST_F(JointRows, FollowsLimitsAndFramesChangedLater) {
    Pose(Turn(30, 0, 20));
    Joints joints(*this);
    auto& [ours, bullets] = joints;
    RowsOf(ours);
    EXPECT_TRUE(ours.PivotRowsOnly());

    ours.setLimit(btRadians(25), btRadians(25), twist);
    bullets.setLimit(btRadians(25), btRadians(25), twist);
    Rows mine = RowsOf(ours), theirs = RowsOf(bullets);
    EXPECT_FALSE(ours.PivotRowsOnly()) << "a swing of 30 is past a limit of 25";
    EXPECT_EQ(mine.count, theirs.count);
    EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0);

    // Frame B turned back by the same swing: the joint is at rest again.
    const btTransform turnedB = frameB * btTransform(Turn(30, 0, 20).inverse());
    ours.setFrames(frameA, turnedB);
    bullets.setFrames(frameA, turnedB);
    mine = RowsOf(ours);
    theirs = RowsOf(bullets);
    EXPECT_TRUE(ours.PivotRowsOnly());
    EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0);
}

}  // namespace
