// The analytics and attribution sandbox clients: every call traced and stored, in order,
// secrets masked, settings from the sandbox profile.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "host/clients/MaskSecret.h"
#include "host/clients/SandboxAnalyticsClients.h"
#include "host/clients/Services.h"
#include "host/clients/ThreadName.h"
#include "host/core/Log.h"
#include "host/core/Trace.h"
#include "tests/prefs/TempDir.h"

using namespace host::clients;
using nlohmann::json;

// Holds the clients, the trace and the directory their database lives in. Tests make their calls
// through Services, as a caller would, then compare what reached the trace and the store.
class SandboxClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Log::SetEchoEnabled(false);
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
    }
    void TearDown() override {
        // Destroying the clients still writes the calls they have queued, so it happens while the
        // trace is current and the directory exists.
        clients.reset();
        host::Trace::SetCurrent(nullptr);
    }
    // Called by the tests rather than by SetUp, because the profile has to be complete when the
    // clients are built. Services can be used only while they exist; UnbindsWhenGone shows the
    // throw afterwards.
    void Make(SandboxProfile profile = {}) { clients = std::make_unique<SandboxAnalyticsClients>(dir.Path(), profile); }

    // Reads the database as raw bytes together with its write-ahead log, since SQLite may hold
    // recent rows in the "-wal" file until a checkpoint. A file that is not there adds nothing to
    // the result.
    std::string FileBytes() {
        std::string all;
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(dir.Path() / (std::string("events.db") + suffix), std::ios::binary);
            all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return all;
    }

    TempDir dir;
    host::Trace trace;
    std::unique_ptr<SandboxAnalyticsClients> clients;
};

// One call and the record it must leave. Call is a function because Services has nothing bound
// until the test has run Make. Name is empty where the call has no name of its own, and Args is
// JSON text that is compared after parsing, so spacing and key order do not matter.
struct OpCase {
    const char* Label;
    std::function<void()> Call;
    const char* Client;
    const char* Op;
    const char* Name;
    const char* Args;
};

// WithParamInterface adds the parameter without deriving from Test, so the fixture above can be
// reused with its SetUp and TearDown.
class SandboxOpTest : public SandboxClientsTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(SandboxOpTest, TracedAndStored) {
    Make();
    GetParam().Call();
    // Calls are finished on worker threads, so neither the trace nor the store may be read before
    // this.
    clients->Flush();
    auto records = trace.Records("analytics");
    // Exactly one: a call that left two records, or none, fails here before its members are
    // compared.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["client"], GetParam().Client);
    EXPECT_EQ(records[0]["op"], GetParam().Op);
    EXPECT_EQ(records[0]["args"], json::parse(GetParam().Args));
    auto rows = clients->Store().Query({});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Client, GetParam().Client);
    EXPECT_EQ(rows[0].Op, GetParam().Op);
    EXPECT_EQ(rows[0].Name, GetParam().Name);
    EXPECT_EQ(json::parse(rows[0].Args), json::parse(GetParam().Args));
    // The row names the thread that made the call, not the worker that wrote it.
    EXPECT_EQ(rows[0].Thread, ThreadName());
    EXPECT_GT(rows[0].Time, 1.6e9);
}

