/*
 * Registers the headless run as a command-line subcommand and carries it out. Parsing fills the
 * run settings and the file-level option variables; the subcommand's callback then moves the
 * limits that were actually given into the options, calls the run and throws its exit status to
 * whoever started the parse. The run resolves the settings, builds a session on the virtual clock,
 * steps it by a fixed frame time until a level, a frame count, a time limit or a quit ends it, and
 * prints one summary line. Statistics must be read before the session is ended, because ending it
 * destroys the host and unbinds the preferences.
 */
#include "app/SimCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>

#include "app/AutoplayBot.h"
#include "app/Session.h"
#include "game/StringsScript.h"
#include "host/core/Log.h"
#include "host/input/InputSystem.h"
#include "host/prefs/PlayerPrefs.h"

namespace app {

namespace {

// CLI11 keeps references to these and writes them during the parse, after AddSimCommand has
// returned, so they cannot be locals of that function.
SimOptions simOptions;
double secondsOption = 0;
long framesOption = 0;
long untilLevelOption = 0;

// CLI11's own number checks let "nan" through and print their open bound as a 309-digit
// number; these name what is expected in words.
std::string Readable(double value) {
    // %g prints at most six significant digits and an exponent for extreme values, so 32
    // characters are enough for any double.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

CLI::Validator FiniteNumber(double minimum, bool minimumAllowed) {
    const std::string expected = std::string("a finite number ") + (minimumAllowed ? "of at least " : "greater than ") +
                                 Readable(minimum);
    return CLI::Validator(
        [minimum, minimumAllowed, expected](std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be consumed: "5s" parses as 5 but stops at the "s" and is
            // refused.
            const bool number = ec == std::errc() && end == text.data() + text.size();
            if (!number || !std::isfinite(value) || value < minimum || (!minimumAllowed && value == minimum))
                return "expected " + expected + "; found \"" + text + "\"";
            return {};
        },
        minimumAllowed ? "NUMBER>=" + Readable(minimum) : "NUMBER>" + Readable(minimum));
}

CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A number too large for long comes back as an error code rather than a wrapped value,
            // so it is refused here too.
            if (ec != std::errc() || end != text.data() + text.size() || value < 0)
                return "expected a whole number, 0 or more; found \"" + text + "\"";
            return {};
        },
        "WHOLE>=0");
}

}  // namespace

// The options are bound to the fields of `settings` by reference, so it must outlive the parse.
void AddRunOptions(CLI::App& command, RunSettings& settings) {
    command.add_option("--config", settings.configFile, "JSON config: device facts, sandbox profile, content overrides")
        ->check(CLI::ExistingFile);
    command.add_option("--set", settings.sets,
                       "Override one field, PATH=VALUE (e.g. Services/SDKManager.AD_TIME=5 or device.systemMemoryMB=1024)")
        ->take_all();
    command.add_option("--seed", settings.seed, "Seed of the random numbers");
    command.add_option("--trace", settings.traceFile, "Write the trace (JSON Lines) to this file");
    command.add_option("--content", settings.contentOption, "Folder of the game's content (scenes/, data/, ...)");
}

CLI::App* AddSimCommand(CLI::App& root, RunSettings& settings) {
    CLI::App* sim = root.add_subcommand("sim", "Run the game headless on a virtual clock, as fast as possible");
    AddRunOptions(*sim, settings);
    CLI::Option* seconds =
        sim->add_option("--seconds", secondsOption, "Virtual seconds to run (default 10 unless --frames is given)")
            ->check(FiniteNumber(0, true));
    CLI::Option* frames = sim->add_option("--frames", framesOption, "Frames to run")->check(WholeNumber());
    sim->add_option("--dt", simOptions.dt, "Frame time in seconds (default 1/60)")->check(FiniteNumber(0, false));
    sim->add_option("--input", simOptions.inputFile, "JSON timeline of touches and pause/resume/quit/low-memory/dialog-button events")
        ->check(CLI::ExistingFile);
    sim->add_flag("--autoplay", simOptions.autoplay, "The autoplay bot plays: it aims at the enemies and launches the lancer");
    CLI::Option* untilLevel =
        sim->add_option("--until-level", untilLevelOption,
                        "End the run when the stored level number reaches N (exit status 1 if the time runs out first; "
                        "without --seconds or --frames the run may take 60 virtual seconds per level)")
            ->check(WholeNumber());
    // count() tells an option that was given from one left out, which the bound variable cannot:
    // --seconds 0 is a limit of no frames, while no --seconds leaves the limit to RunSim.
    sim->callback([&settings, seconds, frames, untilLevel] {
        if (seconds->count()) simOptions.seconds = secondsOption;
        if (frames->count()) simOptions.frames = framesOption;
        if (untilLevel->count()) {
            // Where long has 64 bits the validator lets through values an int cannot hold, so the
            // range is checked before the cast.
            if (untilLevelOption > std::numeric_limits<int>::max())
                throw CLI::ValidationError("--until-level", "expected a level number that fits 32 bits; found " + std::to_string(untilLevelOption));
            simOptions.untilLevel = static_cast<int>(untilLevelOption);
        }
        // The status travels as an exception even when it is 0, so code placed after the parse
        // call is not reached for this subcommand.
        throw CLI::RuntimeError(RunSim(settings, simOptions));
    });
    return sim;
}

