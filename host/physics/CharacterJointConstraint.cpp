#include "host/physics/CharacterJointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "host/physics/FloatLanes.h"

namespace host {

namespace {

// How far inside its limit a swing or a twist must be for the shortcut (radians): well over the
// float error of either way of measuring the angles, so both agree that no limit is reached.
constexpr btScalar INSIDE_MARGIN = btScalar(0.01);

}  // namespace

CharacterJointConstraint::CharacterJointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                   const btTransform& frameB)
    : btConeTwistConstraint(a, b, frameA, frameB) {
    Prepare();
}

CharacterJointConstraint::CharacterJointConstraint(btRigidBody& a, const btTransform& frameA)
    : btConeTwistConstraint(a, frameA) {
    Prepare();
}

void CharacterJointConstraint::setFrames(const btTransform& frameA, const btTransform& frameB) {
    btConeTwistConstraint::setFrames(frameA, frameB);
    Prepare();
}

void CharacterJointConstraint::Prepare() {
    frameTurn = getAFrame().getBasis() * getBFrame().getBasis().transpose();
    twistAxisA = getAFrame().getBasis().getColumn(0);
    twistAxisB = getBFrame().getBasis().getColumn(0);
    frameRotationA = getAFrame().getRotation();
    frameRotationB = getBFrame().getRotation();
}

// Bullet splits the turn between the joint frames, q = swing * twist, with the swing's axis
// across the twist axis, so cos(angle / 2) = cos(swing / 2) cos(twist / 2). The swing is the
// angle between the two twist axes in the world, a^T (Ba^T Bb) b with a and b each frame's twist
// axis in its body; the whole angle comes from the trace of the turn's matrix,
// R = Fb^T Bb^T Ba Fa, 1 + 2 cos(angle), which is the sum of the products of the entries of
// Ba^T Bb and of Fa Fb^T. So cos^2(twist / 2) = (trace + 1) / (2 (1 + cos swing)). Both come from
// M = Ba^T Bb, worked out a row at a time; only whether they are clearly inside their limits is
// asked, so the order of the sums does not matter.
bool CharacterJointConstraint::WellInsideLimits() const {
    const btMatrix3x3& basisA = m_rbA.getCenterOfMassTransform().getBasis();
    const btMatrix3x3& basisB = m_rbB.getCenterOfMassTransform().getBasis();
    const FloatLanes b0 = LanesOf(basisB[0]), b1 = LanesOf(basisB[1]), b2 = LanesOf(basisB[2]);
    FloatLanes m[3];
    for (int i = 0; i < 3; ++i) m[i] = basisA[0][i] * b0 + basisA[1][i] * b1 + basisA[2][i] * b2;
    const FloatLanes along = twistAxisA.x() * m[0] + twistAxisA.y() * m[1] + twistAxisA.z() * m[2];
    const FloatLanes axisB = LanesOf(twistAxisB);
    const btScalar swing = along[0] * axisB[0] + along[1] * axisB[1] + along[2] * axisB[2];
    if (!(swing > swingCosine)) return false;
    const FloatLanes products =
        LanesOf(frameTurn[0]) * m[0] + LanesOf(frameTurn[1]) * m[1] + LanesOf(frameTurn[2]) * m[2];
    const btScalar trace = products[0] + products[1] + products[2];
    return trace + 1 > 2 * (1 + swing) * twistHalfCosine2;
}