// Adding a client call means adding a row here. Firebase parameters are expected as a list of
// one-member objects, which keeps their order where a json object would sort them. Enumerations
// appear as lower-case words, and empty optional members are left out: the Adjust event with just
// a token gives {"token":"tok1"}. AppMetrica's event body stays a text and is not parsed into the
// arguments. The last lambda names each test by its label, so labels must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ops, SandboxOpTest,
    ::testing::Values(
        OpCase{"FirebaseLogEvent",
               [] { Services::Firebase().LogEvent("ad_impression", {{"value", 0.5}, {"ad_source", std::string("x")}, {"n", std::int64_t{3}}}); },
               "firebase", "logEvent", "ad_impression",
               R"({"name":"ad_impression","params":[{"value":0.5},{"ad_source":"x"},{"n":3}]})"},
        OpCase{"FirebaseConsent",
               [] {
                   using T = FirebaseConsentType;
                   auto g = FirebaseConsentStatus::Granted;
                   Services::Firebase().SetConsent({{T::AnalyticsStorage, g}, {T::AdStorage, g}, {T::AdUserData, g},
                                                    {T::AdPersonalization, FirebaseConsentStatus::Denied}});
               },
               "firebase", "setConsent", "",
               R"({"analytics_storage":"granted","ad_storage":"granted","ad_user_data":"granted","ad_personalization":"denied"})"},
        OpCase{"FirebaseCollection", [] { Services::Firebase().SetAnalyticsCollectionEnabled(false); }, "firebase",
               "setAnalyticsCollectionEnabled", "", R"({"enabled":false})"},
        OpCase{"GaDesign", [] { Services::GameAnalytics().NewDesignEvent("Game_Started"); }, "gameanalytics", "design",
               "Game_Started", R"({"event":"Game_Started"})"},
        OpCase{"GaProgression",
               [] { Services::GameAnalytics().NewProgressionEvent(GAProgressionStatus::Fail, "Lose_Level_0_normal"); },
               "gameanalytics", "progression", "Lose_Level_0_normal",
               R"({"status":"fail","progression":"Lose_Level_0_normal"})"},
        OpCase{"GaAd",
               [] { Services::GameAnalytics().NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "max", "Level Win"); },
               "gameanalytics", "ad", "Level Win",
               R"({"action":"show","type":"interstitial","network":"max","placement":"Level Win"})"},
        OpCase{"GaError", [] { Services::GameAnalytics().NewErrorEvent(GAErrorSeverity::Critical, "m"); },
               "gameanalytics", "error", "critical", R"({"severity":"critical","message":"m"})"},
        OpCase{"GaBusiness",
               [] { Services::GameAnalytics().NewBusinessEventGooglePlay({"USD", 99, "t", "id", "cart", "r", "s"}); },
               "gameanalytics", "business", "id",
               R"({"currency":"USD","amount":99,"itemType":"t","itemId":"id","cartType":"cart","receipt":"r","signature":"s"})"},
        OpCase{"GaSubscribe", [] { Services::GameAnalytics().SubscribeMaxImpressions(); }, "gameanalytics",
               "subscribeMaxImpressions", "", "{}"},
        OpCase{"AppMetricaEvent", [] { Services::AppMetrica().ReportEvent("GameData", R"({"a":"b"})"); }, "appmetrica",
               "reportEvent", "GameData", R"({"name":"GameData","json":"{\"a\":\"b\"}"})"},
        OpCase{"AppMetricaRevenue",
               [] {
                   // Just the members set here appear in the expected arguments, and the ad
                   // network becomes the row's name.
                   AppMetricaAdRevenue r;
                   r.AdRevenue = 0.25;
                   r.Currency = "USD";
                   r.AdType = AppMetricaAdType::Mrec;
                   r.AdNetwork = "AppLovin";
                   r.AdUnitId = "u1";
                   Services::AppMetrica().ReportAdRevenue(r);
               },
               "appmetrica", "reportAdRevenue", "AppLovin",
               R"({"revenue":0.25,"currency":"USD","adType":"mrec","adNetwork":"AppLovin","adUnitId":"u1"})"},
        OpCase{"AppMetricaFlush", [] { Services::AppMetrica().SendEventsBuffer(); }, "appmetrica", "sendEventsBuffer",
               "", "{}"},
        OpCase{"AdjustEvent", [] { Services::Adjust().TrackEvent({"tok1", {}, "", {}, {}, {}}); }, "adjust",
               "trackEvent", "tok1", R"({"token":"tok1"})"},
        OpCase{"AdjustAdRevenue",
               [] { Services::Adjust().TrackAdRevenue({"admob_sdk", 0.5, "USD", {}, {}, {}}); }, "adjust",
               "trackAdRevenue", "admob_sdk", R"({"source":"admob_sdk","revenue":0.5,"currency":"USD"})"},
        OpCase{"AdjustSharing",
               [] {
                   // The two entries share the name google_dma, so their keys are gathered in one
                   // object under it. The nullopt leaves no member behind.
                   Services::Adjust().TrackThirdPartySharing(
                       {std::nullopt, {{"google_dma", "eea", "1"}, {"google_dma", "ad_personalization", "0"}}});
               },
               "adjust", "trackThirdPartySharing", "",
               R"({"granular":{"google_dma":{"eea":"1","ad_personalization":"0"}}})"},
        OpCase{"AdjustLogLevel", [] { Services::Adjust().SetLogLevel(AdjustLogLevel::Suppress); }, "adjust",
               "setLogLevel", "", R"({"level":"suppress","value":7})"}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(SandboxClientsTest, SecretsAreNeverInTheClear) {
    // The secrets arrive by two routes: the GameAnalytics keys from the profile, as Initialize
    // takes no arguments, and the Adjust token from the caller.
    SandboxProfile profile;
    profile.GameAnalytics.GameKey = {"GAMEKEY0123456789abcdef"};
    profile.GameAnalytics.SecretKey = {"SECRETKEY0123456789abcdef"};
    Make(profile);
    host::Log::SetEchoEnabled(false);
    Services::Adjust().Start({"APPTOKEN5678wxyz", AdjustEnvironment::Sandbox, AdjustLogLevel::Verbose});
    Services::GameAnalytics().Initialize();
    clients->Flush();
    auto records = trace.Records("analytics");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["args"],
              json::parse(R"({"appToken":"APPT…","environment":"sandbox","logLevel":"verbose"})"));
    EXPECT_EQ(records[1]["args"]["gameKey"], json::array({"GAME…"}));
    EXPECT_EQ(records[1]["args"]["secretKey"], json::array({"SECR…"}));
    // Searches the whole trace, not just the "analytics" records, so a secret that slipped into
    // another kind of record is found as well.
    std::string traced;
    for (const auto& r : trace.Records()) traced += r.dump();
    // Read after the flush, so the rows have been written by now. Raw bytes are searched rather
    // than queried rows, which covers whatever else the database files hold.
    std::string stored = FileBytes();
    for (const char* secret : {"APPTOKEN5678wxyz", "GAMEKEY0123456789abcdef", "SECRETKEY0123456789abcdef"}) {
        EXPECT_EQ(traced.find(secret), std::string::npos) << secret;
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    }
}

