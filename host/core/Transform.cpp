/*
 * Keeps an object's local placement and derives its world placement lazily. Writers change the
 * local values or park a world pose, then call Invalidate, which moves the version, tells the
 * watcher and marks the subtree stale; reads go through Refresh, which recomputes from the topmost
 * stale ancestor down. Two rules hold this together: a waiting pose is made local before the
 * parent's cached placement changes, and everything below a stale transform is stale too.
 */
#include "host/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"

namespace host {

HOST_REGISTER_COMPONENT(Transform);

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN, which would otherwise spread into
// the local placement.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Transform::~Transform() {
    if (changeWatcher) changeWatcher->TransformGone(watchKey);
}

void Transform::Invalidate() {
    ++version;
    if (changeWatcher) changeWatcher->TransformChanged(watchKey);
    // Already stale: children were marked when this one was, and no pose of theirs waits (writing
    // one refreshes this transform); their versions move again only if someone read one since.
    if (dirty && !lookedAtBelow) return;
    dirty = true;
    lookedAtBelow = false;
    // Only flags have changed so far, not the cached world values, so a child with a waiting pose
    // can still convert it against the old placement.
    for (Transform* c : children) c->ParentMoving();
}

void Transform::ParentMoving() {
    SettlePose();
    Invalidate();
}

void Transform::Recompute() const {
    // Must come first, since the lines below build on localPos and localRot.
    SettlePose();
    if (parentTransform) {
        parentTransform->Refresh();
        const Vector3& ps = parentTransform->worldScale;
        // Both are unit quaternions (locals are normalised when set), so the product is too.
        worldRotation = parentTransform->worldRotation * localRot;
        // Scale, then rotation, then offset: local x 3 under an unrotated parent at x 10 with
        // scale 2 lands at 10 + 2 * 3 = 16.
        worldPosition = parentTransform->worldPosition + parentTransform->worldRotation * (ps * localPos);
        worldScale = ps * localScl;
    } else {
        worldRotation = localRot;
        worldPosition = localPos;
        worldScale = localScl;
    }
    dirty = false;
}

void Transform::SetPosition(const Vector3& world) {
    if (parentTransform) {
        SetLocalPosition(parentTransform->InverseTransformPoint(world));
    } else {
        SetLocalPosition(world);
    }
}

void Transform::SetRotation(const Quaternion& world) {
    if (parentTransform) {
        SetLocalRotation(glm::normalize(glm::inverse(parentTransform->rotation()) * world));
    } else {
        SetLocalRotation(glm::normalize(world));
    }
}

// SetRotation then SetPosition to the bit, with one look at the parent and one invalidation of
// the subtree instead of two. A pose still waiting is replaced whole.
void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rot) {
    // The parent has to be current now, because MakeWaitingPoseLocal later uses its cached values
    // as they stand.
    if (parentTransform) parentTransform->Refresh();
    waitingPosition = world;
    waitingRotation = rot;
    poseWaiting = true;
    Invalidate();
}

// Reads the parent's cached fields directly instead of through rotation() or position(). When
// called from ParentMoving the parent is already marked stale, and refreshing it would convert the
// pose against the new placement, not the one it was written under.
void Transform::MakeWaitingPoseLocal() const {
    poseWaiting = false;
    Quaternion local = waitingRotation;
    if (parentTransform) {
        const Quaternion inverse = glm::inverse(parentTransform->worldRotation);
        local = inverse * waitingRotation;
        localPos = SafeDivide(inverse * (waitingPosition - parentTransform->worldPosition), parentTransform->worldScale);
    } else {
        localPos = waitingPosition;
    }
    // Normalised as a world rotation is made local, and again as every local one is when set.
    localRot = glm::normalize(glm::normalize(local));
}

