#pragma once
// Scene queries on the current host's physics world: ray casts and sphere overlaps. Colliders
// that moved since the last query are brought up to date first; the queries allocate nothing.

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "host/math/Math.h"

namespace host {

class Collider;
class Object;
class Rigidbody;
class Transform;

// What a ray met first.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, or null
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    Object* gameObject() const;
    Transform* transform() const;
};

// Whether a query sees trigger colliders. The host's default sees them.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

using LayerMask = std::uint32_t;

// Which colliders a ray may stop at, asked of each collider it hits on its mask's layers that
// would be the nearest so far. It refers to a callable it does not own (the callable must outlive
// the cast), so it costs no allocation; the callable must not query the physics world itself.
class ColliderFilter {
public:
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, ColliderFilter> &&
                 std::is_invocable_r_v<bool, const F&, const Collider&>)
    ColliderFilter(const F& accepts)  // NOLINT(google-explicit-constructor): passed as a lambda
        : callable(&accepts), call([](const void* f, const Collider& c) -> bool {
              return (*static_cast<const F*>(f))(c);
          }) {}

    bool operator()(const Collider& collider) const { return call(callable, collider); }

private:
    const void* callable;
    bool (*call)(const void*, const Collider&);
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr LayerMask AllLayers = 0xFFFFFFFFu;
    // Every layer but the one that ray casts ignore.
    static constexpr LayerMask DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance (a hit exactly at maxDistance counts) on the layers of
    // the mask. Layer 2 and disabled colliders are never hit, nor a collider the ray starts
    // inside. A zero or non-finite direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                        RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask layerMask = DefaultRaycastLayers);
    // The same, but the nearest hit `accepts` allows: the ray passes through a collider it
    // refuses as if that were not there, in the one cast.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                        ColliderFilter accepts, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider touching or inside the sphere on the layers of the mask, trigger volumes
    // included, oldest collider first. Fills `results` (cleared first) and returns the count;
    // keep the vector between calls and nothing is allocated.
    static std::size_t OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                                     LayerMask layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, LayerMask layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
};

}  // namespace host
