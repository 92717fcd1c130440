#include "app/RunSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "host/core/ContentLoader.h"

namespace app {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "lancer";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "lancer";
    return fs::current_path() / ".lancer-data";
}

void EnsureWritableDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir))
        throw std::runtime_error("the data directory " + dir.string() + " cannot be created: " + ec.message());
    if (!fs::is_directory(dir)) throw std::runtime_error("the data directory " + dir.string() + " is not a directory");
    const fs::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe);
        if (!out || !(out << "ok") || !out.flush())
            throw std::runtime_error("the data directory " + dir.string() +
                                     " is not writable; choose another with --data-dir DIR");
    }
    fs::remove(probe, ec);
}

fs::path FindContentRoot(const std::string& option) {
    auto valid = [](const fs::path& p) { return fs::is_regular_file(p / "scenes" / "build.json"); };
    if (!option.empty()) {
        if (!valid(option)) throw std::runtime_error("no content at " + option + " (expected scenes/build.json there)");
        return fs::absolute(option);
    }
    if (const char* env = std::getenv("LANCER_CONTENT"); env && *env) {
        if (!valid(env)) throw std::runtime_error(std::string("LANCER_CONTENT=") + env + " holds no scenes/build.json");
        return fs::absolute(env);
    }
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
// --set sandbox.admob.Interstitial.fill=0 writes config["sandbox"]["admob"]["Interstitial"]["fill"],
// so a profile value is set the same way from the config file and from the command line.
void SetSandboxValue(nlohmann::json& config, const std::string& path, nlohmann::json value) {
    nlohmann::json* at = &config;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = path.find('.', begin);
        const std::string name = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        if (name.empty()) throw std::runtime_error("--set " + path + ": an empty name in the path");
        if (!at->is_object()) throw std::runtime_error("--set " + path + ": " + path.substr(0, begin - 1) + " is not an object");
        if (dot == std::string::npos) {
            (*at)[name] = std::move(value);
            return;
        }
        at = &(*at)[name];
        if (at->is_null()) *at = nlohmann::json::object();
        begin = dot + 1;
    }
}
}  // namespace

void RunSettings::Resolve() {
    dataDir = dataDirOption.empty() ? DefaultDataDir() : fs::path(dataDirOption);
    EnsureWritableDirectory(dataDir);
    contentRoot = FindContentRoot(contentOption);

    if (!configFile.empty()) {
        std::ifstream in(configFile);
        if (!in) throw std::runtime_error("cannot read the config file " + configFile);
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            config = nlohmann::json::parse(ss.str());
        } catch (const nlohmann::json::parse_error& e) {
            throw std::runtime_error("the config file " + configFile + " is not valid JSON: " + e.what());
        }
        if (!config.is_object()) throw std::runtime_error("the config file " + configFile + " must hold a JSON object");
        static const char* known[] = {"device", "sandbox", "set", "screen"};
        for (auto& [key, _] : config.items())
            if (std::find(std::begin(known), std::end(known), key) == std::end(known))
                throw std::runtime_error("the config file " + configFile + " has an unknown member \"" + key +
                                         "\" (known: device, sandbox, set, screen)");
        if (config.contains("set")) {
            if (!config["set"].is_object())
                throw std::runtime_error("\"set\" in " + configFile + " must be an object {\"Path.Field\": value}");
            for (auto& [path, value] : config["set"].items())
                sets.insert(sets.begin(), path + "=" + (value.is_string() ? value.get<std::string>() : value.dump()));
        }
    }
    for (const std::string& s : sets) {
        const auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::runtime_error("--set expects PATH=VALUE, found \"" + s + "\"");
        const std::string path = s.substr(0, eq), value = s.substr(eq + 1);
        if (path.rfind("device.", 0) == 0) deviceOverrides.emplace_back(path.substr(7), host::ParseOverrideValue(value));
        else if (path.rfind("sandbox.", 0) == 0) SetSandboxValue(config, path, host::ParseOverrideValue(value));
        else contentOverrides.emplace_back(path, value);
    }
}

}  // namespace app
