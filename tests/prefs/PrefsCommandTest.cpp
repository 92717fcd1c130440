/*
 * Runs the prefs command in-process through RunPrefsCommand, with both output streams captured,
 * and checks the exit status, the printed text and what ends up stored. The command and the checks
 * meet only in a temporary directory: a run writes there, and a PrefsStore opened on the same
 * directory seeds it or reads the result back. Two parameterized suites cover how a value's type
 * is inferred and which command lines are refused. The plain tests cover listing, the OS store
 * flag, help and an unusable directory.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

namespace {

class PrefsCommandTest : public ::testing::Test {
protected:
    // Both streams are emptied first, so a check sees only the output of the latest run. The
    // command expects args[0] to be its own name, hence the insert; args is taken by value, so the
    // caller's vector stays as it was.
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.begin(), "prefs");
        return RunPrefsCommand(args, dir.Path(), out, err);
    }
    // Each call opens another store and hands over ownership. In `Store()->App().Get("K")` the
    // temporary store is destroyed at the end of the full expression, so no reference into it may
    // be kept.
    std::unique_ptr<host::PrefsStore> Store() { return host::PrefsStore::Open(dir.Path(), nullptr); }

    TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

struct InferCase {
    std::vector<std::string> Args;  // after "set K"
    // States the expected type as well as the number: {3} is an int, {3.0f} a float.
    host::PrefsValue Stored;
};

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// ::testing::Test, and a second copy of that base would be ambiguous.
class PrefsCommandSet : public PrefsCommandTest, public ::testing::WithParamInterface<InferCase> {};

TEST_P(PrefsCommandSet, StoresTheTypedValue) {
    std::vector<std::string> args{"set", "K"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    ASSERT_EQ(Run(args), 0) << err.str();
    auto value = Store()->App().Get("K");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, GetParam().Stored);
}

// Without --type the text decides: "3" becomes an int, a point or an exponent makes a float ("1e3"
// gives 1000.0f), and the other texts here stay strings, including " 3" with its leading space.
// "inf" is a string until --type float turns it into infinity. "-12" follows "--" so that it is
// read as a value and not as an option.
INSTANTIATE_TEST_SUITE_P(
    Inference, PrefsCommandSet,
    ::testing::Values(InferCase{{"3"}, host::PrefsValue{3}},
                      InferCase{{"--", "-12"}, host::PrefsValue{-12}},
                      InferCase{{"3.0"}, host::PrefsValue{3.0f}},
                      InferCase{{"0.25"}, host::PrefsValue{0.25f}},
                      InferCase{{"1e3"}, host::PrefsValue{1000.0f}},
                      InferCase{{"inf"}, host::PrefsValue{std::string("inf")}},
                      InferCase{{"nan"}, host::PrefsValue{std::string("nan")}},
                      InferCase{{"11111111111x"}, host::PrefsValue{std::string("11111111111x")}},
                      InferCase{{" 3"}, host::PrefsValue{std::string(" 3")}},
                      InferCase{{""}, host::PrefsValue{std::string("")}},
                      InferCase{{"3", "--type", "float"}, host::PrefsValue{3.0f}},
                      InferCase{{"3", "--type", "string"}, host::PrefsValue{std::string("3")}},
                      InferCase{{"--type", "float", "inf"}, host::PrefsValue{std::numeric_limits<float>::infinity()}}));

struct RefusedCase {
    std::vector<std::string> Args;
    // A fragment that may stand anywhere in the error output.
    const char* Message;
};

class PrefsCommandRefused : public PrefsCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PrefsCommandRefused, FailsWithAReasonAndStoresNothing) {
    EXPECT_NE(Run(GetParam().Args), 0);
    EXPECT_NE(err.str().find(GetParam().Message), std::string::npos) << err.str();
    EXPECT_TRUE(Store()->App().List().empty());
}

// An integer too large for 32 bits is an error, not a fallback to float or string: 99999999999 is
// above 2147483647. An explicit type is strict too, so 1.5 is not cut to 1, and nan is refused as
// a float although inf is accepted.
INSTANTIATE_TEST_SUITE_P(
    Errors, PrefsCommandRefused,
    ::testing::Values(RefusedCase{{"set", "K", "99999999999"}, "not a 32-bit integer"},
                      RefusedCase{{"set", "K", "1.5", "--type", "int"}, "not a 32-bit integer"},
                      RefusedCase{{"set", "K", "abc", "--type", "float"}, "not a float"},
                      RefusedCase{{"set", "K", "nan", "--type", "float"}, "not a float"},
                      RefusedCase{{"set", "K", "1", "--type", "double"}, "double"},
                      RefusedCase{{"set", "K"}, "VALUE"},
                      RefusedCase{{"get", "Missing"}, "no preference \"Missing\""},
                      RefusedCase{{"delete", "Missing"}, "no preference \"Missing\""},
                      RefusedCase{{"frobnicate"}, "subcommand"},
                      RefusedCase{{}, "subcommand"}));

TEST_F(PrefsCommandTest, ListShowsKeyTypeAndValueInKeyOrder) {
    {
        // The keys go in as b, a, c, so sorted output cannot be mistaken for insertion order. The
        // block closes the store before the command runs.
        auto store = Store();
        store->App().SetString("b", "two words");
        store->App().SetInt("a", 1);
        store->App().SetFloat("c", 0.1f);
        store->Os().SetInt("IABTCF_gdprApplies", 1);
    }
    ASSERT_EQ(Run({"list"}), 0) << err.str();
    // Tabs separate the fields, so the space in "two words" stays inside its value.
    EXPECT_EQ(out.str(), "a\tint\t1\nb\tstring\ttwo words\nc\tfloat\t0.1\n");

    ASSERT_EQ(Run({"list", "--json"}), 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> records;
    // The JSON form is one object per line, not one array, so each line is parsed by itself.
    for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(records.size(), 3u);
    // Passes only if the float is written in its short form: 0.1f widened to double is about
    // 0.100000001490116, which does not equal 0.1.
    EXPECT_EQ(records[2], (nlohmann::json{{"key", "c"}, {"type", "float"}, {"value", 0.1}}));

    ASSERT_EQ(Run({"list", "--os"}), 0) << err.str();
    EXPECT_EQ(out.str(), "IABTCF_gdprApplies\tint\t1\n");
}

TEST_F(PrefsCommandTest, GetSetDeleteRoundTrip) {
    ASSERT_EQ(Run({"set", "Level_", "5"}), 0) << err.str();
    ASSERT_EQ(Run({"get", "Level_"}), 0) << err.str();
    EXPECT_EQ(out.str(), "5\n");
    ASSERT_EQ(Run({"get", "Level_", "--json"}), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"key", "Level_"}, {"type", "int"}, {"value", 5}}));
    ASSERT_EQ(Run({"delete", "Level_"}), 0) << err.str();
    EXPECT_FALSE(Store()->App().HasKey("Level_"));
}

TEST_F(PrefsCommandTest, OsFlagAddressesTheOsStoreEitherSideOfTheSubcommand) {
    // The type has to be given here, since eleven ones look like an integer and exceed the 32-bit
    // range.
    ASSERT_EQ(Run({"--os", "set", "IABTCF_PurposeConsents", "11111111111", "--type", "string"}), 0) << err.str();
    ASSERT_EQ(Run({"set", "IABTCF_gdprApplies", "1", "--os"}), 0) << err.str();
    auto store = Store();
    EXPECT_EQ(store->Os().GetString("IABTCF_PurposeConsents"), "11111111111");
    EXPECT_EQ(store->Os().GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_TRUE(store->App().List().empty());
    store.reset();
    EXPECT_NE(Run({"get", "IABTCF_gdprApplies"}), 0) << "not in the game's own store";
    ASSERT_EQ(Run({"get", "--os", "IABTCF_gdprApplies"}), 0) << err.str();
    EXPECT_EQ(out.str(), "1\n");
}

TEST_F(PrefsCommandTest, HelpDescribesTheSubcommands) {
    EXPECT_EQ(Run({"--help"}), 0);
    for (const char* word : {"list", "get", "set", "delete", "--os"}) {
        EXPECT_NE(out.str().find(word), std::string::npos) << word << " missing from:\n" << out.str();
    }
    EXPECT_EQ(Run({"set", "--help"}), 0);
    EXPECT_NE(out.str().find("--type"), std::string::npos) << out.str();
}

TEST_F(PrefsCommandTest, UnusableDataDirectoryIsReported) {
    std::ofstream(dir.Path() / "file") << "x";
    std::ostringstream o, e;
    // Calls the command directly because Run passes the fixture's directory, while this case needs
    // a regular file in its place.
    EXPECT_EQ(RunPrefsCommand({"prefs", "list"}, dir.Path() / "file", o, e), 1);
    EXPECT_NE(e.str().find("lancer prefs: the data directory " + (dir.Path() / "file").string() + " is a file, not a directory"), std::string::npos)
        << e.str();
}

}  // namespace
