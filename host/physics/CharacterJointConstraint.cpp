#include "host/physics/CharacterJointConstraint.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    limitRows.ready = false;
    if (pivotRowsOnly) {
        info->m_numConstraintRows = 3;
        info->nub = 3;
    } else if (lastFps > 0) {
        WorkOutLimitRows();
        info->m_numConstraintRows = limitRows.count;
        info->nub = LimitRows::MOST - limitRows.count;
    } else {
        btConeTwistConstraint::getInfo1(info);
    }
}

void CharacterJointConstraint::getInfo2(btConstraintInfo2* info) {
    if (pivotRowsOnly) WritePivotRows(info);
    else if (limitRows.ready && info->fps == limitRows.fps && info->erp == limitRows.erp) CopyLimitRows(info);
    else btConeTwistConstraint::getInfo2(info);
    lastFps = info->fps;
    lastErp = info->erp;
}

// Bullet's rows into rows set up as the solver sets up its own (zero, limits open), and their
// count as Bullet's joint counts them from the limits that its computation found reached.
void CharacterJointConstraint::WorkOutLimitRows() {
    LimitRows& out = limitRows;
    std::memset(static_cast<void*>(out.rows), 0, sizeof out.rows);
    for (btSolverConstraint& row : out.rows) {
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
    }
    btConstraintInfo2 info{};
    info.fps = out.fps = lastFps;
    info.erp = out.erp = lastErp;
    info.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info.m_J1linearAxis = out.rows[0].m_contactNormal1.m_floats;
    info.m_J1angularAxis = out.rows[0].m_relpos1CrossNormal.m_floats;
    info.m_J2linearAxis = out.rows[0].m_contactNormal2.m_floats;
    info.m_J2angularAxis = out.rows[0].m_relpos2CrossNormal.m_floats;
    info.m_constraintError = &out.rows[0].m_rhs;
    info.cfm = &out.rows[0].m_cfm;
    info.m_lowerLimit = &out.rows[0].m_lowerLimit;
    info.m_upperLimit = &out.rows[0].m_upperLimit;
    getInfo2NonVirtual(&info, m_rbA.getCenterOfMassTransform(), m_rbB.getCenterOfMassTransform(),
                       m_rbA.getInvInertiaTensorWorld(), m_rbB.getInvInertiaTensorWorld());
    int count = 3;
    if (getSolveSwingLimit()) count += getSwingSpan1() < getFixThresh() && getSwingSpan2() < getFixThresh() ? 2 : 1;
    if (getSolveTwistLimit()) ++count;
    out.count = count;
    out.ready = true;
}

void CharacterJointConstraint::CopyLimitRows(btConstraintInfo2* info) const {
    // Bullet writes a row's mixing only when it was set for that kind of row.
    const bool linearCfm = getFlags() & BT_CONETWIST_FLAGS_LIN_CFM, angularCfm = getFlags() & BT_CONETWIST_FLAGS_ANG_CFM;
    for (int i = 0; i < limitRows.count; ++i) {
        const btSolverConstraint& row = limitRows.rows[i];
        const int at = i * info->rowskip;
        std::memcpy(info->m_J1linearAxis + at, row.m_contactNormal1.m_floats, sizeof(btVector3));
        std::memcpy(info->m_J1angularAxis + at, row.m_relpos1CrossNormal.m_floats, sizeof(btVector3));
        std::memcpy(info->m_J2linearAxis + at, row.m_contactNormal2.m_floats, sizeof(btVector3));
        std::memcpy(info->m_J2angularAxis + at, row.m_relpos2CrossNormal.m_floats, sizeof(btVector3));
        info->m_constraintError[at] = row.m_rhs;
        info->m_lowerLimit[at] = row.m_lowerLimit;
        info->m_upperLimit[at] = row.m_upperLimit;
        if (i < 3 ? linearCfm : angularCfm) info->cfm[at] = row.m_cfm;
    }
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
