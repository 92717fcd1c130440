#pragma once
// A host with a camera ten units in front of the origin looking at it, a drawing backend on the
// shared hidden window, and helpers that place shapes and read the frame back.

#include <memory>
#include <string>

#include <SDL.h>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/render/Camera.h"
#include "host/render/DrawList2D.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Renderer.h"
#include "host/render/gl/GlRenderBackend.h"
#include "tests/render/gl/GlWindow.h"

namespace gltest {

class GlScene : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320, HEIGHT = 480;
    static constexpr host::Color BACKGROUND{0.1f, 0.1f, 0.1f, 1};

    void SetUp() override {
        LANCER_REQUIRE_GL();
        GlWindow::Get()->Use(WIDTH, HEIGHT);
        backend = std::make_unique<host::GlRenderBackend>(SDL_GL_GetProcAddress, WIDTH, HEIGHT);
        host::Object& eye = h.CreateObject("Camera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<host::Camera>();
        camera->backgroundColor = BACKGROUND;
    }

    host::MeshRenderer& Shape(const std::string& name, host::PrimitiveMesh mesh, host::Vector3 at, host::Vector3 scale,
                              host::Color color) {
        host::Object& o = h.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<host::MeshRenderer>();
        r.mesh = mesh;
        r.SetSharedMaterial(Material(color));
        return r;
    }
    static std::shared_ptr<host::Material> Material(host::Color color) {
        auto m = std::make_shared<host::Material>();
        m->color = color;
        return m;
    }

    // Draws what is enabled, then the lists given, and reads the frame back.
    Pixels Draw(std::initializer_list<const host::DrawList2D*> lists = {}, bool withCamera = true) {
        host::RenderFrame frame;
        frame.camera = withCamera ? camera : nullptr;
        frame.renderers = &host::Renderer::Enabled();
        frame.lists2D = std::span<const host::DrawList2D* const>(lists.begin(), lists.size());
        backend->Render(frame);
        Pixels p;
        EXPECT_TRUE(backend->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

    host::Host h;
    host::Camera* camera = nullptr;
    std::unique_ptr<host::GlRenderBackend> backend;
};

}  // namespace gltest