void CharacterJointConstraint::getInfo1(btConstraintInfo1* info) {
    const Limits limits{getSwingSpan1(), getSwingSpan2(), getTwistSpan(), getLimitSoftness(), getFixThresh()};
    if (!(limits == limitsSeen)) {
        limitsSeen = limits;
        // Spans under the fixing threshold make Bullet hold the joint as a hinge or a fixed one.
        cone = limits.swing1 >= limits.fixThreshold && limits.swing2 >= limits.fixThreshold && limits.twist >= 0;
        // An elliptic cone's limit lies between its two spans.
        const btScalar swing = std::min(limits.swing1, limits.swing2) * limits.softness - INSIDE_MARGIN;
        const btScalar twist = limits.twist * limits.softness - INSIDE_MARGIN;
        const bool shortcut = cone && swing > 0 && twist > 0;
        swingCosine = shortcut ? std::cos(swing) : btScalar(2);
        twistHalfCosine2 = shortcut ? (1 + std::cos(twist)) / 2 : btScalar(2);
    }
    const bool plain = !isMotorEnabled() && getFlags() == 0;
    pivotRowsOnly = plain && WellInsideLimits();
    ownLimitRows = !pivotRowsOnly && plain && cone;
    if (pivotRowsOnly) {
        info->m_numConstraintRows = 3;
        info->nub = 3;
    } else if (ownLimitRows) {
        WorkOutLimits();
        const int past = int(state.swing) + int(state.twist);
        info->m_numConstraintRows = 3 + past;
        info->nub = 3 - past;
    } else {
        btConeTwistConstraint::getInfo1(info);
    }
}

void CharacterJointConstraint::getInfo2(btConstraintInfo2* info) {
    if (pivotRowsOnly) {
        WritePivotRows(info);
    } else if (ownLimitRows) {
        WritePivotRows(info);
        WriteLimitRows(info);
    } else {
        btConeTwistConstraint::getInfo2(info);
    }
}

// Bullet's swing and twist of a cone joint, step by step as its calcAngleInfo2 takes them, so
// that the rows come out the same to the bit: the turn of A against B in the joint's frame, split
// into a cone and a twist about the twist axis, each against its limit, with the swing's way
// back along the normal of the cone's ellipse. Only what the rows need is kept.
void CharacterJointConstraint::WorkOutLimits() {
    const btTransform& transA = m_rbA.getCenterOfMassTransform();
    const btTransform& transB = m_rbB.getCenterOfMassTransform();
    const btQuaternion qA = transA.getRotation() * frameRotationA;
    const btQuaternion qB = transB.getRotation() * frameRotationB;
    const btQuaternion qAB = qB.inverse() * qA;
    const btVector3 twistAxis(1, 0, 0);
    btVector3 coneNoTwist = quatRotate(qAB, twistAxis);
    coneNoTwist.normalize();
    btQuaternion coneTurn = shortestArcQuat(twistAxis, coneNoTwist);
    coneTurn.normalize();
    btQuaternion twistTurn = coneTurn.inverse() * qAB;
    twistTurn.normalize();

    const btScalar span1 = getSwingSpan1(), span2 = getSwingSpan2(), softness = getLimitSoftness();
    state = LimitState{};
    // A float turn's angle is 0 or well over Bullet's epsilon, so its axis is always set here.
    const btScalar swingAngle = coneTurn.getAngle();
    if (swingAngle > SIMD_EPSILON) {
        btVector3 axis(coneTurn.x(), coneTurn.y(), coneTurn.z());
        axis.normalize();
        // The cone's limit along this swing: where the ellipse of the two spans meets it.
        const btScalar xEllipse = axis.y(), yEllipse = -axis.z();
        btScalar swingLimit = span1;
        if (std::fabs(xEllipse) > SIMD_EPSILON) {
            const btScalar slope2 = (yEllipse * yEllipse) / (xEllipse * xEllipse);
            btScalar norm = 1 / (span2 * span2);
            norm += slope2 / (span1 * span1);
            const btScalar limit2 = (1 + slope2) / norm;
            swingLimit = std::sqrt(limit2);
        }
        if (swingAngle > swingLimit * softness) {
            state.swing = true;
            state.swingCorrection = swingAngle - (swingLimit * softness);
            btScalar y = -axis.z();
            const btScalar z = axis.y();
            if (std::fabs(z) > SIMD_EPSILON) {
                btScalar grad = y / z;
                grad *= span2 / span1;
                y = y > 0 ? std::fabs(grad * z) : -std::fabs(grad * z);
                axis.setZ(-y);
                axis.setY(z);
                axis.normalize();
            }
            state.swingAxis = quatRotate(qB, -axis);
        }
    }

    // The twist the short way round.
    btQuaternion shortTwist = twistTurn;
    btScalar twistAngle = twistTurn.getAngle();
    if (twistAngle > SIMD_PI) {
        shortTwist = -twistTurn;
        twistAngle = shortTwist.getAngle();
    }
    btVector3 axis(shortTwist.x(), shortTwist.y(), shortTwist.z());
    if (twistAngle > SIMD_EPSILON) axis.normalize();
    const btScalar twistSpan = getTwistSpan();
    if (twistAngle > twistSpan * softness) {
        state.twist = true;
        state.twistCorrection = twistAngle - (twistSpan * softness);
        state.twistAxis = quatRotate(qB, -axis);
    }
}

