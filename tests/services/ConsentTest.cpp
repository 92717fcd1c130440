// The consent flow against the consent platform's sandbox: each branch of the flow, the
// purpose text's decision, what reaches the services, and the platform's own rules.

#include "tests/services/ConsentFixture.h"

#include "analytics/AnalyticsManager.h"

using host::clients::ConsentProfile;
using KestrelvaneMediation::AnalyticsManager;
using KestrelvaneMediation::SDKManager;

namespace {

// The geography must be a name the parser knows, as the result is dereferenced unchecked. The
// answer is "acceptAll", "rejectAll" or the purpose text itself, one digit for each purpose.
ConsentProfile Profile(const char* geography, std::string answer = "acceptAll") {
    ConsentProfile p;
    p.Geography = *host::clients::ParseDebugGeography(geography);
    p.Answer = std::move(answer);
    return p;
}

// ---- the purpose text ----

struct PurposeCase {
    const char* name;
    std::string purposes;
    bool fails;             // the evaluation fails: error event, switches untouched
    bool personalised;      // stored when it does not fail
};

class ConsentPurposes : public ConsentFixture, public ::testing::WithParamInterface<PurposeCase> {};

TEST_P(ConsentPurposes, StoreTheSwitchesAndPassThemOn) {
    const PurposeCase& c = GetParam();
    // A static flag, so it has to be set before the launch and cleared right after the flow.
    // Clearing it ahead of the checks keeps a failed assertion or the early return below from
    // leaking it into other tests.
    SDKManager::AllSDKInitialized = true;  // the start-up has ended: the flow hands the switches on
    Launch(Profile("EEA", c.purposes));
    RunFlow();
    SDKManager::AllSDKInitialized = false;

    EXPECT_TRUE(handler->IsInitialized()) << "set before the evaluation, whatever it finds";
    EXPECT_EQ(host::DefaultPreferences::GetString("IABTCF_PurposeConsents"), c.purposes);
    EXPECT_EQ(host::DefaultPreferences::GetInt("IABTCF_gdprApplies"), 1);
    std::vector<RecordedCall> errors;  // the error event, as AppMetrica gets it
    // The event is found by its name anywhere in the serialised arguments, so the check does not
    // depend on how they are nested.
    for (auto& call : CallsOf("appmetrica", "reportEvent"))
        if (call.Args.dump().find("all_try_catch_erros") != std::string::npos) errors.push_back(call);
    if (c.fails) {
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].Args.dump().find("On OnShowForm : "), std::string::npos) << errors[0];
        // A failed evaluation writes neither switch and tells no service, so an earlier decision
        // would stay as it was.
        EXPECT_FALSE(host::PlayerPrefs::HasKey("KestrelvaneISGDPRAPPLIES"));
        EXPECT_FALSE(host::PlayerPrefs::HasKey("KestrelvaneISPERSONALIZEDADS"));
        EXPECT_TRUE(MaxCalls("setHasUserConsent").empty());
        EXPECT_TRUE(CallsOf("adjust", "trackThirdPartySharing").empty());
        return;
    }
    EXPECT_TRUE(errors.empty()) << c.name;
    EXPECT_TRUE(AnalyticsManager::ISGDPRAPPLIES());
    EXPECT_EQ(AnalyticsManager::ISPERSONALIZEDADS(), c.personalised) << c.name;
    const auto consentCalls = MaxCalls("setHasUserConsent");
    ASSERT_EQ(consentCalls.size(), 1u);
    EXPECT_EQ(consentCalls[0]["consent"], c.personalised);
    const auto doNotSell = MaxCalls("setDoNotSell");
    ASSERT_EQ(doNotSell.size(), 1u);
    // The opposite of the consent flag: a user who refuses personalised ads is also reported as
    // not to be sold.
    EXPECT_EQ(doNotSell[0]["doNotSell"], !c.personalised);
    // Adjust gets its flags as text. The region flag is "1" in each case here because the profile
    // is in the EEA, while the other two follow the decision.
    const char* flag = c.personalised ? "1" : "0";
    const auto sharing = CallsOf("adjust", "trackThirdPartySharing");
    ASSERT_EQ(sharing.size(), 1u);
    EXPECT_EQ(sharing[0].Args, nlohmann::json({{"granular",
                                                {{"google_dma", {{"eea", "1"}, {"ad_personalization", flag},
                                                                 {"ad_user_data", flag}}}}}}));
    EXPECT_TRUE(Logged(std::string("GDPRTAG : GDPR Values That Has Been Sent Are : ISGDPRAPPLIES : True : ") +
                       "ISPERSONALIZEDADS : " + (c.personalised ? "True" : "False")));
}

