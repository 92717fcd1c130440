// Remote values: the fetch chain and its outcomes against the Firebase sandbox, the record of
// fourteen pairs, the readings that land in the services manager, and what is kept across
// launches.

#include <fstream>

#include "tests/services/StartupFixture.h"

using KestrelvaneMediation::RemoteValuesScript;
using KestrelvaneMediation::SDKManager;
using host::clients::FetchOutcome;
using host::clients::RemoteConfigProfile;

// Adds server templates and the facade's part of the start-up to the launch fixture. A test first
// calls Launch, which creates the values reader these helpers use, then StartAndSettle to register
// the facade's keys, start the fetch chain and run frames until it has ended.
class RemoteValues : public StartupFixture {
protected:
    // A profile whose server serves this console template.
    RemoteConfigProfile Serving(const std::string& templateText, FetchOutcome outcome = FetchOutcome::Success) {
        const auto file = dir.Path() / "remote-config.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the profile is used. Every call overwrites the same file, so launch with one profile
        // before making the next.
        std::ofstream(file) << templateText;
        RemoteConfigProfile p;
        p.Template = file.string();
        p.Fetch = outcome;
        return p;
    }
    // The facade's four defaults, registered before the manager's ten, and its listener.
    void RegisterFacadeKeys() {
        // The explicit types choose the variant alternative that each pair holds. The monostate
        // stands for a key without a default text, which GetKey later reads as empty.
        values->AddRemotevalues({{"DirectInGame", false}, {"LevelOrderFile", std::monostate{}},
                                 {"RateUsLevel", std::int32_t{5}}, {"ShowLevelCompleteScreen", true}});
        values->OnServerFetchedValues.Connect([this] { listenerOrder.push_back("facade"); });
    }
    void StartAndSettle() {
        RegisterFacadeKeys();
        // Must follow the facade's registration: the manager's ten keys are added from here on,
        // and both the order of the record and the order of the listeners depend on it.
        values->ConfigFireBase();
        RunFor(3);
    }
    std::vector<std::string> listenerOrder;
};

