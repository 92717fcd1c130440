/*
 * Lists, prints, stores and removes preferences from the command line. AddPrefsCommand() declares
 * subcommands that share one options object, and CLI11 runs the callback of the chosen one after
 * parsing. withDomain() wraps each callback: it opens the store, picks the game's or the system's
 * domain and hands it to the body. ParseValue() turns text into a typed value for storing, and
 * JsonValue() prepares a stored one for JSON output. A failing callback goes through Fail(), whose
 * exception RunPrefsCommand() turns into the exit code.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/prefs/PrefsStore.h"

namespace {

// One object serves all the subcommands, which works because prefs requires exactly one of them
// per run.
struct PrefsCommandOptions {
    bool Os = false;
    bool Json = false;
    std::string Key;
    std::string Value;
    std::string Type;
};

// Since this does not return, callers can use a value right after the check that would have
// failed.
[[noreturn]] void Fail(std::ostream& err, const std::string& message) {
    err << "lancer prefs: " << message << "\n";
    throw CLI::RuntimeError(1);
}

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    // from_chars skips no spaces, takes no leading plus and ignores the locale. "12abc" stops
    // before the end and a number outside T's range sets ec, so both give nullopt.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Asks about the form, not the range: "3000000000" and "-5" pass, while "", "-" and "1.5" do not.
bool LooksLikeInteger(const std::string& text) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// Without --type: an int if the text is one, else a finite float, else text. An integer too
// big for 32 bits is an error rather than a silently rounded float.
host::PrefsValue ParseValue(const std::string& text, const std::string& typeName, std::ostream& err) {
    std::optional<host::PrefsType> type;
    if (!typeName.empty()) type = host::ParsePrefsType(typeName);
    if (!type || *type == host::PrefsType::Int) {
        // Without a type, "42" becomes an int and "3000000000" ends here with an error. "1.5" does
        // not look like an integer, so it goes on to the float step.
        if (auto number = ParseWhole<std::int32_t>(text)) return host::PrefsValue{*number};
        if (type || LooksLikeInteger(text)) {
            Fail(err, "\"" + text + "\" is not a 32-bit integer" + (type ? "" : "; use --type float or --type string"));
        }
    }
    if (!type || *type == host::PrefsType::Float) {
        auto number = ParseWhole<float>(text);
        // An infinity is taken only when --type float asks for it; without a type "inf" is kept as
        // text. NaN is refused with that type and stays text without one.
        if (number && !std::isnan(*number) && (type || std::isfinite(*number))) return host::PrefsValue{*number};
        if (type) Fail(err, "\"" + text + "\" is not a float");
    }
    return host::PrefsValue{text};
}

nlohmann::json JsonValue(const host::PrefsValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    float number = std::get<float>(value);
    // JSON has no infinity, so it goes out as a string.
    if (!std::isfinite(number)) return host::FormatPrefsValue(value);
    // Widening the float directly would print 0.1 as 0.10000000149011612; going through the
    // formatted text keeps to the digits of the plain output.
    return std::stod(host::FormatPrefsValue(value));
}

nlohmann::json JsonEntry(const std::string& key, const host::PrefsValue& value) {
    return {{"key", key}, {"type", host::PrefsTypeName(host::TypeOf(value))}, {"value", JsonValue(value)}};
}

}  // namespace

CLI::App* AddPrefsCommand(CLI::App& app, std::function<std::filesystem::path()> dataDir, std::ostream& out,
                          std::ostream& err) {
    // The callbacks run after this function has returned, so each holds a share of the options.
    // out and err are held by reference and must live until parsing is over.
    auto options = std::make_shared<PrefsCommandOptions>();
    CLI::App* prefs = app.add_subcommand("prefs", "Read and write the preference store in the data directory");
    prefs->require_subcommand(1);
    prefs->add_flag("--os", options->Os,
                    "Address the operating system's default application preferences (where the consent "
                    "platform writes IABTCF_* values) instead of the game's own");

    // Opens the store when a subcommand runs; errors (an unwritable directory) end the command.
    auto withDomain = [options, dataDir, &err](auto body) {
        return [options, dataDir, &err, body] {
            std::unique_ptr<host::PrefsStore> store;
            try {
                store = host::PrefsStore::Open(dataDir(), nullptr);
            } catch (const std::exception& error) {
                Fail(err, error.what());
            }
            // This call stays outside the try: Fail() throws a CLI11 error that is itself a
            // std::exception, so a failing body would be caught above and reported a second time.
            body(options->Os ? store->Os() : store->App());
        };
    };
    // A function rather than a string, since --os is known only after parsing.
    auto storeLabel = [options] { return std::string(options->Os ? " in the OS default preferences" : ""); };

    CLI::App* list = prefs->add_subcommand("list", "List every key with its type and value (key<TAB>type<TAB>value)");
    list->add_flag("--json", options->Json, "One JSON object per line: {\"key\", \"type\", \"value\"}");
    list->callback(withDomain([options, &out](host::PrefsDomain& domain) {
        for (const auto& entry : domain.List()) {
            if (options->Json) {
                out << JsonEntry(entry.Key, entry.Value).dump() << "\n";
            } else {
                out << entry.Key << "\t" << host::PrefsTypeName(host::TypeOf(entry.Value)) << "\t"
                    << host::FormatPrefsValue(entry.Value) << "\n";
            }
        }
    }));

    CLI::App* get = prefs->add_subcommand("get", "Print the value stored under KEY; exit code 1 when absent");
    get->add_option("KEY", options->Key, "Preference key")->required();
    get->add_flag("--json", options->Json, "Print {\"key\", \"type\", \"value\"} as JSON");
    get->callback(withDomain([options, &out, &err, storeLabel](host::PrefsDomain& domain) {
        auto value = domain.Get(options->Key);
        if (!value) Fail(err, "no preference \"" + options->Key + "\"" + storeLabel());
        if (options->Json) {
            out << JsonEntry(options->Key, *value).dump() << "\n";
        } else {
            out << host::FormatPrefsValue(*value) << "\n";
        }
    }));

    CLI::App* set = prefs->add_subcommand(
        "set", "Store VALUE under KEY, replacing any value of any type (use -- before a negative VALUE)");
    set->add_option("KEY", options->Key, "Preference key")->required();
    set->add_option("VALUE", options->Value, "Value to store")->required();
    set->add_option("--type", options->Type, "Value type; without it: int if VALUE is one, else float, else string")
        ->check(CLI::IsMember({"int", "float", "string"}));
    set->callback(withDomain([options, &err](host::PrefsDomain& domain) {
        host::PrefsValue value = ParseValue(options->Value, options->Type, err);
        if (!domain.Set(options->Key, value)) Fail(err, "could not store \"" + options->Key + "\"");
    }));

    CLI::App* remove = prefs->add_subcommand("delete", "Remove KEY; exit code 1 when it was absent");
    remove->add_option("KEY", options->Key, "Preference key")->required();
    remove->callback(withDomain([options, &err, storeLabel](host::PrefsDomain& domain) {
        if (!domain.DeleteKey(options->Key)) Fail(err, "no preference \"" + options->Key + "\"" + storeLabel());
    }));

    for (CLI::App* sub : {list, get, set, remove}) sub->fallthrough();  // --os after the subcommand too
    return prefs;
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err) {
    CLI::App app{"lancer"};
    app.require_subcommand(1);
    AddPrefsCommand(app, [dataDir] { return dataDir; }, out, err);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 consumes from the back
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // --help arrives here too, as a CLI11 exception with code 0, while Fail() brings a 1.
        return app.exit(error, out, err);
    }
    return 0;
}
