// What one frame costs the OpenGL backend at the window's default size (540 x 960): a level
// as crowded as the game gets (walls, a dozen enemies of seven parts, items, decals), the aim
// line, three hit bursts and the on-screen controls with their text. Each iteration waits for
// the frame to finish, so the time is the whole of the drawing. Needs a display: run it
// under xvfb-run; it says so and stops where there is none.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/render/Camera.h"
#include "host/render/DrawList2D.h"
#include "host/render/LineRenderer.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/gl/GlRenderBackend.h"

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

// A hidden window with an OpenGL 3.3 core context. If SDL, the window or the context fails,
// context stays null, and that is the one thing the caller has to check.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Window() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both calls.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("draw bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
};

// Callers keep the returned pointer and pass it to many meshes, so a whole group such as the walls
// shares one material.
std::shared_ptr<host::Material> Paint(host::Color c) {
    auto m = std::make_shared<host::Material>();
    m->color = c;
    return m;
}

void Mesh(host::Host& h, host::PrimitiveMesh kind, host::Vector3 at, host::Vector3 scale, const std::shared_ptr<host::Material>& m) {
    host::Object& o = h.CreateObject("Mesh");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<host::MeshRenderer>();
    r.mesh = kind;
    r.SetSharedMaterial(m);
}

// Builds 124 meshes: the floor, 16 walls with a crack on each, 12 enemies of seven parts, 6 items
// and the lancer. A change here makes the timings incomparable with earlier ones.
void Level(host::Host& h) {
    host::Object& eye = h.CreateObject("Camera");
    eye.transform().SetPosition({0, 2, -28});
    eye.AddComponent<host::Camera>();
    const auto wall = Paint({0.35f, 0.4f, 0.5f, 1}), enemy = Paint({0.9f, 0.3f, 0.25f, 1});
    const auto head = Paint({0.95f, 0.75f, 0.6f, 1}), item = Paint({0.3f, 0.8f, 0.9f, 1});
    const auto crack = Paint({0.1f, 0.1f, 0.1f, 0.8f});
    Mesh(h, host::PrimitiveMesh::Cube, {0, 0, 2}, {20, 34, 1}, Paint({0.85f, 0.85f, 0.8f, 1}));  // floor
    for (int i = 0; i < 16; ++i) {
        // Even steps go left and odd ones right while y climbs by 2 from -15 to 15. For i = 3 the
        // wall stands at x = 9.5, y = -9.
        const float side = i % 2 ? 1.0f : -1.0f;
        Mesh(h, host::PrimitiveMesh::Cube, {side * 9.5f, -15.0f + i * 2, 0}, {1, 2, 2}, wall);
        // The wall is 2 deep around z = 0, so its near face is at -1. The quad sits just in front
        // of it, at -1.01, so the two don't fight over the same depth.
        Mesh(h, host::PrimitiveMesh::Quad, {side * 9.0f, -15.0f + i * 2, -1.01f}, {0.8f, 0.8f, 1}, crack);
    }
    for (int e = 0; e < 12; ++e) {
        // Four columns and three rows; the integer division e / 4 picks the row. Enemy 7 is in
        // column 3, row 1, at x = 6, y = 6.5.
        const host::Vector3 at{-6.0f + (e % 4) * 4, 2.0f + (e / 4) * 4.5f, 0};
        Mesh(h, host::PrimitiveMesh::Sphere, at + host::Vector3{0, 1.6f, 0}, {0.8f, 0.8f, 0.8f}, head);
        Mesh(h, host::PrimitiveMesh::Capsule, at, {0.8f, 0.8f, 0.6f}, enemy);
        // Each pass adds one arm at dx and one leg at half of it, so the two passes make four of
        // the seven parts.
        for (float dx : {-0.6f, 0.6f}) {
            Mesh(h, host::PrimitiveMesh::Capsule, at + host::Vector3{dx, 0.2f, 0}, {0.25f, 0.5f, 0.25f}, enemy);
            Mesh(h, host::PrimitiveMesh::Capsule, at + host::Vector3{dx * 0.5f, -1.4f, 0}, {0.3f, 0.6f, 0.3f}, enemy);
        }
        Mesh(h, host::PrimitiveMesh::Cylinder, at + host::Vector3{0, 0.8f, 0}, {0.3f, 0.2f, 0.3f}, enemy);
    }
    for (int i = 0; i < 6; ++i)
        Mesh(h, host::PrimitiveMesh::Cylinder, {-7.0f + i * 2.8f, -6, 0}, {0.8f, 0.3f, 0.8f}, item);
    Mesh(h, host::PrimitiveMesh::Capsule, {0, -8, 0}, {0.5f, 1.5f, 0.5f}, Paint({0.95f, 0.8f, 0.2f, 1}));  // the lancer
    auto& aim = h.CreateObject("Aim").AddComponent<host::LineRenderer>();
    // The count has to agree with the five points listed next; change them together.
    aim.SetPositionCount(5);
    aim.SetPositions(std::vector<host::Vector3>{{0, -6.5f, 0}, {3, 0, 0}, {-2, 6, 0}, {4, 12, 0}, {-1, 16, 0}});
    aim.startWidth = aim.endWidth = 0.25f;
    aim.colorGradient = host::Gradient::TwoColors({1, 0.2f, 0.2f, 1}, {1, 0.9f, 0.2f, 0.3f});
    for (int i = 0; i < 3; ++i) {
        host::Object& hit = h.CreateObject("Hit");
        hit.transform().SetPosition({-4.0f + i * 4, 6, -1});
        auto& p = hit.AddComponent<host::ParticleSystem>();
        p.startSpeed = 6;
        p.startSize = 0.5f;
        p.startColor = {1, 0.6f, 0.2f, 1};
    }
}