TEST_F(RemoteValues, TheChainsOutcomesDecideWhetherTheServersValuesApply) {
    struct Case {
        const char* name;
        FetchOutcome outcome;
        host::clients::DependencyStatus dependency;
        bool applied;
        const char* line;  // a log line the outcome writes (logging on)
    };
    using host::clients::DependencyStatus;
    // Success with its dependencies available is the one row that applies values. The last row
    // keeps a successful fetch outcome, so the missing dependency alone explains why nothing
    // arrives.
    const Case cases[] = {
        {"success", FetchOutcome::Success, DependencyStatus::Available, true, "FirebaseTag : Remote data loaded and ready in"},
        {"failure", FetchOutcome::Failure, DependencyStatus::Available, false, "FirebaseTag : Fetch failed for unknown reason"},
        {"throttled", FetchOutcome::Throttled, DependencyStatus::Available, false, "FirebaseTag : Fetch throttled until "},
        {"pending", FetchOutcome::Pending, DependencyStatus::Available, false, "FirebaseTag : Latest Fetch call still pending."},
        {"no dependencies", FetchOutcome::Success, DependencyStatus::UnavilableMissing, false,
         "Mediation_Plugin_ErrorConfigFireBase : Could not resolve all Firebase dependencies: UnavilableMissing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server says 30 while the local value is 20, so AD_TIME alone tells whether the
        // fetched values were applied.
        RemoteConfigProfile p = Serving(R"({"parameters": {"AdTime": {"defaultValue": {"value": "30"}}}})", c.outcome);
        p.Dependency = c.dependency;
        // Every case gets a new host with cleared log and trace, so the lines found below come
        // from this case only.
        Launch(p);
        SDKManager::SetInTestingMode(true);
        // The list belongs to the fixture and outlives a launch; without this the success case's
        // entry would be counted in the cases after it.
        listenerOrder.clear();
        StartAndSettle();
        EXPECT_EQ(SDKManager::FirebaseInitialized.load(), c.applied);
        EXPECT_EQ(sdk->AD_TIME, c.applied ? 30.0 : 20.0);
        // The event fires when values are applied and stays silent otherwise, so a listener cannot
        // count on being called in each launch.
        EXPECT_EQ(listenerOrder.size(), c.applied ? 1u : 0u);
        EXPECT_TRUE(LoggedContaining(c.line));
        if (c.outcome == FetchOutcome::Failure || c.outcome == FetchOutcome::Throttled) {
            EXPECT_TRUE(LoggedContaining("FirebaseTag : Fetch Failed : "));
        }
        // With dependencies missing the chain stops early: exactly two remote records exist, and
        // neither the defaults nor a fetch were requested.
        if (c.dependency != DependencyStatus::Available) {
            EXPECT_TRUE(trace.Records("remote").size() == 2u) << "no defaults, no fetch";
        }
    }
}

TEST_F(RemoteValues, TheRecordHoldsFourteenPairsTheFacadesFirst) {
    // An empty template leaves every key on its default, so the record shows what was registered
    // locally.
    Launch(Serving(R"({"parameters": {}})"));
    SDKManager::SetInTestingMode(true);
    StartAndSettle();
    // The facade's four come first, then the manager's ten. The same list checks both the printed
    // pairs and the stored record.
    const std::vector<std::string> keys = {
        "DirectInGame",  "LevelOrderFile",     "RateUsLevel",       "ShowLevelCompleteScreen", "Reviewbool",
        "ShowVerbose",   "StartAdTime",        "AdTime",            "RandomsAdsTimer",         "AdsLoadingStrategy",
        "AdmobInterOnStart", "RewardedInterTimer", "ShowInternetDialogue", "EnableMaxApplicationAds"};
    EXPECT_TRUE(Logged("FirebaseTag : Default Values Are Set : 14"));
    // The pairs printed right after, in registration order.
    const auto all = Lines();
    auto at = std::find(all.begin(), all.end(), "FirebaseTag : Default Values Are Set : 14");
    ASSERT_NE(at, all.end());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Advances one line per key, so the pairs have to follow the count line directly with no
        // other line between them. The assertion prevents reading past the end of the log.
        ASSERT_NE(++at, all.end());
        EXPECT_EQ(at->rfind("FirebaseTag : " + keys[i] + " : ", 0), 0u) << *at;
    }
    EXPECT_TRUE(Logged("FirebaseTag : AdTime : 20"));
    EXPECT_TRUE(Logged("FirebaseTag : StartAdTime : -1"));
    // What Remote Config was handed as defaults.
    for (auto& r : trace.Records("remote"))
        if (r["op"] == "setDefaults") {
            // Remote Config receives the defaults as text, so the number 20 arrives as "20".
            EXPECT_EQ(r["args"]["count"], 14);
            EXPECT_EQ(r["args"]["defaults"]["AdTime"], "20");
        }
    ASSERT_EQ(values->RemoteConfigValues.size(), 14u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(values->RemoteConfigValues[i].first, keys[i]);
    // The facade's listener ran before the manager's, so its keys are read; the manager's
    // keys are re-read into the record as the server's texts or defaults.
    EXPECT_EQ(std::get<std::string>(*values->Find("AdTime")), "20");
}

TEST_F(RemoteValues, FetchedTextsLandInTheManagersSettingsAsTheirTypes) {
    // The texts cover several spellings of a boolean (yes, off, t, 1, TRUE), a fraction, a
    // negative number and 9000000000, which is above the 32-bit limit of 2147483647 and so needs
    // the 64-bit setting.
    Launch(Serving(R"({"parameters": {
        "Reviewbool": {"defaultValue": {"value": "yes"}},
        "ShowVerbose": {"defaultValue": {"value": "off"}},
        "StartAdTime": {"defaultValue": {"value": "12.5"}},
        "AdTime": {"defaultValue": {"value": "45"}},
        "RandomsAdsTimer": {"defaultValue": {"value": "90"}},
        "AdsLoadingStrategy": {"defaultValue": {"value": "9000000000"}},
        "AdmobInterOnStart": {"defaultValue": {"value": "t"}},
        "RewardedInterTimer": {"defaultValue": {"value": "-3"}},
        "ShowInternetDialogue": {"defaultValue": {"value": "1"}},
        "EnableMaxApplicationAds": {"defaultValue": {"value": "TRUE"}},
        "NotOurs": {"defaultValue": {"value": "ignored"}}}})"));
    StartAndSettle();
    EXPECT_TRUE(sdk->REVIEW_BOOL);
    EXPECT_FALSE(SDKManager::SHOW_VERBOSE);
    EXPECT_EQ(sdk->START_AD_TIME, 12.5);
    EXPECT_EQ(sdk->AD_TIME, 45.0);
    EXPECT_EQ(sdk->RANDOM_ADS_TIMER, 90.0);
    EXPECT_EQ(sdk->ADS_LOADING_STRATEGY, 9000000000LL);
    EXPECT_TRUE(sdk->AdmobInterOnStart);
    EXPECT_EQ(sdk->RewardedInterTimer, -3.0);
    EXPECT_TRUE(SDKManager::ShowInternetDialogue());
    EXPECT_TRUE(sdk->EnableMaxApplicationAds);
    // A key that only the server knows is not taken into the record. GetKey differs: asking for an
    // unregistered key adds it.
    EXPECT_EQ(values->Find("NotOurs"), nullptr);
}

TEST_F(RemoteValues, AValueThatIsNotItsKeysTypeKeepsTheLocalValueAndTheRestApply) {
    Launch(Serving(R"({"parameters": {"AdTime": {"defaultValue": {"value": "abc"}},
                                      "StartAdTime": {"defaultValue": {"value": "7"}},
                                      "Reviewbool": {"defaultValue": {"value": "maybe"}}}})"));
    // Fixes the local value beforehand, so the check after the refused "maybe" does not rest on
    // the manager's initial setting.
    sdk->REVIEW_BOOL = false;
    StartAndSettle();
    EXPECT_EQ(sdk->AD_TIME, 20.0);
    EXPECT_FALSE(sdk->REVIEW_BOOL);
    EXPECT_EQ(sdk->START_AD_TIME, 7.0);
    // Each refusal is reported as a caught failure.
    int errors = 0;
    // One error each for "abc" and "maybe". The valid "7" adds none, which shows that a refusal is
    // handled per key and does not end the pass over the others.
    for (auto& c : clients.Calls())
        if (c.Client == "appmetrica" && c.Args.dump().find("GetPluginServerValues") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 2);
}

