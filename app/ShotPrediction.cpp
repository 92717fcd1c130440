#include "app/ShotPrediction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "lancer/SpringLancerInput.h"
#include "level/Breakables.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"
#include "level/ExitSafeArea.h"
#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"
#include "level/MirrorScript.h"
#include "level/PortalScript.h"
#include "level/SheildScript.h"

namespace app {

namespace {

// Things a flight may meet before the prediction gives up (a mirror box could bounce forever).
constexpr int MAX_ENCOUNTERS = 48;
// A ray cast again past something the lancer flies through starts this far beyond its surface.
constexpr float PAST_SURFACE = 1e-3f;
// How far past the contact point a reflected lancer is put, as its reflection does.
constexpr float REFLECT_OFFSET = 0.05f;
constexpr float INF = std::numeric_limits<float>::infinity();
const host::Vector3 Z_AXIS{0, 0, 1};

// The lancer as it flies: its pose, where its forward ray starts, and its speed.
struct Flight {
    host::Vector3 position;
    host::Quaternion rotation;
    host::Vector3 rayStartLocal;
    float speed;

    host::Vector3 Heading() const { return rotation * host::math::Up(); }
    host::Vector3 RayStart() const { return position + rotation * rayStartLocal; }
};

const lancer::EnemyBaseController* EnemyOf(const lancer::EnemyBodyPart& part) {
    if (const auto* handler = part.enemyHandler.Get())
        if (const auto* enemy = handler->enemyBaseController.Get()) return enemy;
    return part.gameObject().GetComponentInParent<lancer::EnemyBaseController>();
}

// Whether a component is, by its exact type, one of those a limb or a wall is made of, none of
// which is a level item.
template <class... T>
bool OneOf(const host::Component& c) {
    static_assert(((host::ExactComponentType<T> && !std::is_base_of_v<lancer::InLevelItems, T>) && ...));
    const void* tag = c.TypeTag();
    return ((tag == T::StaticTypeTag()) || ...);
}

// Whether the object holds a level item. The cast, which is what telling things apart costs, is
// asked only of components whose type does not already rule it out.
bool HoldsItem(const host::Object& object) {
    for (const auto& c : object.Components()) {
        if (OneOf<host::Transform, host::BoxCollider, host::SphereCollider, host::CapsuleCollider, host::Rigidbody,
                  host::CharacterJoint, lancer::EnemyBodyPart>(*c))
            continue;
        // The object's own lookup has the last word: it leaves out a component being destroyed.
        if (dynamic_cast<const lancer::InLevelItems*>(c.get())) return object.GetComponent<lancer::InLevelItems>();
    }
    return false;
}

}  // namespace

ShotPredictor::ShotPredictor(const lancer::SpringLancerInput& lancer) : lancer(lancer) {
    const host::Transform& body = lancer.transform();
    position = body.position();
    standing = body.rotation();
    standingHeading = body.eulerAngles().z;
    const host::Transform* rayStart = lancer.RaycastStartPoint.Get();
    rayStartLocal = rayStart ? glm::inverse(standing) * (rayStart->position() - position) : host::Vector3(0);
    stepSeconds = host::Time::fixedDeltaTime();
}

const ShotPredictor::Met& ShotPredictor::Meet(const host::Collider& collider) {
    // A flight meets few colliders, mostly the same ones heading after heading.
    std::uint16_t& cached = recent[(reinterpret_cast<std::uintptr_t>(&collider) >> 4) % recent.size()];
    if (cached < met.size() && met[cached].collider == &collider) return met[cached];
    for (std::size_t i = 0; i < met.size(); ++i)
        if (met[i].collider == &collider) {
            cached = static_cast<std::uint16_t>(i);
            return met[i];
        }
    Met m{&collider, lancer::SpringLancerInput::LookedThrough(collider), Kind::Wall, nullptr, nullptr, nullptr};
    const host::Object& object = collider.gameObject();
    if (m.lookedThrough) {
        // Not there for the ray: what it is does not matter.
    } else if (HoldsItem(object)) {
        if (object.GetComponent<lancer::ExitSafeArea>())
            m.kind = Kind::Exit;
        else if (object.GetComponent<lancer::MirrorScript>())
            m.kind = Kind::Mirror;
        else if (object.GetComponent<lancer::SheildScript>())
            m.kind = Kind::Shield;
        else if ((m.portal = object.GetComponent<lancer::PortalScript>()))
            m.kind = Kind::Portal;
        else if ((m.prop = object.GetComponent<lancer::Breakables>()))
            m.kind = Kind::Breakable;
        else if (object.GetComponent<lancer::InLevelItemsPowerups>())
            m.kind = Kind::PickUp;
        else
            m.kind = Kind::OtherItem;
    } else if (const auto* part = object.GetComponent<lancer::EnemyBodyPart>()) {
        m.kind = Kind::Limb;
        m.enemy = EnemyOf(*part);
    }
    cached = static_cast<std::uint16_t>(met.size());
    met.push_back(m);
    return met.back();
}

bool ShotPredictor::Cast(const host::Vector3& origin, const host::Vector3& direction, float maxDistance,
                         host::RaycastHit& hit) {
    const auto mask = static_cast<host::LayerMask>(lancer.RayCastingDetectionLayers);
    if (fan) return fan->Raycast(origin, direction, maxDistance, mask, hit);
    return host::Physics::Raycast(origin, direction, maxDistance, mask, hit);
}

// Every heading turns the lancer about its own z axis, so the line of each first ray passes the
// lancer's centre as far to the side as the ray start lies off its y axis.
void ShotPredictor::SearchAround() {
    if (fan) return;
    host::PhysicsWorld* world = host::PhysicsWorld::Current();
    if (!world) return;
    const float offset = std::max({std::abs(rayStartLocal.x), -rayStartLocal.y, 0.0f});
    fan.emplace(*world, position, standing * Z_AXIS, offset * 1.001f + 1e-3f);
}

ShotOutcome ShotPredictor::Predict(float headingDegrees) {
    ShotOutcome out;
    Flight flight;
    flight.position = position;
    flight.rotation = standing * host::math::AngleAxis(headingDegrees - standingHeading, Z_AXIS);
    flight.rayStartLocal = rayStartLocal;
    flight.speed = lancer.MovingSpeedNormal;

    float passed = 0;             // how far ahead of the ray start the lancer already flies through
    float sincePortal = INF;      // flight seconds since the last portal passage

    for (int encounter = 0; encounter < MAX_ENCOUNTERS; ++encounter) {
        const host::Vector3 heading = flight.Heading();
        const host::Vector3 origin = flight.RayStart();
        host::RaycastHit hit;
        if (!Cast(origin + heading * passed, heading, lancer.forwardRayMaxDistance - passed, hit) ||
            !hit.collider) {
            out.end = ShotEnd::Nothing;
            out.endPoint = origin + heading * lancer.forwardRayMaxDistance;
            return out;
        }
        const float distance = hit.distance + passed;
        const Met& thing = Meet(*hit.collider);
        // What the lancer's own ray looks past (a living enemy's hull, a dead enemy's limbs) is
        // not there for it.
        if (thing.lookedThrough) {
            passed = distance + PAST_SURFACE;
            continue;
        }
        const bool item = thing.kind != Kind::Wall && thing.kind != Kind::Limb;
        const bool part = thing.kind == Kind::Limb;
        // The sweep runs before each movement step: the first swept position within reach acts.
        // A limb is reached a whole step ahead, so a fast lancer cannot step past it.
        const float step = flight.speed * stepSeconds;
        const float reach = item   ? lancer.forwardRayItemsCheckDistance
                            : part ? std::max(lancer.forwardRayEnemyCheckDistance, step)
                                   : lancer.forwardRayStopCheckDistance;
        if (step <= 0 && distance > reach) return out;  // a lancer that does not move meets nothing
        const float steps = step > 0 ? std::max(0.0f, std::ceil((distance - reach) / step - 1e-5f)) : 0;
        const float advance = steps * step;
        const float left = distance - advance;
        flight.position += heading * advance;
        out.length += advance;
        sincePortal += flight.speed > 0 ? advance / flight.speed : 0;
        // Too fast for its reach: the ray start went past it between two sweeps.
        if (left < 0) {
            passed = PAST_SURFACE;
            continue;
        }
        const auto flyThrough = [&] { passed = left + PAST_SURFACE; };

        switch (thing.kind) {
        case Kind::Exit:
            out.end = ShotEnd::Exit;
            out.endPoint = hit.point;
            return out;
        case Kind::Mirror:
        case Kind::Shield: {
            const host::Vector3 r = heading - 2 * glm::dot(heading, hit.normal) * hit.normal;
            const float rLength = glm::length(r);
            const host::Vector3 unit = rLength > 1e-5f ? r / rLength : host::Vector3(0);
            flight.position = hit.point + unit * REFLECT_OFFSET;
            flight.rotation = lancer::SpringLancerInput::HeadingAlong(r);
            flight.speed = thing.kind == Kind::Mirror ? lancer.MovingSpeedOnMirrorReflect : lancer.MovingSpeedOnSheildDeflect;
            out.length += left;
            ++out.bounces;
            passed = 0;
            continue;
        }
        case Kind::Portal: {
            const lancer::PortalScript* other = thing.portal->ConnectedPortal.Get();
            const host::Transform* exit = other ? other->PortalLancerSpwanPos.Get() : nullptr;
            if (exit && sincePortal >= lancer.portalCooldown) {
                const host::Transform& entry = thing.portal->transform();
                flight.position = exit->TransformPoint(entry.InverseTransformPoint(flight.position));
                flight.rotation = exit->rotation() * (glm::inverse(entry.rotation()) * flight.rotation);
                sincePortal = 0;
                ++out.bounces;
                passed = 0;
                continue;
            }
            flyThrough();
            continue;
        }
        case Kind::Breakable:
            if (!thing.prop->IsBroken) out.breaksProp = true;
            flyThrough();
            continue;
        case Kind::PickUp:
            out.takesPickUp = true;
            flyThrough();
            continue;
        case Kind::OtherItem:
            flyThrough();
            continue;
        case Kind::Limb:
            if (thing.enemy && !thing.enemy->IsDead) {
                out.end = ShotEnd::Enemy;
                out.enemy = thing.enemy;
                out.endPoint = hit.point;
                out.length += left;
                return out;
            }
            flyThrough();  // a limb of no enemy: nothing happens and the lancer flies on
            continue;
        case Kind::Wall:
            break;
        }
        out.end = ShotEnd::Wall;
        out.endPoint = hit.point;
        out.length += left;
        return out;
    }
    return out;
}

ShotOutcome PredictShot(const lancer::SpringLancerInput& lancer, float headingDegrees) {
    return ShotPredictor(lancer).Predict(headingDegrees);
}

}  // namespace app