// Laid out in the window's 540 x 960 units. The title, the hint and the bar are all centred on x =
// 270: for the bar, 70 + 400 / 2.
void Controls(host::DrawList2D& list) {
    list.AddText("Level 24", 120, 20, 300, 55, 32, {1, 1, 1, 1}, host::DrawList2D::Align::Center);
    // Both buttons keep a margin of 15: the right one ends at 460 + 65 = 525. The test on x below
    // gives the left one "R" and the right one "S".
    for (float x : {15.0f, 460.0f}) {
        list.AddRect(x, 12, 65, 65, {1, 1, 1, 0.9f});
        list.AddText(x < 100 ? "R" : "S", x, 12, 65, 65, 32, {0.2f, 0.2f, 0.25f, 1}, host::DrawList2D::Align::Center);
    }
    list.AddText("Drag to aim, release to throw", 20, 770, 500, 80, 26, {1, 1, 1, 1}, host::DrawList2D::Align::Center);
    list.AddImage(70, 900, 400, 14, {0.3f, 0.85f, 0.4f, 1}, host::DrawList2D::Fill::Horizontal, 0.6f);
}

void BM_DrawCrowdedLevel(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count;
    // static keeps them all on one window and context.
    static Window window;
    if (!window.context) {
        state.SkipWithError("no display for an OpenGL 3.3 context: run under xvfb-run");
        return;
    }
    host::Host h;
    Level(h);
    // The backend gets its GL functions through SDL's loader, so it is built only once a context
    // exists.
    host::GlRenderBackend backend(SDL_GL_GetProcAddress, WIDTH, HEIGHT);
    host::DrawList2D controls;
    Controls(controls);
    // The array holds the address of controls, so both must outlive the last Render.
    const std::array<const host::DrawList2D*, 1> lists{&controls};
    host::RenderFrame frame;
    // The camera and the renderers are looked up after Level has created them. The host is not
    // stepped in the loop, so the scene stays the same from frame to frame.
    frame.camera = host::Camera::main();
    frame.renderers = &host::Renderer::Enabled();
    frame.lists2D = lists;
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    for (auto _ : state) {
        backend.Render(frame);
        // glFinish blocks until the GPU is done. Without it the loop would mostly time the queuing
        // of commands.
        finish();
    }
    // These are the last frame's figures, not totals over the run.
    const auto& stats = backend.LastStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = stats.meshes;
    state.counters["drawCalls"] = stats.drawCalls;
}
// Wall-clock time counts the wait in glFinish even while the CPU is idle, and the fps rate is
// based on it too.
BENCHMARK(BM_DrawCrowdedLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
