/*
 * Gives each test a fresh host whose trace stays in memory, and builds objects in it with one call
 * each. Box, Sphere and Capsule all go through Make for the object, then add their collider and
 * size it. The references they return point into the host, so they are good only while hostPtr
 * lives. Steps then advances the frames, and ExpectNear compares the resulting positions.
 */
#pragma once
// A host per test with a trace kept in memory, and short ways to put colliders and bodies in it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Trace.h"
#include "host/core/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"

namespace physicstest {

class PhysicsTest : public ::testing::Test {
protected:
    // The trace is made current before the host is built, so anything traced during construction
    // already lands in it.
    PhysicsTest() {
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        hostPtr = std::make_unique<host::Host>();
    }
    // Reverses the constructor: the host is destroyed while its trace is still current, then the
    // global pointer is cleared before the trace member dies. Otherwise the next test would start
    // with a dangling pointer.
    ~PhysicsTest() override {
        hostPtr.reset();
        host::Trace::SetCurrent(nullptr);
    }

    host::Host& H() { return *hostPtr; }
    host::PhysicsWorld& World() { return host::PhysicsWorld::Ensure(H()); }

    // Names need not be unique: tests may create several objects with the same one. The position
    // is set after the parent is attached.
    host::Object& Make(const std::string& name, const host::Vector3& position, int layer = 0,
                       host::Transform* parent = nullptr) {
        host::Object& o = H().CreateObject(name, parent);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    host::BoxCollider& Box(const std::string& name, const host::Vector3& position, const host::Vector3& size,
                           int layer = 0) {
        auto& c = Make(name, position, layer).AddComponent<host::BoxCollider>();
        // The collider already exists with its default size when this runs, so the shape is always
        // set through the setter, as in the other two helpers.
        c.SetSize(size);
        return c;
    }
    host::SphereCollider& Sphere(const std::string& name, const host::Vector3& position, float radius, int layer = 0) {
        auto& c = Make(name, position, layer).AddComponent<host::SphereCollider>();
        c.SetRadius(radius);
        return c;
    }
    host::CapsuleCollider& Capsule(const std::string& name, const host::Vector3& position, float radius, float height,
                                   int layer = 0) {
        auto& c = Make(name, position, layer).AddComponent<host::CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(height);
        return c;
    }

    // One physics step per frame.
    void Steps(int n) {
        // Each frame is 0.02 s, so Steps(50) simulates one second.
        for (int i = 0; i < n; ++i) H().Step(0.02);
    }

    host::Trace trace;
    std::unique_ptr<host::Host> hostPtr;
};

// The tolerance applies to each axis on its own, so the points may lie up to about 1.7 times as
// far apart.
inline void ExpectNear(const host::Vector3& actual, const host::Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace physicstest