// A row past a limit turns the two bodies against each other about the way back inside, with
// the error closed at the joint's own bias, and pushes only back inside (a twist span of 0 holds
// the twist either way).
void CharacterJointConstraint::WriteLimitRows(btConstraintInfo2* info) const {
    const int skip = info->rowskip;
    const btScalar relaxation = getRelaxationFactor();
    const btScalar k = info->fps * getBiasFactor();
    int at = 3 * skip;
    auto row = [&](const btVector3& way, btScalar correction, btScalar lower, btScalar upper) {
        const btVector3 axis = way * relaxation * relaxation;
        for (int i = 0; i < 3; ++i) {
            info->m_J1angularAxis[at + i] = axis[i];
            info->m_J2angularAxis[at + i] = -axis[i];
        }
        info->m_constraintError[at] = k * correction;
        info->m_lowerLimit[at] = lower;
        info->m_upperLimit[at] = upper;
        at += skip;
    };
    if (state.swing) row(state.swingAxis, state.swingCorrection, 0, SIMD_INFINITY);
    // The twist is measured the short way round, so its correction is always positive too.
    if (state.twist)
        row(state.twistAxis, state.twistCorrection, getTwistSpan() > 0 ? 0 : -SIMD_INFINITY, SIMD_INFINITY);
}

// Three rows, one per world axis, that drive the two pivots onto each other: J1 = [I, -[a1]x],
// J2 = [-I, [a2]x] with a1, a2 the pivots' offsets from the bodies' centres, and the error the
// gap between the pivots, scaled to be closed at the step's error reduction rate.
void CharacterJointConstraint::WritePivotRows(btConstraintInfo2* info) const {
    const btTransform& transA = m_rbA.getCenterOfMassTransform();
    const btTransform& transB = m_rbB.getCenterOfMassTransform();
    const int skip = info->rowskip;
    const btVector3 a1 = transA.getBasis() * getAFrame().getOrigin();
    const btVector3 a2 = transB.getBasis() * getBFrame().getOrigin();
    for (int j = 0; j < 3; ++j) {
        info->m_J1linearAxis[j * skip + j] = 1;
        info->m_J2linearAxis[j * skip + j] = -1;
    }
    auto row = [&](btScalar* axes, int j) { return reinterpret_cast<btVector3*>(axes + j * skip); };
    (-a1).getSkewSymmetricMatrix(row(info->m_J1angularAxis, 0), row(info->m_J1angularAxis, 1),
                                 row(info->m_J1angularAxis, 2));
    a2.getSkewSymmetricMatrix(row(info->m_J2angularAxis, 0), row(info->m_J2angularAxis, 1),
                              row(info->m_J2angularAxis, 2));
    const btScalar k = info->fps * info->erp;
    for (int j = 0; j < 3; ++j) {
        info->m_constraintError[j * skip] = k * (a2[j] + transB.getOrigin()[j] - a1[j] - transA.getOrigin()[j]);
        info->m_lowerLimit[j * skip] = -SIMD_INFINITY;
        info->m_upperLimit[j * skip] = SIMD_INFINITY;
    }
}

}  // namespace host