// Under eight characters nothing of the text is shown: "1234567" gives four stars, while
// "12345678" gives its first four characters and an ellipsis. Neither form tells the length of a
// longer secret, and an empty text stays empty, so an unset value can be told from a masked one.
TEST(MaskSecretTest, Forms) {
    EXPECT_EQ(MaskSecret(""), "");
    EXPECT_EQ(MaskSecret("short"), "****");
    EXPECT_EQ(MaskSecret("1234567"), "****");
    EXPECT_EQ(MaskSecret("12345678"), "1234…");
    EXPECT_EQ(MaskSecret("2fm9x4kd7o3k"), "2fm9…");
}

TEST_F(SandboxClientsTest, EachThreadKeepsItsOrderAndNothingIsLost) {
    host::Trace::SetCurrent(nullptr);  // without a trace the workers build the arguments
    Make();
    // 8 threads with 500 calls make 4000 rows. Odd calls go to AppMetrica and even ones to
    // Firebase, so the order checked for a thread runs across two clients and not just within one.
    constexpr int THREADS = 8, CALLS = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            // The name is stored with each row and is what the rows are grouped by below, so it
            // must differ between threads.
            SetThreadName("caller-" + std::to_string(t));
            for (int i = 0; i < CALLS; ++i) {
                if (i % 2) Services::AppMetrica().ReportEvent("E", std::to_string(i));
                else Services::Firebase().LogEvent("E", {{"i", std::int64_t{i}}});
            }
        });
    // All callers have to finish before the flush, or calls made after it could be missing from
    // the count.
    for (auto& th : threads) th.join();
    clients->Flush();
    auto reader = EventStore::OpenReadOnly(clients->Store().File());  // another connection sees it all
    std::map<std::string, std::vector<int>> perThread;
    for (const auto& row : reader->Query({})) {
        json args = json::parse(row.Args);
        // The call's number travels in a different place for each client: 4 comes back as the
        // Firebase parameter i, 3 as AppMetrica's text "3".
        int i = row.Client == "firebase" ? args["params"][0]["i"].get<int>() : std::stoi(args["json"].get<std::string>());
        perThread[row.Thread].push_back(i);
    }
    ASSERT_EQ(perThread.size(), static_cast<std::size_t>(THREADS));
    for (const auto& [thread, seen] : perThread) {
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(CALLS)) << thread;
        // The size is already known to be 500, so seen[i] == i for every i rules out a lost,
        // repeated or reordered call. Order between different threads is left open.
        for (int i = 0; i < CALLS; ++i) ASSERT_EQ(seen[i], i) << thread;
    }
}

TEST_F(SandboxClientsTest, PurchaseVerificationAnswersOnTheClientThreadWithTheProfileAnswer) {
    SandboxProfile profile;
    // Status, code and message differ from the default "verified" answer, so the result can only
    // have come from the profile.
    profile.AdjustVerification = {"not_verified", 95, "sandbox says no"};
    Make(profile);
    std::promise<std::pair<AdjustPurchaseVerificationResult, std::thread::id>> answered;
    AdjustEvent event{"iap", 0.99, "USD", std::string("gems"), std::string("ptoken"), {}};
    // Written on the client's thread and read on this one without a lock. That works because it is
    // set before set_value, and get() returns after it.
    std::size_t rowsWhenAnswered = 0;
    Services::Adjust().VerifyAndTrackPlayStorePurchase(event, [&](const AdjustPurchaseVerificationResult& r) {
        rowsWhenAnswered = clients->Store().Query({}).size();
        answered.set_value({r, std::this_thread::get_id()});
    });
    // Waits for the answer, which also keeps the locals captured by reference alive until the
    // callback has used them.
    auto [result, thread] = answered.get_future().get();
    EXPECT_EQ(result.VerificationStatus, "not_verified");
    EXPECT_EQ(result.Code, 95);
    EXPECT_EQ(result.Message, "sandbox says no");
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(rowsWhenAnswered, 1u);  // the purchase was recorded before the answer
    clients->Flush();
    auto rows = clients->Store().Query({});
    // Still one row after the flush, so the answer does not add a row of its own.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Op, "verifyAndTrackPlayStorePurchase");
    EXPECT_EQ(json::parse(rows[0].Args),
              json::parse(R"({"token":"iap","revenue":0.99,"currency":"USD","productId":"gems","purchaseToken":"ptoken"})"));
}

