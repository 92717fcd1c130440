// Drawing a frame allocates nothing once the same things have been drawn: the controls turned
// into their list, the scene's meshes, lines and bursts, and the 2D lists with their text.

#include <gtest/gtest.h>

#include "host/render/LineRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/RenderSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiDrawList.h"
#include "tests/render/gl/GlSceneFixture.h"
#include "tests/support/CountingAllocator.h"

namespace gltest {
namespace {

class DrawingAlloc : public GlScene {
protected:
    // One of each kind of drawing goes in: an opaque cube, a ball with alpha 0.6, a line, a burst,
    // and a label whose image and text share one object under a canvas. A kind left out here would
    // go unmeasured below.
    void Populate() {
        Shape("Cube", host::PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 2}, {0.9f, 0.2f, 0.2f, 1});
        Shape("Ball", host::PrimitiveMesh::Sphere, {2, 1, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.9f, 0.6f});
        auto& line = h.CreateObject("Aim").AddComponent<host::LineRenderer>();
        line.SetPositionCount(4);
        line.SetPositions(std::vector<host::Vector3>{{0, -3, 0}, {1, 0, 0}, {-1, 2, 0}, {0, 4, 0}});
        h.CreateObject("Hit").AddComponent<host::ParticleSystem>();
        host::Object& canvas = h.CreateObject("Canvas");
        canvas.AddComponent<host::Canvas>();
        host::Object& label = h.CreateObject("Label", &canvas.transform());
        label.AddComponent<host::RectTransform>();
        label.AddComponent<host::Image>();
        label.AddComponent<host::Text>().SetText("Level 7");
    }
};

TEST_F(DrawingAlloc, ASteadyFrameAllocatesNothing) {
    Populate();
    host::UiDrawList ui;
    host::DrawList2D controls, overlay;
    overlay.AddText("Ad closes in 3", 10, 10, 300, 40, 24, {1, 1, 1, 1});
    overlay.AddImage(10, 60, 300, 20, {0.2f, 0.8f, 0.3f, 1}, host::DrawList2D::Fill::Radial360, 0.4f);
    // The controls are cleared and rebuilt on each call, so warming up covers making their list as
    // well as drawing it. The overlay is filled once and only drawn.
    const auto frame = [&] {
        controls.Clear();
        ui.Build(controls, WIDTH, HEIGHT);
        Draw({&controls, &overlay});
    };
    frame();
    frame();
    testsupport::CountAllocations count;
    // The counted frame is put together by hand, because Draw() also reads the picture back into a
    // fresh Pixels, and that memory would be counted too.
    host::RenderFrame rf;
    rf.camera = camera;
    rf.renderers = &host::Renderer::Enabled();
    // The frame only refers to these pointers, so the array must outlive Render().
    const std::array<const host::DrawList2D*, 2> lists{&controls, &overlay};
    rf.lists2D = lists;
    controls.Clear();
    ui.Build(controls, WIDTH, HEIGHT);
    backend->Render(rf);
    EXPECT_EQ(count.Made(), 0);
}

TEST(NullDrawingAlloc, TheRenderSystemAndNullBackendAllocateNothingOnceWarm) {
    host::Host h;
    auto& render = h.AddSystem<host::RenderSystem>();
    // The callback only adds, so a steady frame relies on the list being emptied between steps.
    // Two steps warm things up and the third is counted; no window is needed.
    render.AddList2D([](host::DrawList2D& out) {
        out.AddRect(0, 0, 10, 10, {1, 0, 0, 1});
        out.AddText("Score 12", 0, 0, 100, 20, 16, {1, 1, 1, 1});
    });
    h.Step(1.0 / 60);
    h.Step(1.0 / 60);
    testsupport::CountAllocations count;
    h.Step(1.0 / 60);
    EXPECT_EQ(count.Made(), 0);
}

}  // namespace
}  // namespace gltest
