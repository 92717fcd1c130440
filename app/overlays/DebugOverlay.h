#pragma once
// The F3 overlay for whoever develops or tests the game at the window: how long frames take,
// the game's and the lancer's state, which services are ready, the ads' cool-down and states,
// and the last trace records. Hidden until toggled; while it lives the trace keeps its last
// records for it.

#include <cstddef>
#include <string>
#include <vector>

#include "app/overlays/OverlayDrawing.h"
#include "host/render/DrawList2D.h"

namespace host {
class Host;
class Trace;
}  // namespace host

namespace app::overlays {

class DebugOverlay {
public:
    static constexpr std::size_t TRACE_LINES = 10;

    DebugOverlay(host::Host& host, host::Trace& trace);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    void Toggle() { visible = !visible; }
    bool Visible() const { return visible; }

    // Adds the overlay to `list` when it is shown. Called once a frame: the frame time is the
    // host's last unscaled frame, smoothed over the frames since it was made.
    void Build(host::DrawList2D& list);

private:
    // One status flag drawn as a coloured chip; returns where the next one starts.
    float AddFlag(host::DrawList2D& list, float x, float y, float h, const char* name, bool on, float size) const;

    host::Host& host;
    host::Trace& trace;
    bool visible = false;
    double smoothedFrame = 0;
    std::vector<std::string> recent;  // the trace's last lines, kept for their buffers
};

}  // namespace app::overlays