TEST_F(SandboxClientsTest, UnbindsWhenGone) {
    Make();
    // Destroying the clients also unbinds them, so a later call throws logic_error instead of
    // reaching a destroyed object.
    clients.reset();
    EXPECT_THROW(Services::Adjust(), std::logic_error);
    EXPECT_THROW(Services::Firebase(), std::logic_error);
}

TEST_F(SandboxClientsTest, PendingCallsAreWrittenAtShutDown) {
    Make();
    for (int i = 0; i < 1000; ++i) Services::AppMetrica().ReportEvent("E", "x");
    // The destructor has to drain the queue itself: all 1000 calls must be in the file once it
    // returns.
    clients.reset();  // no Flush
    // The path is built from the directory because the store that could have given it went with
    // the clients.
    auto reader = EventStore::OpenReadOnly(dir.Path() / EventStore::FILE_NAME);
    EXPECT_EQ(reader->Query({}).size(), 1000u);
}

// ---- the profile ----

TEST(SandboxProfileTest, ReadsTheClientsSettings) {
    // "organization" is given as a plain text and the other lists as arrays; both forms are read
    // into a list, so "Kestrelvane" becomes a list of one.
    auto p = SandboxProfile::FromJson(json::parse(R"({
        "gameanalytics": {"platforms": ["Android", "iOS"], "organization": "Kestrelvane", "studio": ["S"],
                          "game": ["Lancer"], "build": ["1.2"], "gameKey": ["k"], "secretKey": ["s"]},
        "adjust": {"verification": {"status": "duplicate", "code": 3, "message": "again", "delay": 1.5}},
        "admob": {"Interstitial": {"fill": 0.9}},
        "review": {"outcome": "rated"}
    })"));
    EXPECT_DOUBLE_EQ(p.AdMob.For(AdMobFormat::Interstitial).Fill, 0.9);
    EXPECT_EQ(p.GameAnalytics.Platforms, (std::vector<std::string>{"Android", "iOS"}));
    EXPECT_EQ(p.GameAnalytics.SelectedOrganization, std::vector<std::string>{"Kestrelvane"});
    EXPECT_EQ(p.GameAnalytics.Build, std::vector<std::string>{"1.2"});
    EXPECT_EQ(p.AdjustVerification.VerificationStatus, "duplicate");
    EXPECT_EQ(p.AdjustVerification.Code, 3);
    EXPECT_EQ(p.AdjustVerification.Message, "again");
    EXPECT_EQ(p.AdjustVerificationDelay, 1.5);
    // A null json is accepted like an empty profile and leaves the defaults, "verified" among
    // them.
    auto empty = SandboxProfile::FromJson(json());
    EXPECT_TRUE(empty.GameAnalytics.Platforms.empty());
    EXPECT_EQ(empty.AdjustVerification.VerificationStatus, "verified");
}

TEST(SandboxProfileTest, WrongShapesNameTheMember) {
    // Each message starts with the full path of the member, down to the position in a list: [1] is
    // the second entry of "build". A delay of -1 has the right type but is below 0, and it gets
    // the same text as a wrong type, hence "found number".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gameanalytics": {"platforms": 3}})", "sandbox.gameanalytics.platforms: expected a text or a list of texts, found number"},
        {R"({"gameanalytics": {"build": ["1", 2]}})", "sandbox.gameanalytics.build[1]: expected a text, found number"},
        {R"({"adjust": {"verification": {"code": "x"}}})", "sandbox.adjust.verification.code: expected an integer, found string"},
        {R"({"adjust": []})", "sandbox.adjust: expected an object, found array"},
        {R"({"adjust": {"verification": {"delay": -1}}})", "sandbox.adjust.verification.delay: expected a number of seconds, 0 or more, found number"},
    };
    for (auto [text, message] : cases) {
        try {
            SandboxProfile::FromJson(json::parse(text));
            // Reached only when the profile was accepted, which is itself the failure.
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            // The whole message is compared, so rewording one in the reader means changing its row
            // here.
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}
