// Game start, level start and end, level actions and the error event, as the analytics
// services receive them.

#include "analytics/AnalyticsManager.h"
#include "analytics/GameAnalyticsEventScript.h"
#include "tests/analytics/AnalyticsFixture.h"

using KestrelvaneMediation::AnalyticsManager;
using KestrelvaneMediation::MissionOverValue;

// The level in progress is kept in statics of AnalyticsManager, not in this fixture. The readiness
// flags are SDKManager statics too, set through Ready().
class LevelEventsTest : public AnalyticsFixture {};

// The end call takes no level number. Start(3) stores 3, Start(7) is ignored because a start is
// already open, and the win therefore reports Level_3 to AppMetrica and GameAnalytics and
// `Complete: 3` to Firebase.
TEST_F(LevelEventsTest, SecondStartIsDroppedAndTheWinUsesTheStartedLevel) {
    Ready(true, true);
    AnalyticsManager::SendLevelStart(3, "normal");
    AnalyticsManager::SendLevelStart(7, "normal");
    AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
    std::vector<RecordedCall> expected = {
        Call("appmetrica", "reportEvent", R"({"name":"GameData","json":"{\"normal\":{\"Level_3\":\"Start\"}}"})"),
        Call("gameanalytics", "progression", R"({"status":"start","progression":"Start_Level_3_normal"})"),
        Call("appmetrica", "reportEvent", R"({"name":"GameData","json":"{\"normal\":{\"Level_3\":\"Complete\"}}"})"),
        Call("gameanalytics", "progression", R"({"status":"complete","progression":"Win_Level_3_normal"})"),
        Call("firebase", "logEvent", R"({"name":"Level_Finished","params":[{"Complete":3}]})"),
    };
    EXPECT_EQ(clients.Calls(), expected);
    // The end closes the start: the flag drops and the level goes back to 0, so the next start is
    // accepted.
    EXPECT_FALSE(AnalyticsManager::LevelStartEventIsSent);
    EXPECT_EQ(AnalyticsManager::currentLevel, 0);
}

TEST_F(LevelEventsTest, LoseSendsFailAndNoFirebaseEvent) {
    // Firebase is marked ready, so its absence below comes from the lost level and not from the
    // flag.
    Ready(true, true);
    // Level 0 is also the value of `currentLevel` at rest. It still counts as a started level,
    // since the end below is sent.
    AnalyticsManager::SendLevelStart(0, "normal");
    // Drops the two calls made by the start, leaving only those of the end to compare.
    clients.Clear();
    AnalyticsManager::SendLevelEnd(MissionOverValue::lose, "normal");
    std::vector<RecordedCall> expected = {
        Call("appmetrica", "reportEvent", R"({"name":"GameData","json":"{\"normal\":{\"Level_0\":\"Fail\"}}"})"),
        Call("gameanalytics", "progression", R"({"status":"fail","progression":"Lose_Level_0_normal"})"),
    };
    EXPECT_EQ(clients.Calls(), expected);
}

TEST_F(LevelEventsTest, EndWithoutStartSendsAndLogsNothing) {
    // With the services ready and logging on, the missing start is the only thing left that can
    // keep the end silent.
    Ready(true, true);
    Logging(true);
    AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
    EXPECT_TRUE(clients.Calls().empty());
    EXPECT_TRUE(Lines().empty());

    // After a finished level, a further end is dropped as well.
    AnalyticsManager::SendLevelStart(2, "normal");
    // This end uses up the start. Its calls and lines are cleared next, so whatever remained would
    // come from the second end.
    AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
    clients.Clear();
    ClearLines();
    AnalyticsManager::SendLevelEnd(MissionOverValue::lose, "normal");
    EXPECT_TRUE(clients.Calls().empty());
    EXPECT_TRUE(Lines().empty());
}

// Which services get a level's events under which readiness flags.
struct ReadinessCase {
    // `GameAnalytics` decides one call at the start and one at the end, `Firebase` only the call
    // made for a win. AppMetrica has no flag here and is expected in each case.
    bool Firebase, GameAnalytics;
    std::vector<std::string> Clients;  // in order, for a start and a win
};

// The parameter comes in through WithParamInterface because LevelEventsTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class LevelReadinessTest : public LevelEventsTest, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(LevelReadinessTest, SkipsOnlyTheServicesNotReady) {
    const auto& c = GetParam();
    Ready(c.Firebase, c.GameAnalytics);
    AnalyticsManager::SendLevelStart(5, "normal");
    AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
    std::vector<std::string> got;
    // Only the client names are kept, as the payloads are checked by the tests above.
    for (const auto& call : clients.Calls()) got.push_back(call.Client);
    EXPECT_EQ(got, c.Clients);
}