void Transform::SetLocalPosition(const Vector3& local) {
    // A pose left waiting would overwrite the new position when settled later, and its rotation
    // still has to be kept.
    SettlePose();
    localPos = local;
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& local) {
    SettlePose();
    localRot = glm::normalize(local);
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& local) {
    // No settling needed: a waiting pose holds no scale, and making it local does not use this
    // transform's own.
    localScl = local;
    Invalidate();
}

void Transform::Rotate(const Vector3& degrees, Space relativeTo) {
    const Quaternion q = math::Euler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation() * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation() * q);
    else SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // The delta is rotated but not scaled, so a step of 1 covers one world unit whatever the
    // object's size.
    if (relativeTo == Space::Self) SetPosition(position() + rotation() * delta);
    else SetPosition(position() + delta);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 d = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-7f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Refresh();
    return worldPosition + worldRotation * (worldScale * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Refresh();
    // Undoes TransformPoint in reverse order: with position x 10 and scale 2, world x 16 gives (16
    // - 10) / 2 = 3.
    return SafeDivide(glm::inverse(worldRotation) * (world - worldPosition), worldScale);
}

Matrix4 Transform::localToWorldMatrix() const {
    Refresh();
    Matrix4 m = glm::translate(Matrix4(1.0f), worldPosition) * glm::mat4_cast(worldRotation);
    return glm::scale(m, worldScale);
}

// Changes only the links, keeping the order of the remaining siblings; the host's root list and
// the stale mark are left to the caller.
void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // A transform cannot become its own ancestor.
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this) return;
    // Read while the old parent is still linked. Reading also settles a waiting pose against that
    // parent, so the local values are right even when worldPositionStays is false.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    Object& self = gameObject();
    Host& h = self.host();
    const bool wasRoot = parentTransform == nullptr;
    DetachFromParent();
    if (newParent) {
        newParent->children.push_back(this);
        parentTransform = newParent;
        // The host's root list is kept in step with the links here; prototypes are left out of it.
        if (wasRoot && !self.IsPrototype()) std::erase(h.roots, &self);
    } else if (!wasRoot && !self.IsPrototype()) {
        h.roots.push_back(&self);
    }
    if (worldPositionStays) {
        if (parentTransform) {
            const Vector3 ps = parentTransform->lossyScale();
            localRot = glm::normalize(glm::inverse(parentTransform->rotation()) * wr);
            localPos = parentTransform->InverseTransformPoint(wp);
            localScl = SafeDivide(ws, ps);
        } else {
            localRot = wr;
            localPos = wp;
            localScl = ws;
        }
    }
    Invalidate();
    // Done once the links are final, as the active state depends on the new parent; a root counts
    // as having an active one.
    self.RefreshHierarchyActive(parentTransform ? parentTransform->gameObject().activeInHierarchy() : true);
}

// Expects a transform without a parent, since it does not unlink an earlier one or touch the root
// list.
void Transform::AttachInitial(Transform& p) {
    SettlePose();
    parentTransform = &p;
    p.children.push_back(this);
    Invalidate();
    gameObject().RefreshHierarchyActive(p.gameObject().activeInHierarchy());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

// Counts within the parent's list, so a root gives 0 whatever its place among the roots.
int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Takes one name per step, and the first child of that name not being destroyed wins, with no
// backtracking into a later namesake. An empty path returns this transform, and "Arm/" returns
// Arm.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (c->gameObject().name == name && !c->gameObject().IsDestroying()) { next = c; break; }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &other) return true;
    return false;
}

void Transform::Fields(FieldVisitor& v) {
    // Content places objects through their position/rotation/scale members; listing the local
    // placement here lets --set, copies and the trace reach it too.
    SettlePose();
    v("localPosition", localPos);
    v("localRotation", localRot);
    v("localScale", localScl);
}

// Fields hands out the members themselves, so a write through it skips the setters; this restores
// the unit rotation Recompute relies on and marks the cached placement stale.
void Transform::OnValidate() {
    SettlePose();
    localRot = glm::normalize(localRot);
    Invalidate();
}

}  // namespace host
