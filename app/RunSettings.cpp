/*
 * Finds the data and content folders and merges the config file with the command line's overrides
 * into one checked set of settings. Resolve() reads the file first, gathers its "set" entries and
 * then the --set flags into one list, and applies that list in order, so the later value wins.
 * Device, screen and sandbox paths are checked here by the helpers; other paths are passed on.
 * ConfigCheck collects the refusals on the way, and they are thrown together at the end.
 */
#include "app/RunSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/clients/SandboxProfile.h"
#include "host/core/ContentLoader.h"
#include "host/core/JsonParse.h"
#include "host/core/Log.h"
#include "host/device/DeviceFacts.h"
#include "host/prefs/DataDir.h"

namespace app {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. With neither, the data goes to .lancer-data
// under the current directory.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "lancer";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "lancer";
    return fs::current_path() / ".lancer-data";
}

fs::path FindContentRoot(const std::string& option) {
    auto valid = [](const fs::path& p) { return fs::is_regular_file(p / "scenes" / "build.json"); };
    // A folder named by option or by variable is either taken or refused. The search does not move
    // on to the next place, so a mistyped path cannot quietly start other content.
    if (!option.empty()) {
        if (!valid(option)) throw std::runtime_error("no content at " + option + " (expected scenes/build.json there)");
        return fs::absolute(option);
    }
    if (const char* env = std::getenv("LANCER_CONTENT"); env && *env) {
        if (!valid(env)) throw std::runtime_error(std::string("LANCER_CONTENT=") + env + " holds no scenes/build.json");
        return fs::absolute(env);
    }
    // Where /proc/self/exe cannot be read, ec is set and this place is skipped. A program at
    // /usr/bin/lancer leads to /usr/share/lancer/content.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "lancer" / "content";
        if (valid(installed)) return installed;
    }
#ifdef LANCER_SOURCE_CONTENT
    if (valid(LANCER_SOURCE_CONTENT)) return LANCER_SOURCE_CONTENT;
#endif
    throw std::runtime_error("cannot find the game's content; pass --content DIR");
}

namespace {

// The problems found while reading the config and --set: warnings go to the log at once,
// refusals are gathered so the user sees all of them in one go.
class ConfigCheck {
public:
    void Warn(const std::string& where, const std::string& text) { host::Log::Warning(where + ": " + text); }
    void Refuse(const std::string& where, const std::string& text) { refused.push_back(where + ": " + text); }
    void ThrowIfRefused() const {
        if (refused.empty()) return;
        std::string message;
        for (const std::string& line : refused) message += (message.empty() ? "" : "\n") + line;
        throw std::runtime_error(message);
    }

private:
    std::vector<std::string> refused;
};

// A value's kind in the words of a message.
std::string Kind(const nlohmann::json& value) {
    if (value.is_string()) return "the text " + value.dump();
    if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
    return value.is_array() ? "an array" : "an object";
}

// Writes just the members that are given and accepted, so a later call replaces single values and
// leaves the rest. A refused member keeps what out held before.
void ReadScreen(const nlohmann::json& screen, const std::string& where, ScreenSettings& out, ConfigCheck& check) {
    if (!screen.is_object())
        return check.Refuse(where, "expected an object {\"width\", \"height\", \"dpi\", \"safeArea\", \"notch\", \"homeIndicator\"}; found " + Kind(screen));
    for (const auto& [key, value] : screen.items()) {
        const std::string at = where + "." + key;
        if (key == "width" || key == "height") {
            // Beyond 100,000 pixels a screen is a mistake, and an int could not hold every double.
            if (!value.is_number() || value.get<double>() != std::floor(value.get<double>()) || value.get<double>() < 1 ||
                value.get<double>() > 100000)
                check.Refuse(at, "expected a whole number of pixels from 1 to 100000; found " + Kind(value));
            else (key == "width" ? out.width : out.height) = value.get<int>();
        } else if (key == "dpi") {
            // 1e39 is a finite double but too big for a float, so the finite check is made on the
            // float. is_number() comes first because get<double>() throws on a text.
            if (!value.is_number() || !(value.get<double>() > 0) || !std::isfinite(value.get<float>()))
                check.Refuse(at, "expected a number of dots per inch greater than 0; found " + Kind(value));
            else out.dpi = value.get<float>();
        } else if (key == "safeArea") {
            const bool numbers = value.is_array() && value.size() == 4 &&
                                 std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) {
                                     return v.is_number() && std::isfinite(v.get<float>());
                                 });
            // x and y may be negative, width and height may not. numbers is tested first, so
            // elements 2 and 3 are read only when there are four numbers.
            if (!numbers || value[2].get<float>() < 0 || value[3].get<float>() < 0)
                check.Refuse(at, "expected [x, y, width, height] in pixels, width and height 0 or more; found " + Kind(value));
            else out.safeArea = std::array<float, 4>{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
        } else if (key == "notch" || key == "homeIndicator") {
            if (!value.is_number() || !(value.get<double>() >= 0) || !(value.get<double>() <= 100000))
                check.Refuse(at, "expected a number of pixels from 0 to 100000; found " + Kind(value));
            else (key == "notch" ? out.notch : out.homeIndicator) = value.get<float>();
        } else {
            check.Warn(at, "unknown member ignored (known: width, height, dpi, safeArea, notch, homeIndicator)");
        }
    }
}

