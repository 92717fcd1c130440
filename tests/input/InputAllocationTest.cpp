// A finger dragging over the screen, read each frame the way the lancer reads it, allocates
// nothing once it runs. Its own binary: it replaces the global operator new to count.

#include <gtest/gtest.h>

#include "host/core/Host.h"
#include "host/input/Input.h"
#include "host/input/InputSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "tests/support/CountingAllocator.h"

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

    testsupport::CountAllocations count;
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
    EXPECT_EQ(count.Made(), 0);
    EXPECT_EQ(seen, 200);
    EXPECT_TRUE(over);
}

}  // namespace
}  // namespace host
