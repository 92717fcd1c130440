// A finger dragging over the screen, read each frame the way the lancer reads it, allocates
// nothing once it runs. Its own binary: it counts every allocation of the process.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/core/Host.h"
#include "host/input/Input.h"
#include "host/input/InputSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace host {
namespace {

TEST(InputAllocation, DraggingAndAskingForControlsAllocatesNothing) {
    Host h;
    auto& input = h.AddSystem<InputSystem>(h);
    auto& events = h.AddSystem<EventSystem>();
    Object& canvas = h.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 8; ++i) {
        Object& o = h.CreateObject("Control", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition({i * 100.0f - 400, 800});
        o.AddComponent<Image>();
    }

    input.PushTouch(0, TouchPhase::Began, {540, 300});
    input.OnInput();
    events.OnInput();
    for (int i = 0; i < 5; ++i) {  // warm up
        input.PushTouch(0, TouchPhase::Moved, {540.0f + i, 300});
        input.OnInput();
        events.OnInput();
    }

    const long before = allocations.load();
    bool over = false;
    int seen = 0;
    for (int i = 0; i < 200; ++i) {
        input.PushTouch(0, TouchPhase::Moved, {540.0f, 1700.0f + i});  // across a control
        input.OnInput();
        events.OnInput();
        if (Input::touchCount() > 0) {
            const Touch t = Input::GetTouch(0);
            seen += t.phase == TouchPhase::Moved ? 1 : 0;
            over = over || EventSystem::IsPointerOverGameObject() || EventSystem::IsPointerOverGameObject(t.fingerId);
        }
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(seen, 200);
    EXPECT_TRUE(over);
}

}  // namespace
}  // namespace host
