#pragma once
// A perspective camera. Its object's transform places it; it looks along its forward (+z) axis.

#include <vector>

#include "host/core/Component.h"

namespace host {

class Camera : public Component {
    HOST_COMPONENT(Camera)
public:
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    bool mainCamera = true;  // may be found by Camera::main()

    // Vertical field of view in degrees, kept within (0, 179].
    float fieldOfView() const { return fov; }
    void SetFieldOfView(float degrees);

    // The first enabled camera in an active object that may be the main one, or null.
    static Camera* main();
    // Enabled cameras in active objects, in the order they became so.
    static const std::vector<Camera*>& allCameras();

    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ViewMatrix() const;

    void Fields(FieldVisitor& v) override;
    void OnValidate() override { SetFieldOfView(fov); }
    void OnEnable() override;
    void OnDisable() override;

private:
    float fov = 60;
};

}  // namespace host
