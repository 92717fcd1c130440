#pragma once
// An aim line on a real host with physics: the line's object stands at the origin, its up axis
// (+y) the first direction, and the scene's walls, mirrors, enemies and portals are boxes built
// in code. Shared by the aim line's tests and its benchmark.

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/render/LineRenderer.h"
#include "lancer/LancerLazerScript.h"
#include "level/EnemyHandler.h"
#include "level/MirrorScript.h"
#include "level/PortalScript.h"

namespace aimline {

constexpr int ITEM_LAYER = 10;
constexpr float MIRROR_THICKNESS = 0.2f;

inline const host::Color WHITE{1, 1, 1, 1};
inline const host::Color RED{1, 0, 0, 1};

class AimLineScene {
public:
    // The line starts switched off, as the lancer leaves it until an aim begins; Activate
    // switches it on.
    explicit AimLineScene(host::Host& h) : host(h) {
        host::PhysicsWorld::Ensure(host);
        host::Object& object = host.CreateObject("Lazer");
        object.SetActive(false);
        line = &object.AddComponent<host::LineRenderer>();
        lazer = &object.AddComponent<lancer::LancerLazerScript>();
        lazer->lineRenderer = line;
        lazer->startPoint = &object.transform();
        lazer->NormalColor = host::Gradient::TwoColors(WHITE, WHITE);
        // More keys than the normal colour, so switching colours changes the gradient's size.
        lazer->EnemyColor.SetKeys({{RED, 0}, {RED, 0.5f}, {host::Color{1, 0.5f, 0, 1}, 1}}, {{1, 0}, {0.5f, 1}});
    }

    void Activate() { lazer->gameObject().SetActive(true); }

    // A box of `size`, turned by `degrees` about z, on the item layer.
    host::Object& Box(const std::string& name, host::Vector3 at, host::Vector3 size, float degrees = 0) {
        host::Object& box = host.CreateObject(name);
        box.SetLayer(ITEM_LAYER);
        box.transform().SetPositionAndRotation(at, host::math::Euler({0, 0, degrees}));
        box.AddComponent<host::BoxCollider>().SetSize(size);
        return box;
    }
    // A wall whose face towards the origin's ray is at y = `faceY` (x = `faceX` for SideWall).
    host::Object& Wall(float faceY, float x = 0) { return Box("Wall", {x, faceY + 1, 0}, {4, 2, 2}); }
    host::Object& SideWall(float faceX, float y) { return Box("Wall", {faceX + 1, y, 0}, {2, 4, 2}); }
    // A mirror whose face at `face` looks along `normal` (in the xy plane) towards the coming
    // ray. The default turns a ray along +y to +x; (-1, 1) turns one along +x to +y.
    host::Object& Mirror(host::Vector3 face, host::Vector3 normal = {1, -1, 0}) {
        normal = glm::normalize(normal);
        const float degrees = glm::degrees(std::atan2(-normal.x, normal.y));  // its local up onto the normal
        host::Object& mirror = Box("Mirror", face - normal * (MIRROR_THICKNESS / 2), {4, MIRROR_THICKNESS, 2}, degrees);
        mirror.AddComponent<lancer::MirrorScript>();
        return mirror;
    }
    host::Object& Enemy(float faceY, float x = 0) {
        host::Object& enemy = Box("Enemy", {x, faceY + 1, 0}, {2, 2, 2});
        enemy.AddComponent<lancer::EnemyHandler>();
        return enemy;
    }
    // A portal whose face is at y = `faceY`, with no partner yet.
    lancer::PortalScript& Portal(float faceY, float x = 0) {
        return Box("Portal", {x, faceY + 1, 0}, {2, 2, 2}).AddComponent<lancer::PortalScript>();
    }
    // A partner for `entry`: an exit portal below its spawn point `spawn`, out of the path's way.
    lancer::PortalScript& Connect(lancer::PortalScript& entry, host::Vector3 spawn) {
        auto& exit = Box("Exit", spawn - host::Vector3(0, 4, 0), {2, 2, 2}).AddComponent<lancer::PortalScript>();
        host::Object& spawnPoint = host.CreateObject("Spawn", &exit.transform());
        spawnPoint.transform().SetPosition(spawn);
        exit.PortalLancerSpwanPos = &spawnPoint.transform();
        exit.ConnectedPortal = &entry;
        entry.ConnectedPortal = &exit;
        return exit;
    }

    host::Host& host;
    host::LineRenderer* line = nullptr;
    lancer::LancerLazerScript* lazer = nullptr;
};

}  // namespace aimline
