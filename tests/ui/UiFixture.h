#pragma once
// A host with input, the event system and a trace kept in memory, and helpers that place
// controls at screen rectangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Host.h"
#include "host/core/Trace.h"
#include "host/input/InputSystem.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectTransform.h"

namespace host::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : input(h.AddSystem<InputSystem>(h)) {
        h.AddSystem<EventSystem>();
        trace.SetKeepInMemory(true);
        Trace::SetCurrent(&trace);
    }
    ~UiFixture() override { Trace::SetCurrent(nullptr); }

    void Frame() { h.Step(1.0 / 60); }

    Object& MakeCanvas(const std::string& name = "Canvas") {
        Object& o = h.CreateObject(name);
        o.AddComponent<Canvas>();
        return o;
    }
    // An object whose layout rectangle is `r` inside a parent that starts at the screen's origin.
    Object& Place(const std::string& name, Object& parent, Rect r) {
        Object& o = h.CreateObject(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({r.x, r.y});
        rt.SetSizeDelta({r.width, r.height});
        return o;
    }

    // The ui records so far as "op object" lines, and forgets them.
    std::vector<std::string> TakeUi() {
        std::vector<std::string> out;
        for (const auto& r : trace.Records("ui")) {
            std::string line = r["op"].get<std::string>() + " " + r["object"].get<std::string>();
            if (r.contains("text")) line += " \"" + r["text"].get<std::string>() + "\"";
            out.push_back(line);
        }
        trace.ClearRecords();
        return out;
    }

    Trace trace;
    Host h;
    InputSystem& input;
};

}  // namespace host::testing