TEST_F(RemoteValues, TheConnectivityDialogSwitchIsKeptForTheNextLaunchEvenWithoutAFetch) {
    Launch(Serving(R"({"parameters": {"ShowInternetDialogue": {"defaultValue": {"value": "true"}}}})"));
    StartAndSettle();
    // Reading with -1 as the fallback separates a stored 0 from a value that was never written.
    EXPECT_EQ(host::PlayerPrefs::GetInt("InternetDialogueValue", -1), 1);

    // The preferences survive Launch, so this run starts from the stored 1 and must replace it
    // with 0.
    Launch(Serving(R"({"parameters": {"ShowInternetDialogue": {"defaultValue": {"value": "false"}}}})"));
    StartAndSettle();
    EXPECT_EQ(host::PlayerPrefs::GetInt("InternetDialogueValue", -1), 0);

    // A launch that cannot fetch registers the stored value as its default.
    RemoteConfigProfile offline;
    offline.Fetch = FetchOutcome::Failure;
    Launch(offline);
    StartAndSettle();
    // The pair still holds a bool, the type it was registered with, because no fetch succeeded to
    // have it re-read as text. std::get would throw if it held text.
    EXPECT_EQ(std::get<bool>(*values->Find("ShowInternetDialogue")), false);
    EXPECT_EQ(host::PlayerPrefs::GetInt("InternetDialogueValue", -1), 0);
}

TEST_F(RemoteValues, GetKeyRecordsTheTextOrFalseForAnEmptyOne) {
    Launch(Serving(R"({"parameters": {"RateUsLevel": {"defaultValue": {"value": "0"}}}})"));
    StartAndSettle();
    // A server text of "0" is a real value: it is recorded as "0" and not as false, which is kept
    // for an empty text.
    EXPECT_EQ(values->GetKey("RateUsLevel").LongValue(), 0);
    EXPECT_EQ(std::get<std::string>(*values->Find("RateUsLevel")), "0");
    // "LevelOrderFile" has neither a server value nor a default text.
    const auto order = values->GetKey("LevelOrderFile");
    // The caller gets the empty text itself; false is only what the record holds for it.
    EXPECT_EQ(order.StringValue(), "");
    EXPECT_EQ(std::get<bool>(*values->Find("LevelOrderFile")), false);
    // A key nobody registered reads empty and is recorded too.
    EXPECT_FALSE(values->GetKey("Unknown").BooleanValue());
    // Reading an unknown key appends it, so GetKey can lengthen the record.
    EXPECT_EQ(values->RemoteConfigValues.back().first, "Unknown");
}

TEST_F(RemoteValues, AKeyIsRegisteredOncePerLaunch) {
    Launch();
    RegisterFacadeKeys();
    // AdTime is new here and stands before the repeated RateUsLevel, yet it is not added either:
    // the batch is checked as a whole before anything is stored, and the size stays at four.
    EXPECT_THROW(values->AddRemotevalues({{"AdTime", 1.0}, {"RateUsLevel", std::int32_t{2}}}), std::invalid_argument);
    EXPECT_EQ(values->RemoteConfigValues.size(), 4u) << "nothing of a refused batch is added";
    // Neither X is registered yet, so this covers a repeat inside the batch itself.
    EXPECT_THROW(values->AddRemotevalues({{"X", 1.0}, {"X", 2.0}}), std::invalid_argument);
}

TEST_F(RemoteValues, ALaterFetchStillUpdatesTheSettingsAfterTheStartUp) {
    RemoteConfigProfile slow = Serving(R"({"parameters": {"AdTime": {"defaultValue": {"value": "5"}}}})");
    slow.Latency = 3;  // four answers: the values apply at 12 s
    Launch(slow);
    // Goes through the manager's full start-up instead of ConfigFireBase alone, because the test
    // is about values that arrive after the start-up has finished.
    sdk->StartMediationPlugin();
    RunUntil([] { return SDKManager::AllSDKInitialized.load(); });
    // The start-up does not wait for the fetch: it reports completion while AD_TIME is still the
    // local 20.
    EXPECT_EQ(sdk->AD_TIME, 20.0);
    // RunUntil returns the game time at which the value changed, or -1 past its limit, so a fetch
    // that never lands fails here too. Four answers of 3 s make 12, and the tolerance of 0.05 s
    // allows for about three frames of 1/60 s.
    EXPECT_NEAR(RunUntil([this] { return sdk->AD_TIME == 5.0; }), 12, 0.05);
}
