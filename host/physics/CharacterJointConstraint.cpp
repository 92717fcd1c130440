#include "host/physics/CharacterJointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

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
}

// Bullet splits the turn between the joint frames, q = swing * twist, with the swing's axis
// across the twist axis, so cos(angle / 2) = cos(swing / 2) cos(twist / 2). The swing is the
// angle between the two twist axes in the world; the whole angle comes from the trace of the
// turn's matrix R = (Bb Fb)^T (Ba Fa), 1 + 2 cos(angle), which is the sum of the products of
// Bb's entries and those of Ba Fa Fb^T. So cos^2(twist / 2) = (trace + 1) / (2 (1 + cos swing)).
bool CharacterJointConstraint::WellInsideLimits() const {
    const btMatrix3x3& basisA = m_rbA.getCenterOfMassTransform().getBasis();
    const btMatrix3x3& basisB = m_rbB.getCenterOfMassTransform().getBasis();
    const btScalar swing = (basisA * twistAxisA).dot(basisB * twistAxisB);
    if (!(swing > swingCosine)) return false;
    const btMatrix3x3 turnA = basisA * frameTurn;
    btScalar trace = 0;
    for (int i = 0; i < 3; ++i) trace += turnA[i].dot(basisB[i]);
    return trace + 1 > 2 * (1 + swing) * twistHalfCosine2;
}

void CharacterJointConstraint::getInfo1(btConstraintInfo1* info) {
    const Limits limits{getSwingSpan1(), getSwingSpan2(), getTwistSpan(), getLimitSoftness(), getFixThresh()};
    if (!(limits == limitsSeen)) {
        limitsSeen = limits;
        // Spans under the fixing threshold make Bullet hold the joint as a hinge or a fixed one.
        const bool cone = limits.swing1 >= limits.fixThreshold && limits.swing2 >= limits.fixThreshold &&
                          limits.twist >= 0;
        // An elliptic cone's limit lies between its two spans.
        const btScalar swing = std::min(limits.swing1, limits.swing2) * limits.softness - INSIDE_MARGIN;
        const btScalar twist = limits.twist * limits.softness - INSIDE_MARGIN;
        const bool shortcut = cone && swing > 0 && twist > 0;
        swingCosine = shortcut ? std::cos(swing) : btScalar(2);
        twistHalfCosine2 = shortcut ? (1 + std::cos(twist)) / 2 : btScalar(2);
    }
    pivotRowsOnly = !isMotorEnabled() && !(getFlags() & (BT_CONETWIST_FLAGS_LIN_CFM | BT_CONETWIST_FLAGS_LIN_ERP)) &&
                    WellInsideLimits();
    if (!pivotRowsOnly) return btConeTwistConstraint::getInfo1(info);
    info->m_numConstraintRows = 3;
    info->nub = 3;
}

void CharacterJointConstraint::getInfo2(btConstraintInfo2* info) {
    if (pivotRowsOnly) WritePivotRows(info);
    else btConeTwistConstraint::getInfo2(info);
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
