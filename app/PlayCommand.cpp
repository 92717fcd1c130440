/*
 * Declares the play subcommand and, once the command line is parsed, turns its options into a run
 * in a window. CLI11 writes the options into the variables below; the callback then pairs pictures
 * with times, splits the size and opens the window. If no window opens, it ends with an error or
 * runs the headless demo. The callback leaves by throwing on every path, with the exit code inside
 * the exception.
 */
#include "app/PlayCommand.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "app/SimCommand.h"
#include "app/WindowShell.h"

namespace app {

namespace {

// These outlive AddPlayCommand() because the parser refers to them and fills them only later, when
// the command line is parsed.
host::WindowOptions windowOptions;
WindowPlayOptions playOptions;
std::vector<std::string> screenshotFiles;
std::vector<double> screenshotTimes;
double quitAfter = 0;
std::string sizeOption;

// "540x960": whole numbers of points, each from 1 to 16384.
CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto x = text.find_first_of("xX");
            int w = 0, h = 0;
            const char* begin = text.data();
            const char* end = text.data() + text.size();
            bool ok = x != std::string::npos;
            if (ok) {
                auto [wEnd, wEc] = std::from_chars(begin, begin + x, w);
                auto [hEnd, hEc] = std::from_chars(begin + x + 1, end, h);
                // Both numbers must use up their half. "540x960x2" splits at the first x and the
                // second number stops at the next one, before the end, so the text is refused; an
                // empty half, as in "x960", already fails in from_chars.
                ok = wEc == std::errc() && hEc == std::errc() && wEnd == begin + x && hEnd == end && w >= 1 &&
                     h >= 1 && w <= 16384 && h <= 16384;
            }
            if (!ok) return "expected WIDTHxHEIGHT in whole points from 1 to 16384, such as 540x960; found \"" + text + "\"";
            return {};
        },
        "WxH");
}

CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Written as !(value >= 0) because from_chars also reads "nan", for which every
            // ordered comparison is false. "inf" is caught by the upper limit and "1.5s" by the
            // end check.
            if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) || value > 1e9)
                return "expected a number of seconds, 0 or more; found \"" + text + "\"";
            return {};
        },
        "SECONDS");
}

}  // namespace

CLI::App* AddPlayCommand(CLI::App& root, RunSettings& settings) {
    CLI::App* play = root.add_subcommand("play", "Play the game in a window (the headless demo where no window can open)");
    AddRunOptions(*play, settings);
    play->add_option("--size", sizeOption, "Window size in points, WIDTHxHEIGHT (default 540x960, portrait)")->check(WindowSize());
    play->add_flag("--fullscreen", windowOptions.fullscreen, "Fill the screen");
    play->add_option("--screenshot", screenshotFiles, "Save a PNG picture of the window to FILE at the --at that follows (repeatable)");
    play->add_option("--at", screenshotTimes, "Seconds since the start at which the --screenshot before it is taken")
        ->check(Seconds());
    CLI::Option* quit = play->add_option("--quit-after", quitAfter, "End the run after this many seconds")->check(Seconds());
    play->add_option("--input", playOptions.inputFile, "JSON timeline of touches and lifecycle events, at seconds since the start")
        ->check(CLI::ExistingFile);
    play->add_flag("--autoplay", playOptions.autoplay, "A demo that plays itself: the autoplay bot aims and launches");
    play->add_flag("--bench", playOptions.bench,
                   "Measure the frames per second of the heaviest level (the most objects) with its lancer aiming, "
                   "the frame time and the share spent drawing; print them and end");
    // settings is held by reference and must live until parsing is over; quit belongs to the play
    // subcommand.
    play->callback([&settings, quit] {
        // Files and times arrive as two separate lists and are paired by index below, so the
        // lengths must match before the loop reads both.
        if (screenshotFiles.size() != screenshotTimes.size())
            throw CLI::ValidationError("--screenshot", "each --screenshot FILE needs its --at SECONDS (" +
                                                           std::to_string(screenshotFiles.size()) + " files, " +
                                                           std::to_string(screenshotTimes.size()) + " times)");
        for (std::size_t i = 0; i < screenshotFiles.size(); ++i) playOptions.screenshots.push_back({screenshotFiles[i], screenshotTimes[i]});
        // Asking the option rather than the number tells --quit-after 0 from no --quit-after at
        // all.
        if (quit->count()) playOptions.quitAfter = quitAfter;
        if (!sizeOption.empty()) {
            // WindowSize() has already passed the text, so the separator is there and both halves
            // fit an int: "540x960" gives 540 and 960.
            const auto x = sizeOption.find_first_of("xX");
            windowOptions.width = std::stoi(sizeOption.substr(0, x));
            windowOptions.height = std::stoi(sizeOption.substr(x + 1));
        }
        std::string error;
        auto shell = WindowShell::Open(windowOptions, &error);
        if (!shell) {
            // Pictures and frame rates need a window; a plain play shows what the game does.
            if (!playOptions.screenshots.empty() || playOptions.bench) {
                std::cerr << "lancer play: " << error << "; pictures and benchmarks need a display\n";
                throw CLI::RuntimeError(1);
            }
            std::printf("lancer play: %s; running the headless demo (lancer sim) instead\n", error.c_str());
            // Output to a pipe is buffered, so without the flush the notice could stay unseen
            // while the demo runs.
            std::fflush(stdout);
            SimOptions demo;
            demo.seconds = 10;
            demo.inputFile = playOptions.inputFile;
            demo.autoplay = playOptions.autoplay;
            throw CLI::RuntimeError(RunSim(settings, demo));
        }
        throw CLI::RuntimeError(shell->Run(settings, playOptions));
    });
    return play;
}

}  // namespace app
