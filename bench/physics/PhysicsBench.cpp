// Physics costs on level-sized worlds.
//
// Ray casts: the host's Raycast against btCollisionWorld::rayTest on the same world (40 static
// boxes, 100 kinematic capsules, 10 falling bodies; rays of length 1000), with the answers of
// both compared before timing. BM_RaycastSideBySide times the two in alternating batches and
// reports their ratio as `ratio` (host / Bullet).
//
// Step: 40 static colliders, 10 patrolling enemies of 10 kinematic parts, one falling ragdoll.
//
// Ray after a move: the level with 2,000 more static props; each ray follows a move of the
// lancer, as a game casting from its moving lancer does.
//
// Falling boxes: 2,000 boxes falling freely, as they are at the start and as they would be after
// 60 and 240 seconds of falling (their speed set to match); a step must cost the same at every age.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/ShapeQueries.h"
#include "host/physics/SphereCollider.h"

using host::Vector3;

namespace {

constexpr float RAY_LENGTH = 1000;
constexpr int RAY_COUNT = 1024;

struct Ray {
    Vector3 origin, direction;
};

// A level: walls and props, enemies of capsule parts, a few loose bodies.
class Level {
public:
    explicit Level(bool ragdoll) : host(std::make_unique<host::Host>()) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1, 1);
        host::Object& floor = host->CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<host::BoxCollider>().SetSize({60, 1, 60});
        for (int i = 1; i < 40; ++i) {
            host::Object& wall = host->CreateObject("Wall");
            wall.transform().SetPositionAndRotation({u(rng) * 25, 1 + u(rng), u(rng) * 25},
                                                    host::math::Euler(0, u(rng) * 180, u(rng) * 20));
            wall.AddComponent<host::BoxCollider>().SetSize({1 + 3 * std::abs(u(rng)), 2, 0.5f + std::abs(u(rng))});
        }
        for (int e = 0; e < 10; ++e) {
            host::Object& enemy = host->CreateObject("Enemy");
            enemy.transform().SetPosition({u(rng) * 20, 0, u(rng) * 20});
            enemies.push_back(&enemy);
            for (int p = 0; p < 10; ++p) {
                host::Object& part = host->CreateObject("Part", &enemy.transform());
                part.transform().SetLocalPosition({0.3f * (p % 3) - 0.3f, 0.4f + 0.18f * p, 0.1f * (p % 2)});
                part.transform().SetLocalRotation(host::math::Euler(0, 0, 90.0f * (p % 2)));
                auto& c = part.AddComponent<host::CapsuleCollider>();
                c.SetRadius(0.12f);
                c.SetHeight(0.5f);
                part.AddComponent<host::Rigidbody>().SetIsKinematic(true);
            }
        }
        if (ragdoll) {
            // Ten parts in a chain, released to fall.
            host::Rigidbody* previous = nullptr;
            for (int p = 0; p < 10; ++p) {
                host::Object& part = host->CreateObject("Ragdoll");
                part.transform().SetPosition({0, 6 + 0.5f * p, 0});
                auto& c = part.AddComponent<host::CapsuleCollider>();
                c.SetRadius(0.12f);
                c.SetHeight(0.5f);
                auto& body = part.AddComponent<host::Rigidbody>();
                if (previous) {
                    auto& joint = part.AddComponent<host::CharacterJoint>();
                    joint.ConnectedBody = previous;
                    joint.Anchor = {0, -0.25f, 0};
                    joint.Axis = {0, 1, 0};
                }
                ragdollParts.push_back(&body);
                previous = &body;
            }
        } else {
            for (int b = 0; b < 10; ++b) {
                host::Object& loose = host->CreateObject("Loose");
                loose.transform().SetPosition({u(rng) * 20, 3 + 2 * std::abs(u(rng)), u(rng) * 20});
                if (b % 2) loose.AddComponent<host::SphereCollider>().SetRadius(0.3f);
                else loose.AddComponent<host::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
                loose.AddComponent<host::Rigidbody>();
            }
        }
        world = &host::PhysicsWorld::Ensure(*host);
        world->OnFixedStep(0.02f);  // the loose bodies are falling
        world->OnFixedStep(0.02f);
    }

    // The enemies walk back and forth, as patrols do.
    void Patrol(int step) {
        const float x = std::sin(step * 0.02f) * 0.05f;
        for (host::Object* e : enemies) e->transform().Translate({x, 0, 0}, host::Space::World);
    }

    void ResetRagdoll() {
        for (std::size_t p = 0; p < ragdollParts.size(); ++p) {
            ragdollParts[p]->transform().SetPositionAndRotation({0, 6 + 0.5f * float(p), 0}, host::math::Identity());
            ragdollParts[p]->SetVelocity({0, 0, 0});
            ragdollParts[p]->SetAngularVelocity({0, 0, 0});
        }
    }

    bool Inside(const Vector3& p) {
        std::vector<host::Collider*> found;
        world->OverlapSphere(p, 0.05f, found);
        return !found.empty();
    }

    std::vector<Ray> Rays() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-1, 1);
        std::vector<Ray> rays;
        while (rays.size() < RAY_COUNT) {
            const Vector3 origin{u(rng) * 28, 0.2f + 2.5f * std::abs(u(rng)), u(rng) * 28};
            Vector3 direction{u(rng), u(rng) * 0.3f, u(rng)};
            if (glm::length(direction) < 0.1f || Inside(origin)) continue;
            rays.push_back({origin, glm::normalize(direction)});
        }
        return rays;
    }

    std::unique_ptr<host::Host> host;
    host::PhysicsWorld* world = nullptr;
    std::vector<host::Object*> enemies;
    std::vector<host::Rigidbody*> ragdollParts;
};