// --set sandbox.admob.Interstitial.fill=0 writes config["sandbox"]["admob"]["Interstitial"]["fill"],
// so a profile value is set the same way from the config file and from the command line.
void SetSandboxValue(nlohmann::json& config, const std::string& path, nlohmann::json value) {
    nlohmann::json* at = &config;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = path.find('.', begin);
        const std::string name = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        if (name.empty()) throw std::runtime_error("an empty name in the path");
        // config itself is an object, so this fails only after a first dot has been passed. With
        // "sandbox": 5 in the file, sandbox.admob.fill stops here with begin at 8, and substr(0,
        // 7) names "sandbox".
        if (!at->is_object()) throw std::runtime_error(path.substr(0, begin - 1) + " is not an object");
        if (dot == std::string::npos) {
            (*at)[name] = std::move(value);
            return;
        }
        at = &(*at)[name];
        // operator[] adds a missing name as null, which becomes an object so that the path can go
        // deeper. A number or text already there is left alone and refused on the next pass.
        if (at->is_null()) *at = nlohmann::json::object();
        begin = dot + 1;
    }
}

// Tries the value on a throwaway DeviceFacts, so that a bad one is refused together with the place
// it was written. Accepted ones are appended; a fact given twice stays in the list twice, the
// later one last.
void AddDeviceOverride(std::string where, const std::string& name, nlohmann::json value,
                       std::vector<DeviceOverride>& out, ConfigCheck& check) {
    std::string error;
    host::DeviceFacts probe;
    if (!host::DeviceFacts::IsFact(name)) {
        probe.Override(name, value, &error);  // names the known facts
        return check.Warn(where, error + "; ignored");
    }
    if (!probe.Override(name, value, &error)) return check.Refuse(where, error);
    out.push_back({std::move(where), name, std::move(value)});
}

}  // namespace

// Call this once per object: a second call would append the overrides again.
void RunSettings::Resolve() {
    dataDir = dataDirOption.empty() ? DefaultDataDir() : fs::path(dataDirOption);
    host::EnsureWritableDataDir(dataDir);
    contentRoot = FindContentRoot(contentOption);

    ConfigCheck check;
    // (where, PATH=VALUE): the config's "set" first, so the command line has the last word.
    std::vector<std::pair<std::string, std::string>> overrides;
    // An unreadable file, invalid JSON or a top level that is no object ends Resolve() at once, as
    // there are no members to check.
    if (!configFile.empty()) {
        std::ifstream in(configFile, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read the config file " + configFile);
        std::stringstream text;
        text << in.rdbuf();
        if (auto bad = host::ParseJson(text.str(), config))
            throw std::runtime_error(configFile + ": line " + std::to_string(bad->line) + ", column " +
                                     std::to_string(bad->column) + ": not valid JSON: " + bad->message);
        if (!config.is_object()) throw std::runtime_error(configFile + ": expected a JSON object; found " + Kind(config));
        // This loop leaves config unchanged. Entries under "set" wait in overrides until the whole
        // file has been read, so they win over its other members whatever their order.
        for (auto& [key, value] : config.items()) {
            const std::string at = configFile + ": " + key;
            if (key == "device") {
                if (!value.is_object()) check.Refuse(at, "expected an object of device facts; found " + Kind(value));
                else
                    for (auto& [name, fact] : value.items()) AddDeviceOverride(at + "." + name, name, fact, deviceOverrides, check);
            } else if (key == "screen") {
                ReadScreen(value, at, screen, check);
            } else if (key == "set") {
                // Entries become the same PATH=VALUE text as the flags, so one loop can split
                // both. {"Path.Field": 3} gives "Path.Field=3", and a string goes in without its
                // JSON quotes.
                if (!value.is_object()) check.Refuse(at, "expected an object {\"Path.Field\": value}; found " + Kind(value));
                else
                    for (auto& [path, v] : value.items())
                        overrides.emplace_back(at + "." + path, path + "=" + (v.is_string() ? v.get<std::string>() : v.dump()));
            } else if (key == "sandbox") {
                // Checked below, once every override has been gathered.
            } else {
                check.Warn(at, "unknown member ignored (known: device, sandbox, set, screen)");
            }
        }
    }
    for (const std::string& s : sets) overrides.emplace_back("--set " + s.substr(0, s.find('=')), s);
    for (const auto& [where, s] : overrides) {
        // Only the first = splits: "Path.Field=a=b" has the value "a=b" and "Path.Field=" an empty
        // one. An empty path is refused.
        const auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            check.Refuse(where, "expected PATH=VALUE, found \"" + s + "\"");
            continue;
        }
        const std::string path = s.substr(0, eq), value = s.substr(eq + 1);
        if (path.rfind("device.", 0) == 0) {
            AddDeviceOverride(where, path.substr(7), host::ParseOverrideValue(value), deviceOverrides, check);
        } else if (path.rfind("screen.", 0) == 0) {
            // The single value is wrapped in a one-member object, so it passes the same checks as
            // the config's "screen".
            ReadScreen(nlohmann::json{{path.substr(7), host::ParseOverrideValue(value)}}, "--set screen", screen, check);
        } else if (path.rfind("sandbox.", 0) == 0) {
            try {
                SetSandboxValue(config, path, host::ParseOverrideValue(value));
            } catch (const std::runtime_error& e) {
                check.Refuse(where, e.what());
            }
        } else {
            // Any other path goes on as text, neither parsed nor checked here.
            contentOverrides.emplace_back(path, value);
        }
    }
    // Runs after the overrides are merged in, so values from both sources are checked. The profile
    // built here is dropped: only the exception and the unknown names are used, and config keeps
    // the JSON.
    if (config.contains("sandbox")) {
        const std::string at = configFile + ": sandbox";
        std::vector<std::string> unknown;
        try {
            host::clients::SandboxProfile::FromJson(config["sandbox"], &unknown);
        } catch (const std::invalid_argument& e) {
            check.Refuse(configFile, e.what());
        }
        for (const std::string& member : unknown) check.Warn(configFile + ": " + member, "unknown member ignored");
    }
    // Comes last, so that refusals from every section end up in one message.
    check.ThrowIfRefused();
}

}  // namespace app
