#pragma once
// What the windowed tests share: the settings of a fresh run in a scratch folder, the trace
// read back, and measures of a screenshot.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunSettings.h"
#include "host/window/Picture.h"

// A run's settings with its data and trace in `dir`, on the source tree's content.
app::RunSettings ScratchSettings(const std::filesystem::path& dir);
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
