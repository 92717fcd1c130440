#pragma once
// What the windowed tests share: the settings of a fresh run in a scratch folder, the trace
// read back, and measures of a screenshot.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/RunSettings.h"
#include "app/WindowShell.h"
#include "tests/app/ShippedContentRun.h"
#include "host/core/Log.h"
#include "tests/prefs/TempDir.h"
#include "host/window/Picture.h"
#include "host/window/Window.h"

// The records of one kind ("lancer", "os", ...) of a trace file, in order.
std::vector<nlohmann::json> TraceRecords(const std::filesystem::path& file, const std::string& kind);

// The share (0 to 1) of a region's pixels (x, y from the top left; clipped to the picture)
// that pass a test.
template <class Test>
double Share(const host::Picture& p, int x0, int y0, int w, int h, Test test) {
    long in = 0, passed = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, p.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, p.width); ++x, ++in)
            if (test(p.At(x, y))) ++passed;
    return in ? double(passed) / double(in) : 0;
}
// How many distinct colours a picture holds (a blank frame has one).
std::size_t DistinctColours(const host::Picture& p);

inline bool Bright(host::Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline bool Yellow(host::Rgba c) { return c.r > 200 && c.g > 150 && c.b < 140; }
inline bool Orange(host::Rgba c) { return c.r > 150 && c.g > 90 && c.b < 60; }
inline bool Red(host::Rgba c) { return c.r > 120 && c.g < 90 && c.b < 90; }
inline bool Blue(host::Rgba c) { return c.b > 180 && c.r < 80 && c.g > 80 && c.g < 160; }

// What must be on a picture: a share of a region's pixels (window pixels, top left) of a colour.
struct Expect {
    const char* what;
    int x, y, w, h;
    bool (*colour)(host::Rgba);
    double atLeast;
};
struct Shot {
    const char* file;
    double at;
    std::vector<Expect> expected;
};
// Reads each shot from `dir` and checks it is the window's size, not blank, and shows what it must.
void CheckShots(const std::filesystem::path& dir, const std::vector<Shot>& shots);

// A mouse event of the left button (down, up or motion) at a window's point, as SDL sends it.
SDL_Event MouseEvent(Uint32 type, std::uint32_t window, int x, int y);
struct TimedEvent {
    double at;  // seconds since the run began
    SDL_Event event;
};
// Pushes the events from `next` on that are due by `seconds` into SDL's queue; returns the
// first one not yet due.
std::size_t PushDue(std::vector<TimedEvent>& events, std::size_t next, double seconds);

// A test with a fresh window (540 x 960) and a scratch folder.
class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Log::SetEchoEnabled(false);
        std::string error;
        shell = app::WindowShell::Open({}, &error);
        ASSERT_TRUE(shell) << "no window: " << error;
        window = shell->Window().Id();
    }

    TempDir dir;
    std::unique_ptr<app::WindowShell> shell;
    std::uint32_t window = 0;  // SDL's id of the window, for the events sent to it
};
