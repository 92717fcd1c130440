// The camera (field of view, the main camera) and trails (points behind a moving object, cleared
// on demand, forgotten after their time).

#include <gtest/gtest.h>

#include "host/render/Camera.h"
#include "host/render/TrailRenderer.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::Camera;
using host::TrailRenderer;
using host::Vector3;

// Checks two components that share nothing here but the host they run in. The camera tests read
// back a clamped field of view and ask which enabled camera is the main one. The trail tests move
// an object and count the points left behind it; each MoveTo sets a position and then steps one
// frame of 0.1 s, in which the trail can record it.
class CameraTest : public coretest::HostTest {
protected:
    CameraTest() { Start(); }
};

TEST_F(CameraTest, FieldOfViewIsKeptInRange) {
    auto& cam = H().CreateObject("Main Camera").AddComponent<Camera>();
    EXPECT_EQ(cam.fieldOfView(), 60);
    cam.SetFieldOfView(35);
    EXPECT_EQ(cam.fieldOfView(), 35);
    cam.SetFieldOfView(400);
    EXPECT_EQ(cam.fieldOfView(), 179);
    // The lower limit is only required to be above 0, so its exact value is not fixed by this
    // test.
    cam.SetFieldOfView(-5);
    EXPECT_GT(cam.fieldOfView(), 0);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& ui = H().CreateObject("UI Camera").AddComponent<Camera>();
    // This camera is created first and would win on order alone; clearing the flag keeps it from
    // being picked.
    ui.mainCamera = false;
    auto& first = H().CreateObject("Main Camera").AddComponent<Camera>();
    auto& second = H().CreateObject("Spare").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &first);
    // The two are the UI camera and the first one. The list leaves out the disabled spare but
    // keeps cameras that are not main.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(CameraTest, FieldOfViewFromContentIsClamped) {
    H().Content().BuildFromText(R"({"objects": [{"name": "Cam", "components": [
        {"type": "Camera", "fieldOfView": 500, "farClipPlane": 200}]}]})", "scene");
    auto& cam = Get<Camera>("Cam");
    EXPECT_EQ(cam.fieldOfView(), 179);
    EXPECT_EQ(cam.farClipPlane, 200);
}

class TrailTest : public coretest::HostTest {
protected:
    TrailTest() {
        Start();
        trail = &H().CreateObject("Lancer").AddComponent<TrailRenderer>();
        trail->time = 0.5f;
    }
    void MoveTo(Vector3 p) {
        trail->transform().SetPosition(p);
        H().Step(0.1);
    }
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, RecordsWhereTheObjectWentAndClearForgetsIt) {
    MoveTo({0, 0, 0});
    MoveTo({0, 1, 0});
    MoveTo({0, 1.05f, 0});  // closer than minVertexDistance: no new point
    MoveTo({0, 2, 0});
    // Four moves span 0.4 s, less than the trail's 0.5 s, so no point has expired. The third move
    // covered just 0.05 and added nothing.
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), Vector3(0, 2, 0));

    // Through a portal: moved and cleared in the same frame, so nothing joins the two places.
    trail->transform().SetPosition({50, 0, 0});
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    H().Step(0.1);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), Vector3(50, 0, 0));
}

TEST_F(TrailTest, PointsFadeAfterTheirTimeAndNotEmittingAddsNone) {
    MoveTo({0, 0, 0});
    MoveTo({1, 0, 0});
    MoveTo({2, 0, 0});
    trail->emitting = false;
    MoveTo({3, 0, 0});
    // Turning emission off stops new points but does not remove the old ones.
    EXPECT_EQ(trail->positionCount(), 3);
    // Six frames make 0.6 s, longer than the 0.5 s a point lasts, so even the newest is gone.
    for (int i = 0; i < 6; ++i) MoveTo({4, 0, 0});
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
