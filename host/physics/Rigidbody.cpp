/*
 * Holds a body's settings and passes changes on to the physics world it is in. Enabling adds the
 * body to the world; disabling, destroying or destruction takes it out. The setters store the
 * value first and then tell the world, so without a world the setting is merely kept. Velocities
 * and sleep belong to the world: without one they read as zero and not sleeping, and writes to
 * them are dropped.
 */
#include "host/physics/Rigidbody.h"

#include <cmath>

#include "host/core/ComponentRegistry.h"
#include "host/core/Trace.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

HOST_REGISTER_COMPONENT(Rigidbody);

namespace {

// A value with no enumerator, such as 3 or 4, falls out of the switch and is named "Force".
const char* ModeName(ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: return "Force";
    case ForceMode::Impulse: return "Impulse";
    case ForceMode::VelocityChange: return "VelocityChange";
    case ForceMode::Acceleration: return "Acceleration";
    }
    return "Force";
}

nlohmann::json Json(const Vector3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

Rigidbody::~Rigidbody() {
    if (world) world->Remove(*this, false);
}

void Rigidbody::SetMass(float value) {
    // Written as a negated test so that NaN is caught along with zero and negative masses.
    if (!(value > 0)) value = 1e-7f;
    bodyMass = value;
    if (world) world->ApplyMass(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    if (gravity == value) return;
    gravity = value;
    if (world) world->ApplyGravity(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    if (world) world->ApplyBodyMode(*this);
    if (auto* t = Trace::Recording())
        t->Emit("physics", {{"op", "kinematic"}, {"object", gameObject().Path()}, {"isKinematic", value}});
}

Vector3 Rigidbody::velocity() const { return world ? world->Velocity(*this) : Vector3{0, 0, 0}; }
void Rigidbody::SetVelocity(const Vector3& value) {
    if (world) world->SetVelocity(*this, value);
}
Vector3 Rigidbody::angularVelocity() const { return world ? world->AngularVelocity(*this) : Vector3{0, 0, 0}; }
void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (world) world->SetAngularVelocity(*this, value);
}
Vector3 Rigidbody::worldCenterOfMass() const { return world ? world->CenterOfMass(*this) : transform().position(); }
bool Rigidbody::IsSleeping() const { return world && world->Sleeping(*this); }
void Rigidbody::WakeUp() {
    if (world) world->Wake(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (world) world->AddForce(*this, force, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // The negated comparisons here and below also turn away NaN, which would otherwise reach the
    // simulation.
    if (!world || kinematic || !(radius > 0)) return;
    const Vector3 at = worldCenterOfMass();
    const float distance = glm::length(at - centre);
    if (!(distance <= radius)) return;
    // The push comes from a centre lowered by the upwards modifier, so it lifts what it hits.
    const Vector3 from = centre - Vector3{0, upwardsModifier, 0};
    // Direction comes from the lowered centre, strength from the real one. With force 100, radius
    // 10, modifier 4 and a body 3 along x from the centre, away is (3, 4, 0), the strength 70 and
    // the push (42, 56, 0).
    const Vector3 away = at - from;
    const float length = glm::length(away);
    // A body right at the lowered centre has no direction to be pushed in, and dividing by its
    // length would blow up.
    if (!(length > 1e-6f)) return;
    const Vector3 applied = away / length * (force * (1 - distance / radius));
    world->AddForce(*this, applied, mode);
    if (auto* t = Trace::Recording())
        t->Emit("physics", {{"op", "explosion"},
                            {"object", gameObject().Path()},
                            {"force", force},
                            {"centre", Json(centre)},
                            {"radius", radius},
                            {"upwards", upwardsModifier},
                            {"mode", ModeName(mode)},
                            {"applied", Json(applied)}});
}

void Rigidbody::Fields(FieldVisitor& v) {
    // The visitor gets the members themselves, past the setters' range checks, so OnValidate has
    // to repeat those.
    v("Mass", bodyMass);
    v("Drag", linearDrag);
    v("AngularDrag", rotationalDrag);
    v("UseGravity", gravity);
    v("IsKinematic", kinematic);
    v("Interpolation", interpolationMode);
}

// Fields written from outside (an override, a copy) take effect like the setters.
void Rigidbody::OnValidate() {
    if (!(bodyMass > 0)) bodyMass = 1e-7f;
    if (linearDrag < 0) linearDrag = 0;
    if (rotationalDrag < 0) rotationalDrag = 0;
    if (world) world->Revalidate(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Ensure(host()).Add(*this); }
void Rigidbody::OnDisable() {
    if (world) world->Remove(*this, true);
}
void Rigidbody::OnDestroy() {
    if (world) world->Remove(*this, true);
}

}  // namespace host