// The text is read position by position, so its length matters only when the reading gets that
// far. "0" is decided at its first character, while "1111" passes the first tests and then runs
// out, which is the failure. Twelve characters fail although all are granted, and the empty text
// counts as personalised. The tests are named by index because GoogleTest allows only letters,
// digits and underscores in such names, and these descriptions have spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConsentPurposes,
    ::testing::Values(PurposeCase{"all granted", "11111111111", false, true},
                      PurposeCase{"purposes 3 and 4 refused", "11001111111", false, false},
                      PurposeCase{"purpose 1 refused: neither rule, first decision", "01111111111", false, false},
                      PurposeCase{"all refused", "00000000000", false, false},
                      PurposeCase{"empty: personalised whatever else", "", false, true},
                      PurposeCase{"short, stopped at a refusal before its end", "0", false, false},
                      PurposeCase{"twelve characters", "111111111111", true, false},
                      PurposeCase{"too short for the positions tested", "1111", true, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ConsentFixture, FirebaseHearsTheSwitchOnceRemoteValuesAreIn) {
    SDKManager::AllSDKInitialized = true;
    // With this flag set as well, the decision also goes to Firebase. Both flags are static and
    // are cleared before the checks.
    SDKManager::FirebaseInitialized = true;
    Launch(Profile("EEA", "11001111111"));
    RunFlow();
    SDKManager::AllSDKInitialized = false;
    SDKManager::FirebaseInitialized = false;
    const auto consent = CallsOf("firebase", "setConsent");
    ASSERT_EQ(consent.size(), 1u);
    // Refusing purposes 3 and 4 denies all four storage and ad signals together, the analytics one
    // included.
    EXPECT_EQ(consent[0].Args, nlohmann::json({{"analytics_storage", "denied"}, {"ad_storage", "denied"},
                                               {"ad_user_data", "denied"}, {"ad_personalization", "denied"}}));
}

TEST_F(ConsentFixture, TheDecisionIsKeptFromTheLastEvaluationWhenNoRuleMatches) {
    // The second argument is the decision of the evaluation before. This text refuses purpose 1
    // and matches neither rule, so that value comes back unchanged, even '\0', which stands for no
    // decision yet.
    EXPECT_EQ(KestrelvaneMediation::GDPRConsentHandler::DecidePersonalised("01111111111", '1'), '1');
    EXPECT_EQ(KestrelvaneMediation::GDPRConsentHandler::DecidePersonalised("01111111111", '\0'), '\0');
    // Eight characters end before the last position the rules look at, and the bounds-checked
    // access throws.
    EXPECT_THROW(KestrelvaneMediation::GDPRConsentHandler::DecidePersonalised("11111111", '1'), std::out_of_range);
}

// ---- the flow's branches ----

struct BranchCase {
    const char* name;
    const char* geography;
    bool answeredBefore;  // the platform holds an answer from an earlier launch
    bool testingBuild;
    bool formShown;
    const char* lastLine;
};

class ConsentBranches : public ConsentFixture, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(ConsentBranches, EndInitialisedAndTouchTheSwitchesOnlyAfterAForm) {
    const BranchCase& c = GetParam();
    // Writes the keys an earlier launch would have left behind, before the platform is created and
    // reads them.
    if (c.answeredBefore) {
        host::DefaultPreferences::SetString("IABTCF_PurposeConsents", "00000000000");
        host::DefaultPreferences::SetInt("IABTCF_gdprApplies", 1);
    }
    // The answer is a refusal, so a form that was shown leaves something different from the
    // defaults, which are personalised.
    Launch(Profile(c.geography, "rejectAll"), c.testingBuild);
    RunFlow();

    EXPECT_TRUE(handler->IsInitialized()) << c.name;
    EXPECT_EQ(ConsentCalls("showConsentForm").size(), c.formShown ? 1u : 0u) << c.name;
    // Checks that the line was logged at some point in the launch, not that nothing came after it.
    EXPECT_TRUE(Logged(c.lastLine)) << c.name;
    // The start-up had not ended: the flow hands nothing on (the proceed check will).
    EXPECT_TRUE(MaxCalls("setHasUserConsent").empty());
    // The key exists exactly when a form was shown. An answer from an earlier launch is not
    // evaluated again, even when it is there to be read.
    EXPECT_EQ(host::PlayerPrefs::HasKey("KestrelvaneISPERSONALIZEDADS"), c.formShown) << c.name;
    if (!c.formShown) {
        // With no key stored, the getters fall back to their defaults: the GDPR does not apply and
        // ads are personalised.
        EXPECT_FALSE(AnalyticsManager::ISGDPRAPPLIES());
        EXPECT_TRUE(AnalyticsManager::ISPERSONALIZEDADS());
    }

    const auto update = ConsentCalls("requestConsentInfoUpdate");
    // Each branch asks the platform exactly once, also where an answer is already stored.
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0]["tagForUnderAgeOfConsent"], false);
    if (c.testingBuild) {
        EXPECT_EQ(update[0]["debugGeography"], "EEA");
        // The device has to list itself as a test device, in upper case, for the debug geography
        // to count.
        EXPECT_EQ(update[0]["testDeviceHashedIds"], nlohmann::json::array({"A1B2C3D4E5"}));
        EXPECT_TRUE(Logged("GDPRTAG : ID : A1B2C3D4E5"));
    } else {
        EXPECT_EQ(update[0]["debugGeography"], "Disabled");
        EXPECT_TRUE(Logged("GDPRTAG : Update"));
    }
}

