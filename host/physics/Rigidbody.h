#pragma once
// A rigid body: the colliders on its object and on its children (down to a child with a body of
// its own) move with it as one. Dynamic bodies are simulated and write their pose back to the
// transform each physics step; kinematic bodies follow their transform, moving to its pose over
// the next step, and push dynamic ones and carry what is jointed to them. Switching kinematic
// off hands the body to the simulation at the transform's current pose.

#include "host/core/Component.h"
#include "host/core/Fields.h"

namespace host {

class PhysicsWorld;
struct PhysicsEntry;

// How AddForce's vector is read. Values as content stores them.
enum class ForceMode {
    Force = 0,           // newtons, spread over the physics step (mass matters)
    Impulse = 1,         // newton-seconds, at once (mass matters)
    VelocityChange = 2,  // metres per second, at once (mass ignored)
    Acceleration = 5,    // metres per second squared, over the physics step (mass ignored)
};

// How the transform of a simulated body shows between physics steps.
enum class RigidbodyInterpolation {
    None = 0,         // the pose of the last step
    Interpolate = 1,  // between the last two steps' poses
    Extrapolate = 2,  // the last pose carried on by the velocity
};

class Rigidbody final : public Component {
    HOST_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass() const { return bodyMass; }
    void SetMass(float value);
    float drag() const { return linearDrag; }
    void SetDrag(float value) { linearDrag = value < 0 ? 0 : value; }
    float angularDrag() const { return rotationalDrag; }
    void SetAngularDrag(float value) { rotationalDrag = value < 0 ? 0 : value; }
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    RigidbodyInterpolation interpolation() const { return interpolationMode; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolationMode = value; }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& value);
    // The body's centre of mass in the world (the object's position for a body without colliders).
    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    // No effect on a kinematic body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, falling off linearly from full at the centre to nothing at
    // `radius` and beyond; `upwardsModifier` lowers the apparent centre so the push lifts.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void Fields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    float bodyMass = 1;
    float linearDrag = 0;
    float rotationalDrag = 0.05f;
    bool gravity = true;
    bool kinematic = false;
    RigidbodyInterpolation interpolationMode = RigidbodyInterpolation::None;

    PhysicsWorld* world = nullptr;
    PhysicsEntry* entry = nullptr;
};

}  // namespace host

HOST_ENUM_NAMES(host::ForceMode, "Force", "Impulse", "VelocityChange", "", "", "Acceleration");
HOST_ENUM_NAMES(host::RigidbodyInterpolation, "None", "Interpolate", "Extrapolate");
