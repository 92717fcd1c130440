/*
 * Feeds input to a windowed run and turns what the run leaves behind into values a test can check.
 * PushDue is called before each frame while the shell runs; afterwards TraceRecords reads the
 * trace file and CheckShots the saved pictures. No state is kept here between calls, so the caller
 * holds PushDue's position.
 */
#include "tests/window/WindowedRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unordered_set>

std::vector<nlohmann::json> TraceRecords(const std::filesystem::path& file, const std::string& kind) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions: a line that isn't valid JSON is skipped. A file that can't
        // be opened gives an empty list.
        auto r = nlohmann::json::parse(line, nullptr, false);
        if (!r.is_discarded() && r["k"] == kind) records.push_back(std::move(r));
    }
    return records;
}

std::size_t DistinctColours(const host::Picture& p) {
    std::unordered_set<std::uint32_t> colours;
    // Packs the first three bytes of each four-byte pixel into one key; the fourth is ignored.
    for (std::size_t i = 0; i + 3 < p.pixels.size(); i += 4)
        colours.insert(std::uint32_t(p.pixels[i]) << 16 | std::uint32_t(p.pixels[i + 1]) << 8 | p.pixels[i + 2]);
    return colours.size();
}

void CheckShots(const std::filesystem::path& dir, const std::vector<Shot>& shots) {
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        std::string error;
        auto picture = host::ReadPng(dir / shot.file, &error);
        // A failed ASSERT leaves this function, so later shots go unchecked.
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, host::WindowOptions::DEFAULT_WIDTH);
        EXPECT_EQ(picture->height, host::WindowOptions::DEFAULT_HEIGHT);
        EXPECT_GT(DistinctColours(*picture), 16u) << "a blank frame";
        for (const Expect& e : shot.expected)
            EXPECT_GE(Share(*picture, e.x, e.y, e.w, e.h, e.colour), e.atLeast) << e.what << " is missing";
    }
}

SDL_Event MouseEvent(Uint32 type, std::uint32_t window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x, e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
    }
    return e;
}

std::size_t PushDue(std::vector<TimedEvent>& events, std::size_t next, double seconds) {
    // Stops at the first event not yet due, so the list must be sorted by time: with events at 1.0
    // and 2.0, a call at 1.5 pushes one and returns 1.
    for (; next < events.size() && events[next].at <= seconds; ++next) SDL_PushEvent(&events[next].event);
    return next;
}
