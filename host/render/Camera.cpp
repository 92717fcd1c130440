/*
 * Keeps a list of enabled cameras and derives view and projection matrices from a camera's
 * settings and transform. OnEnable and OnDisable maintain the list that main() searches.
 */
#include "host/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace host {

HOST_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*> cameras;
HOST_RESET_AT_RUN_END([] { cameras.clear(); });
constexpr float MIN_FOV = 0.00001f;
constexpr float MAX_FOV = 179;
}  // namespace

void Camera::Fields(FieldVisitor& v) {
    v("fieldOfView", fov);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("mainCamera", mainCamera);
}

// 0 becomes 0.00001 and 200 becomes 179, because the projection breaks down at 0 and 180 degrees.
void Camera::SetFieldOfView(float degrees) { fov = std::clamp(degrees, MIN_FOV, MAX_FOV); }

void Camera::OnEnable() { cameras.push_back(this); }
void Camera::OnDisable() { std::erase(cameras, this); }

// A camera that is disabled and enabled again moves to the end of the list, so another main one
// may take its place.
Camera* Camera::main() {
    for (Camera* c : cameras)
        if (c->mainCamera) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras; }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed (+z forward) to match the host's axes.
    return glm::perspectiveLH_NO(fov * math::Deg2Rad, aspect, nearClipPlane, farClipPlane);
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The second argument is a point to look at, not a direction, hence the added position.
    return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

}  // namespace host