// The last row has the platform outside the EEA, yet the form appears: a testing build sends the
// EEA as debug geography together with its own device id, and that overrides the profile. In the
// second row the stored answer changes nothing, because outside the EEA there is no form to begin
// with.
INSTANTIATE_TEST_SUITE_P(
    Flows, ConsentBranches,
    ::testing::Values(
        BranchCase{"outside the EEA", "NotEEA", false, false, false, "GDPRTAG : Consent Form Is Not Available"},
        BranchCase{"outside the EEA, answered before", "NotEEA", true, false, false,
                   "GDPRTAG : Consent Form Is Not Available"},
        BranchCase{"EEA, first launch", "EEA", false, false, true,
                   "GDPRTAG : GdprApplies : 1 : purposeConsents : 00000000000 : ispersonalized ads : "},
        BranchCase{"EEA, answered before", "EEA", true, false, false, "GDPRTAG : Consent Status : Obtained"},
        BranchCase{"testing build outside the EEA is asked as in it", "NotEEA", false, true, true,
                   "GDPRTAG : Consent Status : Obtained"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// An empty text means that this stage succeeds. Each row fills one of the three, so the flow gets
// as far as that stage.
struct FailureCase {
    const char* name;
    const char* updateError;
    const char* loadError;
    const char* showError;
};

class ConsentFailures : public ConsentFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConsentFailures, EndTheFlowUninitialisedWithTheMessageLogged) {
    const FailureCase& c = GetParam();
    ConsentProfile p = Profile("EEA");
    p.UpdateError = c.updateError;
    p.LoadError = c.loadError;
    p.ShowError = c.showError;
    // Two of the three texts are empty, so joining them gives the one message that must appear in
    // the log.
    const std::string message = std::string(c.updateError) + c.loadError + c.showError;
    Launch(p);
    RunFlow();
    EXPECT_FALSE(handler->IsInitialized()) << c.name;
    EXPECT_TRUE(Logged("GDPRTAG : " + message)) << c.name;
    // Even when the form was loaded and failed only on showing, no answer and no switch is stored,
    // so a later launch starts from the same state.
    EXPECT_FALSE(host::DefaultPreferences::HasKey("IABTCF_PurposeConsents"));
    EXPECT_FALSE(host::PlayerPrefs::HasKey("KestrelvaneISPERSONALIZEDADS"));
}

INSTANTIATE_TEST_SUITE_P(Stages, ConsentFailures,
                         ::testing::Values(FailureCase{"update", "no network", "", ""},
                                           FailureCase{"load", "", "form broken", ""},
                                           FailureCase{"show", "", "", "form already used"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, OfflineDeviceRunsNoFlowInThisLaunch) {
    // The fixture bound the device by address, so changing it here, before the launch, is enough.
    device.InternetReachability = host::NetworkReachability::NotReachable;
    Launch(Profile("EEA"));
    RunFlow();
    EXPECT_FALSE(handler->IsInitialized());
    // Not even the information update was requested; the flow stops before it reaches the
    // platform.
    EXPECT_TRUE(trace.Records("consent").empty());
}

TEST_F(ConsentFixture, ProceedCheckPassesTheDefaultsOutsideTheEEA) {
    Launch(Profile("NotEEA"));
    RunFlow();
    ASSERT_TRUE(handler->IsInitialized());
    // During the start-up the flow itself passes nothing on, so the single record checked below
    // comes from this call.
    handler->ConsentCallBack();
    ASSERT_EQ(MaxCalls("setHasUserConsent").size(), 1u);
    EXPECT_EQ(MaxCalls("setHasUserConsent")[0]["consent"], true);
    EXPECT_EQ(MaxCalls("setDoNotSell")[0]["doNotSell"], false);
    EXPECT_TRUE(Logged("GDPRTAG : GDPR Values That Has Been Sent Are : ISGDPRAPPLIES : False : ISPERSONALIZEDADS : True"));
}

TEST_F(ConsentFixture, ResetAsksAgainOnTheNextLaunch) {
    Launch(Profile("EEA"));
    RunFlow();
    ASSERT_EQ(ConsentCalls("showConsentForm").size(), 1u);
    // A new host on the same preferences. Launch() also empties the trace, so the form count below
    // is for this launch alone.
    Launch(Profile("EEA"));
    RunFlow();
    EXPECT_TRUE(ConsentCalls("showConsentForm").empty()) << "an answer is stored";
    handler->ResetConsentInformation();
    // The reset has to reach the platform's own keys in the operating system's preferences, since
    // those are what makes the next launch skip the form.
    EXPECT_FALSE(host::DefaultPreferences::HasKey("IABTCF_PurposeConsents"));
    Launch(Profile("EEA"));
    RunFlow();
    EXPECT_EQ(ConsentCalls("showConsentForm").size(), 1u);
}

// ---- the platform on its own ----

TEST_F(ConsentFixture, UnderAgeUserIsNeverShownAForm) {
    Launch(Profile("EEA"));
    host->Step(1.0 / 60);
    // Atomic because the platform works on its own thread; it also shows that the callback ran,
    // without which the checks below would prove nothing.
    std::atomic<bool> answered{false};
    host::clients::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = true;
    consent->Update(request, [&](std::optional<host::clients::ConsentError> error) {
        EXPECT_FALSE(error);
        answered = true;
    });
    RunFor(1);
    ASSERT_TRUE(answered);
    // The profile is in the EEA, where a form would be due, so the under-age tag must outweigh the
    // geography.
    EXPECT_FALSE(consent->IsConsentFormAvailable());
    EXPECT_EQ(consent->GetConsentStatus(), host::clients::ConsentStatus::NotRequired);
}

TEST_F(ConsentFixture, DebugGeographyAppliesOnlyToListedTestDevices) {
    Launch(Profile("NotEEA"));
    host->Step(1.0 / 60);
    host::clients::ConsentRequestParameters request;
    request.DebugSettings.Geography = host::clients::DebugGeography::EEA;
    // The debug geography says EEA, but this device is not in the list, so the profile's own
    // region decides and no consent is required.
    request.DebugSettings.TestDeviceHashedIds = {"SOME-OTHER-DEVICE"};
    consent->Update(request, [](auto) {});
    RunFor(1);
    EXPECT_EQ(consent->GetConsentStatus(), host::clients::ConsentStatus::NotRequired);
    // The same request with this device's id: now the debug geography is used and the status
    // changes to Required.
    request.DebugSettings.TestDeviceHashedIds = {"A1B2C3D4E5"};
    consent->Update(request, [](auto) {});
    RunFor(1);
    EXPECT_EQ(consent->GetConsentStatus(), host::clients::ConsentStatus::Required);
}

TEST(ConsentProfileRead, RefusesWhatThePlatformCannotAnswer) {
    // An unknown region, a value that only a debug setting may have, an unknown answer word, a
    // purpose text with a character other than 0 and 1, and a negative latency. Each one makes the
    // reading throw and not fall back to a default.
    const char* wrong[] = {R"({"geography": "Mars"})", R"({"geography": "Disabled"})", R"({"answer": "maybe"})",
                           R"({"answer": "1x1"})", R"({"latency": -1})"};
    for (const char* json : wrong)
        EXPECT_THROW(ConsentProfile::FromJson(nlohmann::json::parse(json), "sandbox.consent"), std::invalid_argument)
            << json;
    const auto p = ConsentProfile::FromJson(nlohmann::json::parse(R"({"geography": "EEA", "answer": "rejectAll"})"),
                                            "sandbox.consent");
    EXPECT_EQ(p.Geography, host::clients::DebugGeography::EEA);
    // The word is spelled out as the text the platform stores: eleven purposes, all refused.
    EXPECT_EQ(p.PurposeConsents(), "00000000000");
}

}  // namespace
