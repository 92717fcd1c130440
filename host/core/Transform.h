#pragma once
// Placement of an object: local position, rotation and scale relative to its parent, and the
// world placement derived from them (cached, recomputed when something above it moves).

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/math/Math.h"

namespace host {

enum class Space { World, Self };

class Transform;

// Told when the world placement of a transform it watches may have changed since it last read
// the transform's Version(), so that something following many transforms (the physics world)
// looks only at those that moved. `key` is the watcher's own, given when it started watching.
class TransformWatcher {
public:
    virtual void TransformChanged(std::uint32_t key) = 0;
    // The transform is being destroyed; it is not to be touched again.
    virtual void TransformGone(std::uint32_t key) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
    HOST_COMPONENT(Transform)
public:
    Vector3 position() const { Refresh(); return worldPosition; }
    Quaternion rotation() const { Refresh(); return worldRotation; }
    Vector3 lossyScale() const { Refresh(); return worldScale; }
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }

    const Vector3& localPosition() const { SettlePose(); return localPos; }
    const Quaternion& localRotation() const { SettlePose(); return localRot; }
    const Vector3& localScale() const { return localScl; }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation()); }

    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    // The local placement is worked out when first read: the physics writes every simulated
    // body this way each step and again each frame, and most of those writes are never read.
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);
    void SetLocalPosition(const Vector3& local);
    void SetLocalRotation(const Quaternion& local);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    void SetLocalScale(const Vector3& local);

    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }
    Vector3 forward() const { return rotation() * math::Forward(); }

    // Turns by Euler degrees about the object's own axes (Self) or the world's (World).
    void Rotate(const Vector3& degrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::Up());

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
    Matrix4 localToWorldMatrix() const;

    // Re-parents; with worldPositionStays the world placement is kept and the local one changes.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* parent() const { return parentTransform; }
    Transform* root();
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    // A descendant by relative path of names ("Arm/Hand"), or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Differs from every value it had before whenever the world placement of this transform may
    // have changed since; colliders and renderers compare it to know when to follow.
    std::uint32_t Version() const {
        LookedAt();
        return version;
    }
    // One watcher at a time; null stops watching.
    void SetWatcher(TransformWatcher* watcher, std::uint32_t key = 0) {
        LookedAt();
        changeWatcher = watcher;
        watchKey = key;
    }
    TransformWatcher* Watcher() const { return changeWatcher; }
    std::uint32_t WatchKey() const { return watchKey; }

    ~Transform() override;

    void Fields(FieldVisitor& v) override;
    void OnValidate() override;

private:
    friend class Object;
    friend class Host;
    void Invalidate();
    // Someone now knows this transform's version: the ancestors move it again when they move.
    void LookedAt() const {
        for (const Transform* p = parentTransform; p && !p->lookedAtBelow; p = p->parentTransform)
            p->lookedAtBelow = true;
    }
    // The parent's world placement is about to change: a world pose still waiting to be made
    // local is made so against the placement it was written under.
    void ParentMoving();
    // Inline: most reads find the cached placement current. A waiting pose leaves the
    // transform stale, so Recompute settles it.
    void Refresh() const {
        if (dirty) Recompute();
    }
    void Recompute() const;
    void SettlePose() const {
        if (poseWaiting) MakeWaitingPoseLocal();
    }
    void MakeWaitingPoseLocal() const;
    void DetachFromParent();
    // First placement of a new object under a parent, keeping its local placement.
    void AttachInitial(Transform& parent);

    // Mutable so that a read can settle a waiting pose.
    mutable Vector3 localPos{0, 0, 0};
    mutable Quaternion localRot = math::Identity();
    Vector3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;

    // A world pose written by SetPositionAndRotation and not yet made local. While one waits
    // the parent's cached world placement is current and stays as it was: the parent was
    // refreshed for the write, and whatever makes it stale first settles its children.
    mutable bool poseWaiting = false;
    Vector3 waitingPosition{0, 0, 0};
    Quaternion waitingRotation = math::Identity();

    mutable bool dirty = true;
    mutable Vector3 worldPosition{0, 0, 0};
    mutable Quaternion worldRotation = math::Identity();
    mutable Vector3 worldScale{1, 1, 1};
    std::uint32_t version = 1;
    // A version below was read (or a watcher set) since this transform last moved its children's.
    // Until then a stale transform moving again leaves them: they are stale already, their
    // versions moved since anyone looked and their watchers were told.
    mutable bool lookedAtBelow = false;
    TransformWatcher* changeWatcher = nullptr;
    std::uint32_t watchKey = 0;
};

}  // namespace host