// With both flags up, the start makes two calls (AppMetrica, GameAnalytics) and the win three (the
// same two, then Firebase), five in all. With only Firebase up it is one and two.
INSTANTIATE_TEST_SUITE_P(
    Flags, LevelReadinessTest,
    ::testing::Values(ReadinessCase{false, false, {"appmetrica", "appmetrica"}},
                      ReadinessCase{true, false, {"appmetrica", "appmetrica", "firebase"}},
                      ReadinessCase{false, true, {"appmetrica", "gameanalytics", "appmetrica", "gameanalytics"}},
                      ReadinessCase{true, true,
                                    {"appmetrica", "gameanalytics", "appmetrica", "gameanalytics", "firebase"}}));

// No service is marked ready, so each event logs two lines: the AppMetrica payload first, then the
// summary. The summary of the start carries the level number, while that of the end carries the
// outcome instead.
TEST_F(LevelEventsTest, LevelLogLines) {
    Logging(true);
    AnalyticsManager::SendLevelStart(4, "normal");
    AnalyticsManager::SendLevelEnd(MissionOverValue::lose, "normal");
    std::vector<std::string> expected = {
        R"(Analytics Call : AppMetrica Call : {"normal":{"Level_4":"Start"}})",
        "Analytics Call : Level_Started : 4 : Mode : normal",
        R"(Analytics Call : AppMetrica Call : {"normal":{"Level_4":"Fail"}})",
        "Analytics Call : Level_Finished : lose : Mode : normal",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(LevelEventsTest, NothingIsLoggedWhileLoggingIsOff) {
    Logging(false);
    AnalyticsManager::SendLevelStart(4, "normal");
    AnalyticsManager::SendActions("normal", "4", {"Enemy Killed", "2"});
    EXPECT_TRUE(Lines().empty());
    // One AppMetrica call for the start and one for the action; the other services are not ready.
    EXPECT_EQ(clients.Calls().size(), 2u);  // the events still go out
}

// An action needs no started level. The level text "4" becomes the key "Level_4", each element of
// the path is logged on a line of its own, and the payload line follows last.
TEST_F(LevelEventsTest, LevelActionPathAndLog) {
    Logging(true);
    AnalyticsManager::SendActions("normal", "4", {"Enemy Killed", "2"});
    EXPECT_EQ(clients.Calls(),
              std::vector<RecordedCall>{Call(
                  "appmetrica", "reportEvent",
                  R"({"name":"GameData","json":"{\"normal\":{\"Level_4\":{\"Enemy Killed\":\"2\"}}}"})")});
    std::vector<std::string> expected = {
        "Analytics Call : normal", "Analytics Call : Level_4", "Analytics Call : Enemy Killed",
        "Analytics Call : 2", R"(Analytics Call : AppMetrica Call : {"normal":{"Level_4":{"Enemy Killed":"2"}}})"};
    EXPECT_EQ(Lines(), expected);
}

// This overload takes the whole path as given, without a mode or a "Level_" key in front.
TEST_F(LevelEventsTest, FreeActionPath) {
    AnalyticsManager::SendActions({"Total Lancer Touch", "12"});
    EXPECT_EQ(clients.Calls(), std::vector<RecordedCall>{Call("appmetrica", "reportEvent",
                                                              R"({"name":"GameData","json":"{\"Total Lancer Touch\":\"12\"}"})")});
}

// GameAnalytics gets the prefix and the text joined with nothing between them, while AppMetrica
// gets them as key and value under Extras.
TEST_F(LevelEventsTest, ErrorEventReachesGameAnalyticsAndAppMetrica) {
    Ready(false, true);
    Logging(true);
    AnalyticsManager::SendErrorsEvent("X");
    std::vector<RecordedCall> expected = {
        Call("gameanalytics", "error", R"({"severity":"critical","message":"all_try_catch_errosX"})"),
        Call("appmetrica", "reportEvent", R"({"name":"Extras","json":"{\"all_try_catch_erros\":\"X\"}"})"),
    };
    EXPECT_EQ(clients.Calls(), expected);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // logged. Only the last line is compared.
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), "Error In : All Try Catch Errors : Mediation_Plugin_ErrorX");
}

TEST_F(LevelEventsTest, ErrorTextWithQuotesStaysValidJson) {
    AnalyticsManager::SendErrorsEvent(R"(ConfigFireBase : bad "key" at C:\data)");
    auto calls = clients.Calls();
    // An assertion rather than an expectation, because the next line reads calls[0].
    ASSERT_EQ(calls.size(), 1u);  // GameAnalytics not started
    // The payload is JSON text held in a JSON string: get() undoes the outer escaping and parse()
    // the inner one. The comparison after it shows that quotes and backslashes come through both
    // unchanged.
    auto payload = nlohmann::json::parse(calls[0].Args["json"].get<std::string>());
    EXPECT_EQ(payload["all_try_catch_erros"], R"(ConfigFireBase : bad "key" at C:\data)");
}

// The first call comes before GameAnalytics is ready and is dropped, not queued: once the flag is
// up, only the second call's event is recorded.
TEST_F(LevelEventsTest, GameStartIsADesignEventOnceGameAnalyticsRuns) {
    AnalyticsManager::GameStartEvent();
    EXPECT_TRUE(clients.Calls().empty());
    Ready(false, true);
    AnalyticsManager::GameStartEvent();
    EXPECT_EQ(clients.Calls(), std::vector<RecordedCall>{Call("gameanalytics", "design", R"({"event":"Game_Started"})")});
}

// After the reset an end finds no open start and sends nothing, and a new start is accepted. Had
// the start of level 9 stayed open, the start of level 1 would be dropped and `currentLevel` would
// not become 1.
TEST_F(LevelEventsTest, ResetLevelEventValuesForgetsTheStart) {
    AnalyticsManager::SendLevelStart(9, "normal");
    AnalyticsManager::ResetLevelEventValues();
    clients.Clear();
    AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
    EXPECT_TRUE(clients.Calls().empty());
    AnalyticsManager::SendLevelStart(1, "normal");
    EXPECT_EQ(AnalyticsManager::currentLevel, 1);
}

// ---- GameAnalytics settings log ----

struct SettingsCase {
    // Used as the suffix of the test's name, so it must be unique within the suite and hold only
    // characters googletest accepts there.
    const char* Name;
    host::clients::GameAnalyticsSettings Settings;
    std::vector<std::string> Lines;
};

class GaSettingsLogTest : public AnalyticsFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(GaSettingsLogTest, Lines) {
    Ready(false, true);
    Logging(true);
    // The fake hands out this member from Settings(), so it has to be filled before the values are
    // printed.
    clients.GaSettings = GetParam().Settings;
    AnalyticsManager::PrintGAConfigValues();
    EXPECT_EQ(Lines(), GetParam().Lines);
}

// Five lines are expected in each case, with a fallback text for what is not set. In the last case
// "iOS" comes first and the platform counts as not set although "Android" follows, and a list
// holding one empty string reads the same as an empty list.
INSTANTIATE_TEST_SUITE_P(
    Settings, GaSettingsLogTest,
    ::testing::Values(
        SettingsCase{"Nothing",
                     {},
                     {"SDK Initialization : GA Platform: Is either not set or have incorrect platform",
                      "SDK Initialization : GA Organization: Is Not Set", "SDK Initialization : GA Studio: Is Not Set",
                      "SDK Initialization : GA GameName: Is Not Set", "SDK Initialization : GA Version: -"}},
        SettingsCase{"Android",
                     {{"Android"}, {"Kestrelvane"}, {"Spear Works"}, {"Lancer"}, {"1.4"}, {}, {}},
                     {"SDK Initialization : GA Platform: Android", "SDK Initialization : GA Organization: Kestrelvane",
                      "SDK Initialization : GA Studio: Spear Works", "SDK Initialization : GA GameName: Lancer",
                      "SDK Initialization : GA Version: 1.4"}},
        SettingsCase{"IosFirstAndEmptyEntries",
                     {{"iOS", "Android"}, {""}, {}, {"Lancer"}, {""}, {}, {}},
                     {"SDK Initialization : GA Platform: Is either not set or have incorrect platform",
                      "SDK Initialization : GA Organization: Is Not Set", "SDK Initialization : GA Studio: Is Not Set",
                      "SDK Initialization : GA GameName: Lancer", "SDK Initialization : GA Version: -"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The two conditions are checked one at a time: logging without GameAnalytics, then GameAnalytics
// without logging. Either one missing is enough to print nothing.
TEST_F(AnalyticsFixture, GaSettingsLogNeedsGameAnalyticsAndLogging) {
    Logging(true);
    AnalyticsManager::PrintGAConfigValues();  // GameAnalytics not started
    EXPECT_TRUE(Lines().empty());
    Ready(false, true);
    Logging(false);
    AnalyticsManager::PrintGAConfigValues();
    EXPECT_TRUE(Lines().empty());
}

// The amount is passed on as the integer it was given, 199, with no conversion. The "business"
// record is the one the fake makes in NewBusinessEventGooglePlay.
TEST_F(AnalyticsFixture, GameAnalyticsBusinessEvent) {
    Ready(false, true);
    KestrelvaneMediation::GameAnalyticsEventScript::IAPDesignEventsForGA("USD", 199, "gems", "gems_100", "shop",
                                                                         "receipt-1", "sig-1");
    EXPECT_EQ(clients.Calls(),
              std::vector<RecordedCall>{Call("gameanalytics", "business",
                                             R"({"currency":"USD","amount":199,"itemType":"gems","itemId":"gems_100",
                                                 "cartType":"shop","receipt":"receipt-1","signature":"sig-1"})")});
}
