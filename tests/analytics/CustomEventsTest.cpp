// AppMetrica custom events: the path of texts as nested JSON objects.

#include "analytics/AppmetricaAnalytics.h"
#include "analytics/AppmetricaEventScript.h"
#include "tests/analytics/AnalyticsFixture.h"

using KestrelvaneMediation::AnalyticsType;
using KestrelvaneMediation::AppmetricaAnalytics;

// `Data` is the path from the outermost key inwards, with the value as its last element. `Json` is
// compared as text, so spacing and the form of each escape count.
struct JsonCase {
    std::vector<std::string> Data;
    const char* Json;
};

class GetJsonFromParamsTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(GetJsonFromParamsTest, Text) {
    EXPECT_EQ(AppmetricaAnalytics::GetJsonFromParams(GetParam().Data), GetParam().Json);
    // An empty path gives an empty string, which is not JSON, so it is left out of the parse
    // check. With exceptions turned off, the parser reports bad text as a discarded value and the
    // test fails instead of throwing.
    if (!GetParam().Data.empty()) {  // and it is JSON
        EXPECT_FALSE(nlohmann::json::parse(AppmetricaAnalytics::GetJsonFromParams(GetParam().Data), nullptr, false)
                         .is_discarded());
    }
}

// A path of n texts nests n - 1 objects: four texts give three objects around the string "2", and
// a single text gives a bare JSON string with no object.
INSTANTIATE_TEST_SUITE_P(
    Paths, GetJsonFromParamsTest,
    ::testing::Values(JsonCase{{"a"}, R"("a")"}, JsonCase{{"a", "b"}, R"({"a":"b"})"},
                      JsonCase{{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
                      JsonCase{{"normal", "Level_4", "Enemy Killed", "2"},
                               R"({"normal":{"Level_4":{"Enemy Killed":"2"}}})"},
                      JsonCase{{"all_try_catch_erros", "Erron_In_PluginConfigsSendEvent_x"},
                               R"({"all_try_catch_erros":"Erron_In_PluginConfigsSendEvent_x"})"},
                      // Quotes, backslashes and control characters are escaped.
                      JsonCase{{"k", "say \"hi\" C:\\x"}, R"({"k":"say \"hi\" C:\\x"})"},
                      JsonCase{{"line\nbreak", "tab\there\x01"}, R"({"line\nbreak":"tab\there\u0001"})"},
                      JsonCase{{}, ""}));

class CustomEventTest : public AnalyticsFixture {};

// Both entry points lead to the same client call, and the enumerator's name becomes the event
// name. The payload is a string inside the arguments, not a nested object, which is why its quotes
// are escaped once more here.
TEST_F(CustomEventTest, NamedAfterTheType) {
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::PluginConfigurations, {"Device", "RAM", "4096"});
    KestrelvaneMediation::AppmetricaEventScript::DesignEvent(AnalyticsType::Extras, {"x", "y"});
    std::vector<RecordedCall> expected = {
        Call("appmetrica", "reportEvent",
             R"({"name":"PluginConfigurations","json":"{\"Device\":{\"RAM\":\"4096\"}}"})"),
        Call("appmetrica", "reportEvent", R"({"name":"Extras","json":"{\"x\":\"y\"}"})"),
    };
    EXPECT_EQ(clients.Calls(), expected);
}

TEST_F(CustomEventTest, EmptyPathReportsAndLogsNothing) {
    // Logging is on so that the empty log shows the report was skipped, not merely silenced.
    Logging(true);
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::GameData, {});
    EXPECT_TRUE(clients.Calls().empty());
    EXPECT_TRUE(Lines().empty());
}
