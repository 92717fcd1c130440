/*
 * Puts each level of the content's list through static checks and a game played by the bot, then
 * reports the results. The command's callback resolves the settings, opens the pictures if asked,
 * and calls CheckLevels, which plays the levels one after another through CheckLevel on a scratch
 * data folder. The Check functions add plain sentences to one list of problems per level, and a
 * level with any problem fails even if the bot wins it. The log's sink and echo are changed during
 * the work and put back by scope guards, also when something throws.
 */
#include "app/LevelsCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/AutoplayBot.h"
#include "app/HeadlessLevel.h"
#include "app/LevelPictures.h"
#include "game/LevelManager.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "lancer/PlayerMultiplyer.h"
#include "lancer/SpringLancerInput.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"
#include "level/InLevelItems.h"
#include "level/PortalScript.h"

namespace app {

namespace {

// The level list the game area's level manager reads, and the key of the stored level number.
constexpr const char* LEVEL_LIST = "data/Levels.json";
// The bot's seed: a level passes with this one, every time.
constexpr std::uint64_t CHECK_SEED = 1;

// The template paths of the level list, in order; throws when the list cannot be read.
std::vector<std::string> ReadLevelList(const std::filesystem::path& contentRoot) {
    const std::filesystem::path file = contentRoot / LEVEL_LIST;
    std::ifstream in(file);
    if (!in) throw std::runtime_error("the level list " + file.string() + " cannot be read");
    // With exceptions turned off, broken JSON comes back as a discarded value, so bad syntax and a
    // wrong shape end in the same message below.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("AllLevelDatas") || !list["AllLevelDatas"].is_array())
        throw std::runtime_error("the level list " + file.string() + " is not an object with an \"AllLevelDatas\" array");
    std::vector<std::string> paths;
    for (const auto& entry : list["AllLevelDatas"]) {
        // A malformed entry keeps its place as an empty string, so that a position here is still
        // the level's number: a bad second entry of three gives {"a", "", "c"}. CheckLevel reports
        // the empty one.
        const bool named = entry.is_object() && entry.contains("template") && entry["template"].is_string();
        paths.push_back(named ? entry["template"].get<std::string>() : std::string());
    }
    return paths;
}

// The object's path below the level's root, for messages.
std::string Within(const host::Object& object, const host::Object& root) {
    // The slash in the prefix keeps "Level1" from matching "Level10/Enemy". With the root at
    // "Game/Level01", "Game/Level01/Enemies/E1" becomes "Enemies/E1"; the root itself, or an
    // object elsewhere, keeps its full path.
    const std::string path = object.Path(), prefix = root.Path() + "/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

// Tests the layer's bit in the mask: mask 9 (binary 1001) sees layers 0 and 3. The ignore-raycast
// layer is refused even when its bit is set. The unsigned cast makes a mask of -1 shift in zeros,
// and `layer` must lie within 0 to 31 for the shift to be defined.
bool Sees(int mask, int layer) { return layer != host::Physics::IgnoreRaycastLayer && ((static_cast<unsigned>(mask) >> layer) & 1u); }

// Compares the level's list with the enemies really under its root, in both directions. With A and
// B in the level and the list [A, null, A], it reports that entry 1 names no enemy, that A is
// listed twice and that B is missing.
void CheckEnemies(const lancer::LevelData& level, std::vector<std::string>& problems) {
    const host::Object& root = level.gameObject();
    const auto present = root.GetComponentsInChildren<lancer::EnemyBaseController>(true);
    std::set<const lancer::EnemyBaseController*> listed;
    for (std::size_t i = 0; i < level.AllEnemies.size(); ++i) {
        const auto* enemy = level.AllEnemies[i].Get();
        if (!enemy) {
            problems.push_back("entry " + std::to_string(i) + " of AllEnemies names no enemy");
            continue;
        }
        // insert's `second` is false when the enemy was already in the set, which is how a repeat
        // shows.
        if (!listed.insert(enemy).second) problems.push_back("AllEnemies lists " + Within(enemy->gameObject(), root) + " twice");
        if (std::find(present.begin(), present.end(), enemy) == present.end())
            problems.push_back("AllEnemies lists " + enemy->gameObject().Path() + ", which is not part of the level");
    }
    for (const auto* enemy : present) {
        const std::string name = Within(enemy->gameObject(), root);
        if (!listed.count(enemy)) problems.push_back("the enemy " + name + " is not in AllEnemies: its death would not count");
        const auto* handler = enemy->enemyHandler.Get();
        if (!handler) {
            problems.push_back("the enemy " + name + " has no enemyHandler");
        } else if (handler->BodyParts.empty()) {
            problems.push_back("the enemy " + name + " has no body parts to hit");
        }
    }
    // Reported on top of the line that each unlisted enemy already got above; a level with no
    // enemies at all gets this line alone.
    if (level.AllEnemies.empty()) problems.push_back("AllEnemies is empty: the level cannot be won");
}

// `which` begins each message, so the same check serves the main lancer and the extra ones of a
// multiplier. Each missing reference gets its own line rather than stopping at the first.
void CheckLancerReferences(const lancer::SpringLancerInput& lancer, const std::string& which,
                           std::vector<std::string>& problems) {
    const std::pair<const char*, bool> references[] = {
        {"LancerAnimator", lancer.LancerAnimator.Get() != nullptr},
        {"LancerLazer", lancer.LancerLazer.Get() != nullptr},
        {"AimSound", lancer.AimSound.Get() != nullptr},
        {"RaycastStartPoint", lancer.RaycastStartPoint.Get() != nullptr},
        {"LimitRayPoint", lancer.LimitRayPoint.Get() != nullptr},
        {"EnemiesHolderTipPoint", lancer.EnemiesHolderTipPoint.Get() != nullptr},
        {"EnemiesHolderBasePoint", lancer.EnemiesHolderBasePoint.Get() != nullptr},
    };
    for (const auto& [field, set] : references)
        if (!set) problems.push_back(which + "'s " + field + " is not set");
    // A mask of zero has no bit set, so Sees would answer false for every layer.
    if (lancer.RayCastingDetectionLayers == 0) problems.push_back(which + "'s RayCastingDetectionLayers sees no layer");
}

// The level's lancer, and the extra ones each multiplier pick-up releases: as many as it says.
void CheckLancers(const lancer::LevelData& level, std::vector<std::string>& problems) {
    // A missing main lancer is reported but does not end the check: the multipliers below are
    // looked at all the same.
    const auto* lancer = level.MainLancer.Get();
    if (!lancer) {
        problems.push_back("MainLancer names no lancer");
    } else {
        CheckLancerReferences(*lancer, "the lancer", problems);
    }
    const host::Object& root = level.gameObject();
    for (const auto* multiplier : root.GetComponentsInChildren<lancer::PlayerMultiplyer>(true)) {
        const std::string name = Within(multiplier->gameObject(), root);
        // Any type other than the 10x and 5x ones is held to three lancers, so a new type needs
        // its own case here.
        const int wanted = multiplier->PlayerMultiplyerTypeIs == lancer::PlayerMultiplyerType::PlayerMultiplyer10x  ? 10
                           : multiplier->PlayerMultiplyerTypeIs == lancer::PlayerMultiplyerType::PlayerMultiplyer5x ? 5
                                                                                                                    : 3;
        // The size counts empty slots too. A 10x multiplier with ten entries, one of them null,
        // passes this test and gets its one message from the loop below.
        if (static_cast<int>(multiplier->AllLancerBeingSpawned.size()) != wanted)
            problems.push_back("the multiplier " + name + " holds " + std::to_string(multiplier->AllLancerBeingSpawned.size()) +
                               " lancers for its " + std::to_string(wanted) + "x");
        for (std::size_t i = 0; i < multiplier->AllLancerBeingSpawned.size(); ++i) {
            const std::string which = "the multiplier " + name + "'s lancer " + std::to_string(i);
            if (const auto* extra = multiplier->AllLancerBeingSpawned[i].Get())
                CheckLancerReferences(*extra, which, problems);
            else
                problems.push_back(which + " names no lancer");
        }
    }
}

// Portals must come in pairs that lead to each other. If A leads to B while B and C lead to each
// other, only A is reported, because B's link does not return to it.
void CheckPortals(const lancer::LevelData& level, std::vector<std::string>& problems) {
    const host::Object& root = level.gameObject();
    for (const auto* portal : root.GetComponentsInChildren<lancer::PortalScript>(true)) {
        const std::string name = Within(portal->gameObject(), root);
        const auto* other = portal->ConnectedPortal.Get();
        if (!portal->PortalLancerSpwanPos.Get()) problems.push_back("the portal " + name + " has no PortalLancerSpwanPos");
        // The order of these tests matters: `other` must be known to be set before it is followed,
        // and a portal connected to itself would pass the way-back test, so that case is caught
        // first.
        if (!other) {
            problems.push_back("the portal " + name + " is connected to no portal");
        } else if (other == portal) {
            problems.push_back("the portal " + name + " is connected to itself");
        } else if (other->ConnectedPortal.Get() != portal) {
            problems.push_back("the portal " + name + " leads to " + Within(other->gameObject(), root) +
                               ", which does not lead back to it");
        }
    }
}

// What the forward ray has to meet: every body part and every item, by a collider on its own
// object and on a layer the ray sees.
void CheckLayers(const lancer::LevelData& level, std::vector<std::string>& problems) {
    const auto* lancer = level.MainLancer.Get();
    // CheckLancers has already reported the missing lancer, and without it there is no mask to
    // compare with.
    if (!lancer) return;
    const host::Object& root = level.gameObject();
    const int mask = lancer->RayCastingDetectionLayers;
    auto check = [&](const host::Component& thing, const char* kind) {
        const host::Object& object = thing.gameObject();
        const std::string name = Within(object, root);
        // One message per object: the layer is only tested once a collider is found, since without
        // one the layer makes no difference to the ray.
        if (object.GetComponents<host::Collider>().empty())
            problems.push_back(std::string("the ") + kind + " " + name + " has no collider: the forward ray cannot meet it");
        else if (!Sees(mask, object.layer()))
            problems.push_back(std::string("the ") + kind + " " + name + " is on layer " + std::to_string(object.layer()) +
                               ", which the lancer's forward ray does not see");
    };
    for (const auto* part : root.GetComponentsInChildren<lancer::EnemyBodyPart>(true)) check(*part, "body part");
    for (const auto* item : root.GetComponentsInChildren<lancer::InLevelItems>(true)) check(*item, "item");
}

// Builds one level, validates it, then lets the bot play it. A level that does not load returns
// early with at least one problem and is never played; one that loads but has problems is still
// played, so its row can say whether it was won.
LevelCheck CheckLevel(const RunSettings& settings, const LevelsCheckOptions& options, int index, const std::string& path) {
    LevelCheck check;
    check.level = index;
    check.templatePath = path;
    // Lines that the loading of this level's file, or its building, reports.
    std::vector<std::string> errors;
    const std::string file = path + ".json";
    // The sink writes into this function's locals. It keeps error lines that mention this level's
    // file, and those that start with "LevelManager" whatever file they concern.
    host::Log::SetSink([&](host::LogLevel level, std::string_view line) {
        if (level == host::LogLevel::Error && (line.find(file) != std::string_view::npos || line.starts_with("LevelManager")))
            errors.emplace_back(line);
    });
    // Takes the sink away on each way out, the early return and exceptions included. Declared
    // after `errors` and `file`, it is destroyed before them, so the sink never outlives what it
    // refers to.
    struct SinkReset {
        ~SinkReset() { host::Log::SetSink(nullptr); }
    } sinkReset;

    SessionBackends backends;
    if (options.pictures) backends.render = options.pictures->Backend();
    HeadlessLevel run(settings, index, options.dt, std::move(backends));
    const lancer::LevelManager* manager = run.Manager();
    const lancer::LevelData* level = run.Level();
    // Having a level is not enough: the manager must have picked the template of this row, or the
    // results would be booked under the wrong name.
    const bool right = manager && manager->ToSpawnLevelData && manager->ToSpawnLevelData->Path() == path;
    // Put in front of the logged errors because it is the cause; it also makes `errors` non-empty,
    // so an unnamed entry always takes the early return below.
    if (path.empty()) errors.insert(errors.begin(), "its entry in the level list names no template");
    // The errors are read here, once the level is built; lines logged later, while the bot plays,
    // do not count against it.
    if (!level || !right || !errors.empty()) {
        check.problems = errors;
        if (check.problems.empty()) check.problems.push_back("the level was not built");
        if (options.pictures) check.noPicture = "the level cannot be loaded";
        return check;
    }
    check.loaded = true;
    check.enemies = static_cast<int>(level->AllEnemies.size());
    check.items = static_cast<int>(level->gameObject().GetComponentsInChildren<lancer::InLevelItems>(true).size());
    CheckEnemies(*level, check.problems);
    CheckLancers(*level, check.problems);
    CheckPortals(*level, check.problems);
    CheckLayers(*level, check.problems);

    AutoplayBot bot(run.Host(), run.Run().Input(), CHECK_SEED);
    // The picture is taken when the bot lets go of the first touch that aimed: the lift is
    // pushed but not applied, so the host still holds the last aiming frame, the lancer
    // turned and its aim line drawn. Drawing it again changes nothing the game plays.
    int lifts = 0;
    auto picture = [&] {
        // At most one attempt per level: Take leaves either a name or a reason, and both stop
        // later calls. An unchanged launch count means no new lift since the last look.
        if (!options.pictures || !check.picture.empty() || !check.noPicture.empty() || bot.Launches() == lifts) return;
        // Stored before the state is tested, so a refused touch is passed over once and the next
        // lift gets its own chance.
        lifts = bot.Launches();
        const auto* lancer = bot.Lancer();
        if (!lancer || lancer->lancerStateIs != lancer::SpringLancerInput::LancerState::Aim) return;  // a refused touch
        // Take counts levels from 1, and writes its reason for failing straight into the row.
        check.picture = options.pictures->Take(run.Host(), path, index + 1, &check.noPicture);
    };
    check.won = run.PlayWithBot(bot, options.secondsPerLevel, picture);
    // Neither a name nor a reason means that Take was never reached.
    if (options.pictures && check.picture.empty() && check.noPicture.empty()) check.noPicture = "the bot never aimed";
    check.seconds = run.Host().Clocks().time;
    // Read after the game for the final count; a level without a main lancer keeps the zero it
    // started with.
    if (const auto* lancer = level->MainLancer.Get()) check.touches = lancer->NumberOfTotalTouches;
    return check;
}

// Rounds to the given number of decimals: 59.996 with two becomes "60.00". Text longer than 31
// characters is cut to fit the buffer.
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void PrintTable(std::ostream& out, const std::vector<LevelCheck>& checks, const LevelsCheckOptions& options) {
    // Starts at the length of the heading "template", so the column fits its title even when all
    // the paths are shorter.
    std::size_t templateWidth = 8;
    for (const auto& c : checks) templateWidth = std::max(templateWidth, c.templatePath.size());
    // Fills up with spaces but never cuts: "won" padded to 20 gets 17 spaces, while a text that is
    // too long pushes the rest of its row to the right.
    auto pad = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    out << pad("level", 6) << pad("template", templateWidth + 2) << pad("enemies", 9) << pad("items", 7)
        << pad("result", 20) << pad("touches", 9) << "game seconds\n";
    for (const auto& c : checks) {
        // Levels are shown counting from 1. Figures of a level that did not load appear as "-",
        // since their zeros were never measured.
        out << pad(std::to_string(c.level + 1), 6) << pad(c.templatePath, templateWidth + 2)
            << pad(c.loaded ? std::to_string(c.enemies) : "-", 9) << pad(c.loaded ? std::to_string(c.items) : "-", 7)
            << pad(c.Result(options.secondsPerLevel), 20) << pad(c.loaded ? std::to_string(c.touches) : "-", 9)
            << (c.loaded ? Fixed(c.seconds, 2) : "-") << '\n';
        // Six spaces, the width of the level column, line the problems up under the template.
        for (const auto& problem : c.problems) out << "      " << problem << '\n';
    }
    const auto failed = std::count_if(checks.begin(), checks.end(), [](const LevelCheck& c) { return !c.Passed(); });
    out << checks.size() - failed << " of " << checks.size() << " levels passed\n";
}

void PrintJson(std::ostream& out, const std::vector<LevelCheck>& checks, const LevelsCheckOptions& options) {
    nlohmann::json levels = nlohmann::json::array();
    bool passed = true;
    for (const auto& c : checks) {
        passed = passed && c.Passed();
        // Unlike the table, a level that did not load keeps its zeros here, so readers should look
        // at "loaded" before the figures. "picture" is null when no file was written.
        levels.push_back({{"level", c.level + 1}, {"template", c.templatePath}, {"loaded", c.loaded}, {"enemies", c.enemies},
                          {"items", c.items}, {"result", c.Result(options.secondsPerLevel)}, {"passed", c.Passed()},
                          {"won", c.won}, {"touches", c.touches}, {"gameSeconds", c.seconds}, {"problems", c.problems},
                          {"picture", c.picture.empty() ? nlohmann::json() : nlohmann::json(c.picture)}});
    }
    out << nlohmann::json{{"passed", passed}, {"levels", levels}}.dump(2) << '\n';
}

// What one `levels check` command line asked for; each command made has its own.
struct CheckRequest {
    LevelsCheckOptions options;
    std::string picturesFolder;
};

}  // namespace

std::string LevelCheck::Result(double secondsPerLevel) const {
    // Tested first because a level that did not load also has problems and would otherwise read
    // "invalid".
    if (!loaded) return "cannot be loaded";
    if (!problems.empty()) return won ? "invalid (won)" : "invalid";
    return won ? "won" : "not won in " + Fixed(secondsPerLevel, 0) + " s";
}

std::vector<LevelCheck> CheckLevels(const RunSettings& settings, const LevelsCheckOptions& options,
                                    const std::function<void(int, int, const std::string&)>& progress) {
    // Read before anything is created, so an unreadable list throws without leaving a folder
    // behind.
    const std::vector<std::string> paths = ReadLevelList(settings.contentRoot);
    // Each level plays on a scratch store, so the player's progress is never touched.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("lancer-levels-check-" + std::to_string(::getpid()));
    // Set up before the folder is made, so it is removed however the function ends. The error_code
    // form keeps a failed removal from throwing out of the destructor.
    struct ScratchRemoval {
        std::filesystem::path dir;
        ~ScratchRemoval() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } removal{scratch};
    // Works on a copy, so the caller's data folder and trace file settings stay as they were.
    RunSettings run = settings;
    run.traceFile.clear();
    run.dataDir = scratch;
    std::filesystem::create_directories(scratch);

    std::vector<LevelCheck> checks;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (progress) progress(static_cast<int>(i), static_cast<int>(paths.size()), paths[i]);
        checks.push_back(CheckLevel(run, options, static_cast<int>(i), paths[i]));
    }
    return checks;
}

// The options write into `settings` and the shared request when the command line is parsed. The
// callback holds the request by shared pointer but `settings`, `out` and `err` by reference, so
// those three must outlive the parsing. It returns the "levels" command, not "check".
CLI::App* AddLevelsCommand(CLI::App& root, RunSettings& settings, std::ostream& out, std::ostream& err) {
    CLI::App* levels = root.add_subcommand("levels", "Tools for the level files");
    levels->require_subcommand(1);
    auto request = std::make_shared<CheckRequest>();
    LevelsCheckOptions& checkOptions = request->options;
    CLI::App* check = levels->add_subcommand(
        "check", "Validate every level of the level list and prove each winnable: the bot plays it headless");
    check->add_option("--content", settings.contentOption, "Folder of the game's content (scenes/, data/, levels/ ...)");
    check->add_option("--config", settings.configFile, "JSON config: device facts, sandbox profile, content overrides")
        ->check(CLI::ExistingFile);
    check->add_flag("--json", checkOptions.json, "One JSON object with every level's row, for tools");
    check->add_option("--seconds", checkOptions.secondsPerLevel, "Game seconds the bot has to win each level (default 60)")
        ->check(CLI::PositiveNumber);
    // An empty folder name is refused because the callback takes an empty name to mean that no
    // pictures were asked for. In the validator, returning an empty string accepts the value.
    check->add_option("--pictures", request->picturesFolder,
                      "Also write one PNG per level into DIR (made when missing), named after the level (Level01.png): "
                      "its start with the bot's first aim line drawn. Needs a display; without one, or when a picture "
                      "cannot be written, the levels are still checked, the reason is printed and the exit status is 1")
        ->check(CLI::Validator(
            [](std::string& dir) { return dir.empty() ? std::string("expected a folder; found an empty name") : std::string(); },
            ""))
        ->type_name("DIR");
    check->footer("Exit status: 0 when every level passed (and, with --pictures, every level was pictured); 1 otherwise.");
    // Each run ends by throwing CLI::RuntimeError, success included, since the exception carries
    // the exit status out of the parser.
    check->callback([&settings, &out, &err, request] {
        const std::string& picturesFolder = request->picturesFolder;
        try {
            // The levels' own log lines would bury the table; problems are collected per level.
            host::Log::SetEchoEnabled(false);
            struct EchoReset {
                ~EchoReset() { host::Log::SetEchoEnabled(true); }
            } echoReset;
            // Comes before the pictures and the checks, which both work from the resolved
            // settings.
            settings.Resolve();
            // Control codes are used only when standard error is a terminal and `err` really is
            // that stream; a caller's own stream gets plain lines.
            const bool terminal = ::isatty(STDERR_FILENO) && &err == &std::cerr;
            // Declared outside the block below so that it lives through CheckLevels, whose
            // sessions draw through it.
            std::unique_ptr<LevelPictures> pictures;
            if (!picturesFolder.empty()) {
                std::string why;
                pictures = LevelPictures::Open(picturesFolder, settings, &why);
                if (!pictures) err << "levels check: no pictures: " << why << "; checking the levels without them\n";
            }
            LevelsCheckOptions options = request->options;
            options.pictures = pictures.get();
            const auto checks = CheckLevels(settings, options, [&](int index, int count, const std::string& level) {
                // On a terminal each line returns to the start and erases the one before;
                // elsewhere each level gets a line of its own. The flush is needed because the
                // terminal form has no newline.
                err << (terminal ? "\r\033[K" : "") << "levels check: " << index + 1 << "/" << count << " " << level
                    << (terminal ? "" : "\n") << std::flush;
            });
            if (terminal) err << "\r\033[K" << std::flush;
            if (options.json)
                PrintJson(out, checks, options);
            else
                PrintTable(out, checks, options);
            // all_of is true for an empty list, so the size is tested as well: a list without
            // levels fails.
            const bool passed =
                std::all_of(checks.begin(), checks.end(), [](const LevelCheck& c) { return c.Passed(); }) && !checks.empty();
            if (checks.empty()) err << "levels check: the level list holds no levels\n";
            // True from the start when no pictures were wanted. When they were, the window must
            // have opened and no level may lack its picture: 19 pictures for 20 levels still give
            // status 1.
            bool pictured = picturesFolder.empty() || pictures;
            for (const auto& c : checks) {
                if (c.noPicture.empty()) continue;
                err << "levels check: no picture of " << (c.templatePath.empty() ? "level " + std::to_string(c.level + 1) : c.templatePath)
                    << ": " << c.noPicture << '\n';
                pictured = false;
            }
            throw CLI::RuntimeError(passed && pictured ? 0 : 1);
        } catch (const CLI::RuntimeError&) {
            // CLI::RuntimeError is also a std::exception, so without this clause the next one
            // would catch even the status 0, print it as an error and turn it into 1.
            throw;
        } catch (const std::exception& e) {
            err << "levels check: " << e.what() << '\n';
            throw CLI::RuntimeError(1);
        }
    });
    return levels;
}

}  // namespace app
