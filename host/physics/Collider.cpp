#include "host/physics/Collider.h"

#include "host/core/Object.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"

namespace host {

namespace {
std::uint64_t nextSerial = 1;  // only orders results; never reset, so it needs no run-end hook
}

Collider::Collider() : serial(nextSerial++) {}

Collider::~Collider() {
    if (world) world->Remove(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& value) {
    if (centerOffset == value) return;
    centerOffset = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world) world->Rebuild(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return entry ? attached : nullptr; }

void Collider::Fields(FieldVisitor& v) {
    v("IsTrigger", trigger);
    v("Center", centerOffset);
}

// Fields written from outside (an override, a copy) take effect like the setters.
void Collider::OnValidate() { ShapeChanged(); }

void Collider::OnEnable() { PhysicsWorld::Ensure(host()).Add(*this); }
void Collider::OnDisable() {
    if (world) world->Remove(*this);
}
void Collider::OnDestroy() {
    if (world) world->Remove(*this);
}

}  // namespace host