bool BulletRay(btCollisionWorld& world, const Ray& r, btCollisionWorld::ClosestRayResultCallback& out) {
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    const Vector3 end = r.origin + r.direction * RAY_LENGTH;
    const btVector3 to(end.x, end.y, end.z);
    out = btCollisionWorld::ClosestRayResultCallback(from, to);
    world.rayTest(from, to, out);
    return out.hasHit();
}

// Checks the answers before timing: the host's against an exact reference (every collider
// tested, no broadphase; `exactMismatches` must be 0) and against Bullet's. Bullet's convex cast
// converges only to within a tolerance: its distances on grazing hits of large boxes stray by up
// to a few hundredths (`bulletOver1e4` counts those, `bulletWorstError` gives the largest), and
// on a few rays (`bulletHitMiss`) it reports near misses as hits or a hit beyond a box's edge.
void Compare(Level& level, const std::vector<Ray>& rays, benchmark::State& state) {
    std::vector<host::Collider*> all;
    for (host::Object* root : level.host->Roots())
        for (host::Collider* c : root->GetComponentsInChildren<host::Collider>()) all.push_back(c);
    int hits = 0, exactMismatches = 0, bulletHitMiss = 0, bulletOver = 0;
    double bulletWorst = 0;
    for (const Ray& r : rays) {
        host::RaycastHit hit;
        const bool ours = level.world->Raycast(r.origin, r.direction, RAY_LENGTH, host::Physics::AllLayers, hit);
        host::Collider* exact = nullptr;
        float exactDistance = RAY_LENGTH;
        for (host::Collider* c : all) {
            host::ShapeRayHit h;
            if (host::RayShape(c->worldShape(), r.origin, r.direction, exactDistance, h) &&
                (!exact || h.distance < exactDistance)) {
                exact = c;
                exactDistance = h.distance;
            }
        }
        if (ours != (exact != nullptr) || (ours && (hit.collider != exact || std::abs(hit.distance - exactDistance) > 1e-4f)))
            ++exactMismatches;
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(0, 0, 0), btVector3(0, 0, 0));
        const bool theirs = BulletRay(level.world->BulletWorld(), r, cb);
        if (ours != theirs) { ++bulletHitMiss; continue; }
        if (!ours) continue;
        ++hits;
        const double d = std::abs(double(cb.m_closestHitFraction) * RAY_LENGTH - hit.distance);
        bulletWorst = std::max(bulletWorst, d);
        if (d > 1e-4) ++bulletOver;
    }
    state.counters["rays"] = double(rays.size());
    state.counters["hits"] = hits;
    state.counters["exactMismatches"] = exactMismatches;
    state.counters["bulletHitMiss"] = bulletHitMiss;
    state.counters["bulletOver1e4"] = bulletOver;
    state.counters["bulletWorstError"] = bulletWorst;
}

void BM_HostRaycast(benchmark::State& state) {
    Level level(false);
    const std::vector<Ray> rays = level.Rays();
    Compare(level, rays, state);
    std::size_t i = 0;
    host::RaycastHit hit;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(host::Physics::Raycast(r.origin, r.direction, RAY_LENGTH, host::Physics::AllLayers, hit));
    }
}
BENCHMARK(BM_HostRaycast);