namespace {

// The trace file is truncated when the run starts: it must not be one of the run's own inputs.
void RefuseTraceOverInput(const std::string& traceFile, const std::vector<std::pair<const char*, std::string>>& inputs) {
    if (traceFile.empty()) return;
    for (const auto& [option, file] : inputs) {
        std::error_code ec;
        // Compares the files themselves, so another spelling of the path or a link is caught as
        // well. With the error code overload a trace file that does not exist yet yields false and
        // passes.
        if (!file.empty() && std::filesystem::equivalent(traceFile, file, ec))
            throw std::runtime_error("--trace " + traceFile + " names the " + option + " file; writing the trace would erase it");
    }
}

}  // namespace

int RunSim(RunSettings& settings, const SimOptions& options) {
    try {
        // Must come before the session is built, since its constructor opens the trace file.
        RefuseTraceOverInput(settings.traceFile, {{"--input", options.inputFile}, {"--config", settings.configFile}});
        settings.Resolve();
        Session session(settings);
        // A script with mistakes is reported event by event; the sound events still run.
        if (!options.inputFile.empty() && !session.Input().LoadScript(options.inputFile))
            host::Log::Warning("the input script " + options.inputFile + " has errors; running the events that are sound");
        if (!session.Start()) return 1;
        std::optional<AutoplayBot> bot;
        if (options.autoplay) bot.emplace(session.Host(), session.Input(), settings.seed);

        const auto storedLevel = [] { return host::PlayerPrefs::GetInt(lancer::StringsScript::Pref_Level, 0); };
        std::optional<double> seconds = options.seconds;
        // With --frames alone `seconds` stays empty and only the frame count limits the run. For
        // --until-level 5 from stored level 2 the limit is three levels' worth of seconds; a level
        // already reached still gives one level's worth, not zero or less.
        if (!options.seconds && !options.frames)
            seconds = options.untilLevel ? SimOptions::SECONDS_PER_LEVEL * std::max(1, *options.untilLevel - storedLevel())
                                         : SimOptions::DEFAULT_SECONDS;
        const auto wallStart = std::chrono::steady_clock::now();
        long steps = 0;
        double virtualTime = 0;
        // The run's own game moves its stored level, and only by writing the store: the level
        // is read again after a write rather than every frame (each read is a read transaction).
        std::uint64_t writesSeen = host::PlayerPrefs::Writes();
        // A run that starts at or beyond the wanted level steps no frame and counts as a success.
        bool levelReached = options.untilLevel && storedLevel() >= *options.untilLevel;
        std::string stoppedBy = "the run was quit";  // what ended a run before its level
        while (!levelReached && !session.Host().QuitRequested()) {
            if (options.frames && steps >= *options.frames) {
                stoppedBy = "--frames " + std::to_string(*options.frames) + " ran out";
                break;
            }
            // Repeated addition drifts: ten steps of 0.1 sum to just under 1, and without the
            // tolerance --seconds 1 would run an eleventh frame.
            if (seconds && virtualTime + 1e-9 >= *seconds) {
                stoppedBy = (options.seconds ? "--seconds " : "the default limit of ") + Readable(*seconds) +
                            (options.seconds ? "" : " seconds") + " ran out";
                break;
            }
            if (bot) bot->BeforeFrame(options.dt);
            session.Step(options.dt);
            virtualTime += options.dt;
            ++steps;
            if (options.untilLevel && host::PlayerPrefs::Writes() != writesSeen) {
                writesSeen = host::PlayerPrefs::Writes();
                levelReached = storedLevel() >= *options.untilLevel;
            }
        }
        // Read while the session is still up: End unbinds the preference store this goes through.
        const int levelAtEnd = storedLevel();
        if (const std::size_t pending = session.Input().PendingEvents())
            host::Log::Warning("the run ended with " + std::to_string(pending) + " input events not applied yet");
        // Quitting here puts the flush inside the measured wall time and its warnings ahead of the
        // summary. The quit inside End then does nothing.
        session.Quit();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Frames the game ran (none while the application was paused) and its scaled seconds.
        const auto& clocks = session.Host().Clocks();
        std::string ending;
        if (options.untilLevel) {
            ending = levelReached ? "; reached level " + std::to_string(levelAtEnd)
                                  : "; " + stoppedBy + " at level " + std::to_string(levelAtEnd) +
                                        ", before level " + std::to_string(*options.untilLevel);
        }
        if (bot) ending += "; the bot began " + std::to_string(bot->TouchesBegun()) + " touches";
        std::printf("lancer sim: %lld frames, %.2f game seconds, %.3f wall seconds, %.0fx real time%s\n",
                    static_cast<long long>(clocks.frameCount), clocks.time, wall, wall > 0 ? virtualTime / wall : 0.0,
                    ending.c_str());
        std::fflush(stdout);
        // The bot was built on the session's host and input, so it goes before End destroys them.
        bot.reset();
        // Ended explicitly because the destructor would drop the result: an incomplete trace makes
        // the status 1 even when the level was reached.
        if (std::string error; !session.End(&error)) {
            std::cerr << "lancer sim: " << error << '\n';
            return 1;
        }
        return options.untilLevel && !levelReached ? 1 : 0;
    } catch (const std::exception& e) {
        // Failures of the trace check, of resolving the settings and of the session's constructor
        // arrive here. A session already built has been ended by its destructor during unwinding.
        std::cerr << "lancer sim: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