void BM_BulletRayTest(benchmark::State& state) {
    Level level(false);
    const std::vector<Ray> rays = level.Rays();
    btCollisionWorld& world = level.world->BulletWorld();
    btCollisionWorld::ClosestRayResultCallback cb(btVector3(0, 0, 0), btVector3(0, 0, 0));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BulletRay(world, rays[i++ % rays.size()], cb));
}
BENCHMARK(BM_BulletRayTest);

// Alternating batches on one world; `ratio` is host time over Bullet time.
void BM_RaycastSideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Level level(false);
    const std::vector<Ray> rays = level.Rays();
    Compare(level, rays, state);
    btCollisionWorld& world = level.world->BulletWorld();
    btCollisionWorld::ClosestRayResultCallback cb(btVector3(0, 0, 0), btVector3(0, 0, 0));
    host::RaycastHit hit;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Ray& r : rays)
            benchmark::DoNotOptimize(host::Physics::Raycast(r.origin, r.direction, RAY_LENGTH, host::Physics::AllLayers, hit));
        const auto t1 = Clock::now();
        for (const Ray& r : rays) benchmark::DoNotOptimize(BulletRay(world, r, cb));
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double n = double(state.iterations()) * double(rays.size());
    state.counters["hostNsPerRay"] = std::chrono::duration<double, std::nano>(ours).count() / n;
    state.counters["bulletNsPerRay"] = std::chrono::duration<double, std::nano>(theirs).count() / n;
    state.counters["ratio"] = double(ours.count()) / double(theirs.count());
}
BENCHMARK(BM_RaycastSideBySide)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Level level(false);
    std::vector<host::Collider*> found;
    found.reserve(256);
    int i = 0;
    for (auto _ : state) {
        const float a = float(i++ % 64) * 0.1f;
        benchmark::DoNotOptimize(host::Physics::OverlapSphere({std::cos(a) * 15, 1, std::sin(a) * 15}, 10, found));
    }
}
BENCHMARK(BM_OverlapSphere);

void BM_RaycastAfterAMove(benchmark::State& state) {
    Level level(false);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 2000; ++i) {
        host::Object& prop = level.host->CreateObject("Prop");
        prop.transform().SetPosition({u(rng) * 28, 0.25f, u(rng) * 28});
        prop.AddComponent<host::BoxCollider>().SetSize({0.3f, 0.5f, 0.3f});
    }
    host::Object& lancer = level.host->CreateObject("Lancer");
    lancer.AddComponent<host::CapsuleCollider>();
    lancer.AddComponent<host::Rigidbody>().SetIsKinematic(true);
    const std::vector<Ray> rays = level.Rays();
    host::RaycastHit hit;
    std::size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        lancer.transform().SetPosition(r.origin - r.direction);
        benchmark::DoNotOptimize(host::Physics::Raycast(r.origin, r.direction, RAY_LENGTH, host::Physics::AllLayers, hit));
    }
}
BENCHMARK(BM_RaycastAfterAMove);

void BM_PhysicsStep(benchmark::State& state) {
    Level level(true);
    int step = 0;
    for (auto _ : state) {
        level.Patrol(step);
        level.world->OnFixedStep(0.02f);
        if (++step % 60 == 0) level.ResetRagdoll();  // keep it falling
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_FallingBoxes(benchmark::State& state) {
    const float fallen = float(state.range(0));  // seconds the boxes have already fallen
    auto host = std::make_unique<host::Host>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<host::Rigidbody*> boxes;
    for (int i = 0; i < 2000; ++i) {
        host::Object& box = host->CreateObject("Box");
        box.transform().SetPosition({u(rng) * 20, 32 + u(rng) * 28, u(rng) * 20});
        box.AddComponent<host::BoxCollider>().SetSize({1, 1, 1});
        boxes.push_back(&box.AddComponent<host::Rigidbody>());
    }
    host::PhysicsWorld& world = host::PhysicsWorld::Ensure(*host);
    // Where and how fast they would be after falling that long: far below the start, so the
    // broadphase works at large coordinates as well as at high speed.
    for (host::Rigidbody* b : boxes) {
        const host::Vector3 p = b->transform().position();
        b->transform().SetPosition({p.x, p.y - 0.5f * 9.81f * fallen * fallen, p.z});
        b->SetVelocity({0, -9.81f * fallen, 0});
    }
    world.OnFixedStep(0.02f);
    for (auto _ : state) world.OnFixedStep(0.02f);
    state.counters["pairs"] = world.BulletWorld().getPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_FallingBoxes)->Arg(0)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
