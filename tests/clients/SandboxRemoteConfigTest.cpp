// Firebase Remote Config: typed readings of a value, the console template, the sandbox profile,
// and the sandbox client's answers (continuations on the main thread, defaults, fetch outcomes,
// activation, the store's rows) with the server's template from a file or over HTTP.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "host/clients/SandboxProfile.h"
#include "host/clients/Services.h"
#include "host/clients/ThreadName.h"
#include "host/clients/firebase/SandboxRemoteConfig.h"
#include "host/core/Trace.h"
#include "tests/prefs/TempDir.h"

using namespace host::clients;

TEST(RemoteConfigValue, TypedReadingsOfATextAreThoseOfTheService) {
    // An empty optional means the text has no reading of that type, and the matching accessor must
    // throw instead of returning a fallback.
    struct Case {
        const char* text;
        std::optional<bool> boolean;
        std::optional<double> number;
        std::optional<std::int64_t> integer;
    };
    // The less obvious rows: the empty text reads as false and zero, "20" is a number but no
    // boolean, "1e3" is a double but no integer, and a space on either side rules out every typed
    // reading. 9000000000 does not fit in 32 bits, so it proves that integers are read as 64-bit.
    const Case cases[] = {
        {"1", true, 1.0, 1},          {"true", true, {}, {}},      {"t", true, {}, {}},
        {"yes", true, {}, {}},        {"y", true, {}, {}},         {"on", true, {}, {}},
        {"TRUE", true, {}, {}},       {"0", false, 0.0, 0},        {"false", false, {}, {}},
        {"f", false, {}, {}},         {"no", false, {}, {}},       {"n", false, {}, {}},
        {"off", false, {}, {}},       {"", false, 0.0, 0},         {"20", {}, 20.0, 20},
        {"-1.5", {}, -1.5, {}},       {"9000000000", {}, 9e9, 9000000000LL}, {"abc", {}, {}, {}},
        {"2 ", {}, {}, {}},           {" 2", {}, {}, {}},          {"1e3", {}, 1000.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const ConfigValue v{c.text, ValueSource::RemoteValue};
        EXPECT_EQ(v.StringValue(), c.text);
        // The Try form reports an unreadable text as an empty optional, where BooleanValue()
        // throws.
        EXPECT_EQ(v.TryBooleanValue(), c.boolean);
        if (c.boolean) EXPECT_EQ(v.BooleanValue(), *c.boolean);
        else EXPECT_THROW(v.BooleanValue(), std::invalid_argument);
        if (c.number) EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.number);
        else EXPECT_THROW(v.DoubleValue(), std::invalid_argument);
        if (c.integer) EXPECT_EQ(v.LongValue(), *c.integer);
        else EXPECT_THROW(v.LongValue(), std::invalid_argument);
    }
}

TEST(RemoteConfigTemplate, TheConsolesExportGivesEachParametersDefaultValue) {
    // Only default values are taken. AdTime yields 30 although its android condition says 10, and
    // Reviewbool, which defers to the in-app default, yields no entry, so three parameters give
    // two values.
    const auto values = ParseRemoteConfigTemplate(R"({
        "conditions": [{"name": "android", "expression": "device.os == 'android'"}],
        "parameters": {
            "AdTime": {"defaultValue": {"value": "30"}, "conditionalValues": {"android": {"value": "10"}}},
            "LevelOrderFile": {"defaultValue": {"value": "{\"LevelOrder\": [2, 1]}"}, "valueType": "JSON"},
            "Reviewbool": {"defaultValue": {"useInAppDefault": true}}
        },
        "version": {"versionNumber": "4"}})");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"AdTime", "30"}));
    // A JSON parameter stays text: the outer string is unescaped but its content is not parsed.
    EXPECT_EQ(values[1].second, R"({"LevelOrder": [2, 1]})");

    // One fault at each level: broken syntax, a root that is no object, parameters as an array, a
    // parameter that is no object, and a value that is a number instead of a string.
    for (const char* bad : {"not json", "[]", R"({"parameters": []})", R"({"parameters": {"A": 3}})",
                            R"({"parameters": {"A": {"defaultValue": {"value": 30}}}})"}) {
        EXPECT_THROW(ParseRemoteConfigTemplate(bad), std::invalid_argument) << bad;
    }
    // A template without parameters is valid and simply empty, unlike one whose parameters have
    // the wrong type.
    EXPECT_TRUE(ParseRemoteConfigTemplate("{}").empty());
}

TEST(RemoteConfigProfile, ReadFromTheSandboxMemberWithEveryProblemNamed) {
    const auto p = SandboxProfile::FromJson(nlohmann::json::parse(R"({"firebase": {
        "dependency": "UnavailableUpdating", "fetch": "throttled", "latency": 0, "throttleSeconds": 60,
        "failureMessage": "offline", "template": "rc.json", "templateUrl": "http://127.0.0.1:1/rc", "httpTimeout": 2}})"));
    EXPECT_EQ(p.Firebase.Dependency, DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(p.Firebase.Fetch, FetchOutcome::Throttled);
    EXPECT_EQ(p.Firebase.Latency, 0);
    EXPECT_EQ(p.Firebase.ThrottleSeconds, 60);
    EXPECT_EQ(p.Firebase.FailureMessage, "offline");
    EXPECT_EQ(p.Firebase.Template, "rc.json");
    EXPECT_EQ(p.Firebase.TemplateUrl, "http://127.0.0.1:1/rc");
    EXPECT_EQ(p.Firebase.HttpTimeout, 2);

    // names is the path of the offending member, which must open the error message.
    struct Bad {
        const char* json;
        const char* names;
    };
    const Bad bads[] = {
        {R"({"firebase": {"latency": "slow"}})", "sandbox.firebase.latency"},
        {R"({"firebase": {"latency": -1}})", "sandbox.firebase.latency"},
        {R"({"firebase": {"fetch": "sometimes"}})", "sandbox.firebase.fetch"},
        {R"({"firebase": {"dependency": "Broken"}})", "sandbox.firebase.dependency"},
        {R"({"firebase": {"templateUrl": "file:///etc/passwd"}})", "sandbox.firebase.templateUrl"},
        {R"({"firebase": 3})", "sandbox.firebase"},
    };
    for (const Bad& b : bads) {
        try {
            SandboxProfile::FromJson(nlohmann::json::parse(b.json));
            // Unlike FAIL(), ADD_FAILURE() does not leave the test, so the remaining cases still
            // run.
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(b.names, 0), 0u) << e.what();
        }
    }

    // A misspelt member is named for the config check's warning; the rest still applies.
    std::vector<std::string> unknown;
    // With a list passed in, an unknown member is collected there by its full path and reading
    // goes on.
    const auto read = SandboxProfile::FromJson(nlohmann::json::parse(R"({"firebase": {"latncy": 1, "latency": 2}})"), &unknown);
    EXPECT_EQ(unknown, std::vector<std::string>{"sandbox.firebase.latncy"});
    EXPECT_EQ(read.Firebase.Latency, 2);
}

class SandboxRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        store = EventStore::Open(dir.Path());
    }
    void TearDown() override {
        // The client goes first, so whatever it does while stopping still finds the trace current
        // and the store open.
        client.reset();
        host::Trace::SetCurrent(nullptr);
    }
    // Fixes the latency at 0.5 whatever the profile says, so tests can count on it. The new client
    // is constructed before the assignment destroys the old one; tests that replace a client
    // therefore reset it first, or two would exist at once.
    void Make(RemoteConfigProfile profile) {
        profile.Latency = 0.5;
        client = std::make_unique<SandboxRemoteConfig>(timeline, *store, std::move(profile));
    }
    RemoteConfigProfile Serving(const std::string& text) {
        const auto file = dir.Path() / "rc.json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a client is made. Each call overwrites the previous template.
        std::ofstream(file) << text;
        RemoteConfigProfile p;
        p.Template = file.string();
        return p;
    }
    // Moves the clock and runs what has arrived, as a frame does.
    void Frame(double at) {
        // The order matters: advancing lets due answers arrive, and only then can
        // RunContinuations() run them on the calling thread. The other way round they would wait
        // for the next frame.
        timeline.AdvanceTo(at);
        client->RunContinuations();
    }
    // Fetches and returns the task's result once it has arrived.
    TaskResult Fetch(double at) {
        // The continuation writes to this local by reference, so it has to run before the function
        // returns. Callers must pass an absolute time at least 0.5 after the present one.
        std::optional<TaskResult> result;
        client->FetchAsync(0, [&](const TaskResult& r) { result = r; });
        Frame(at);
        EXPECT_TRUE(result.has_value());
        // The expectation above does not stop the test, so an empty result is replaced by a
        // default one instead of being dereferenced.
        return result.value_or(TaskResult{});
    }

    // The directory is declared first and so removed last, after the store opened in it has
    // closed.
    TempDir dir;
    host::Trace trace;
    SandboxTimeline timeline{true};
    std::unique_ptr<EventStore> store;
    std::unique_ptr<SandboxRemoteConfig> client;
};

TEST_F(SandboxRemoteConfigTest, AnswersArriveAfterTheLatencyAndRunOnTheMainThread) {
    Make({});
    // Constructing the client is enough to make it the one Services hands out.
    EXPECT_EQ(&Services::RemoteConfig(), client.get());
    std::string ranOn;
    std::optional<DependencyStatus> status;
    client->CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        status = s;
        ranOn = ThreadName();
    });
    Frame(0.4);
    EXPECT_FALSE(status) << "not before the latency";
    // Advances the timeline alone instead of using Frame(), to tell an answer that has arrived
    // from one that has run.
    timeline.AdvanceTo(0.5);
    EXPECT_FALSE(status) << "arrived, but waits for the main thread";
    client->RunContinuations();
    EXPECT_EQ(status, DependencyStatus::Available);
    // The test's own thread plays the main thread, so the name noted in the continuation must
    // equal the one here.
    EXPECT_EQ(ranOn, ThreadName());
}

TEST_F(SandboxRemoteConfigTest, ValuesComeFromTheServerOnceActivatedElseFromTheDefaults) {
    // The server and the defaults disagree on AdTime, 30 against 20, so each reading shows which
    // side it came from. RateUsLevel exists only in the defaults.
    Make(Serving(R"({"parameters": {"AdTime": {"defaultValue": {"value": "30"}}}})"));
    bool set = false;
    client->SetDefaultsAsync({{"AdTime", "20"}, {"RateUsLevel", "5"}}, [&](const TaskResult&) { set = true; });
    Frame(0.5);
    ASSERT_TRUE(set);
    EXPECT_EQ(client->GetValue("AdTime").Text, "20");
    EXPECT_EQ(client->GetValue("AdTime").Source, ValueSource::DefaultValue);

    EXPECT_TRUE(Fetch(1.0).Succeeded);
    EXPECT_EQ(client->Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(client->GetValue("AdTime").Text, "20") << "fetched, not yet active";

    bool activated = false;
    client->ActivateAsync([&](const TaskResult&) { activated = true; });
    Frame(1.5);
    ASSERT_TRUE(activated);
    EXPECT_EQ(client->GetValue("AdTime").Text, "30");
    EXPECT_EQ(client->GetValue("AdTime").Source, ValueSource::RemoteValue);
    // Activation does not discard the defaults: a key the server lacks still falls back to its
    // own.
    EXPECT_EQ(client->GetValue("RateUsLevel").Text, "5");
    // A key known to neither side gives an empty text marked StaticValue, not an error.
    const ConfigValue none = client->GetValue("Nothing");
    EXPECT_EQ(none.Text, "");
    EXPECT_EQ(none.Source, ValueSource::StaticValue);

    // Every call and answer was traced and stored, in order.
    std::vector<std::string> ops;
    // Answers share the op "callback", so the event they answer is appended, as in
    // "callback:fetch". The list also shows that GetValue() and Info() leave no "remote" record.
    for (auto& r : trace.Records("remote")) ops.push_back(r["op"].get<std::string>() + (r["args"].contains("event") ? ":" + r["args"]["event"].get<std::string>() : ""));
    EXPECT_EQ(ops, (std::vector<std::string>{"setDefaults", "callback:setDefaults", "fetch", "callback:fetch", "activate", "callback:activate"}));
    // The rows must be written before they are counted: three calls and three answers make six.
    client->Worker().Flush();
    EXPECT_EQ(store->Query(EventFilter{std::string(SandboxRemoteConfig::CLIENT), {}, {}, {}}).size(), 6u);
}

TEST_F(SandboxRemoteConfigTest, TheProfileForcesEachFetchOutcome) {
    struct Case {
        FetchOutcome forced;
        bool succeeded;
        FetchStatus status;
        FetchFailureReason reason;
    };
    // Pending is the odd one: the task succeeds although the status stays Pending and there is
    // nothing to activate. Its reason is only a filler, as the reason is compared for failures
    // alone.
    const Case cases[] = {
        {FetchOutcome::Failure, false, FetchStatus::Failure, FetchFailureReason::Error},
        {FetchOutcome::Throttled, false, FetchStatus::Failure, FetchFailureReason::Throttled},
        {FetchOutcome::Pending, true, FetchStatus::Pending, FetchFailureReason::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.forced));
        // The template itself is readable, so the outcome can only come from the forced setting.
        RemoteConfigProfile p = Serving(R"({"parameters": {"AdTime": {"defaultValue": {"value": "30"}}}})");
        p.Fetch = c.forced;
        p.ThrottleSeconds = 600;
        client.reset();
        Make(p);
        // ThrottledEndTime is compared with the system clock, not the timeline. The tolerance of 5
        // seconds allows for the time the test itself takes.
        const double before = static_cast<double>(std::time(nullptr));
        // The timeline is shared by all cases and keeps its time when the client is replaced, so
        // each step is relative to Now().
        const TaskResult r = Fetch(timeline.Now() + 0.5);
        EXPECT_EQ(r.Succeeded, c.succeeded);
        EXPECT_EQ(client->Info().LastFetchStatus, c.status);
        if (c.status == FetchStatus::Failure) {
            EXPECT_EQ(client->Info().LastFetchFailureReason, c.reason);
        }
        if (c.forced == FetchOutcome::Throttled) {
            EXPECT_NEAR(client->Info().ThrottledEndTime, before + 600, 5);
        }
        client->ActivateAsync([](const TaskResult&) {});
        Frame(timeline.Now() + 0.5);
        // This client was given no defaults, so an empty text means that the served 30 did not get
        // through.
        EXPECT_EQ(client->GetValue("AdTime").Text, "") << "nothing was fetched to activate";
    }
}

TEST_F(SandboxRemoteConfigTest, AnUnreadableTemplateIsAFailedFetch) {
    // The first text is not JSON at all; the second is, but holds a number where the template
    // needs a string. Both must end in a failed task, not an exception out of the fetch.
    for (const char* text : {"{broken", R"({"parameters": {"AdTime": {"defaultValue": {"value": 30}}}})"}) {
        client.reset();
        Make(Serving(text));
        const TaskResult r = Fetch(timeline.Now() + 0.5);
        EXPECT_FALSE(r.Succeeded) << text;
        EXPECT_FALSE(r.Error.empty());
        EXPECT_EQ(client->Info().LastFetchFailureReason, FetchFailureReason::Error);
    }
    RemoteConfigProfile missing;
    missing.Template = (dir.Path() / "absent.json").string();
    client.reset();
    Make(missing);
    // A missing file also fails the fetch, and the error must name it so that the wrong path can
    // be found.
    EXPECT_NE(Fetch(timeline.Now() + 0.5).Error.find("absent.json"), std::string::npos);
}

// A studio's template server on the loopback interface, for the length of a test.
class TemplateServer {
public:
    explicit TemplateServer(std::string body) {
        // The handler keeps its own copy of the body, since the constructor's parameter is gone by
        // the time requests come in.
        server.Get("/rc.json", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        // Binding here, before the thread starts, makes the chosen port known to Url() and avoids
        // a clash over a fixed number. The constructor then waits until the server is running, so
        // the first request cannot come too early.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TemplateServer() {
        // listen_after_bind() blocks its thread until the server is stopped, so joining first
        // would hang. Without the join, destroying a running std::thread would end the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(SandboxRemoteConfigTest, TheTemplateIsFetchedOverHttp) {
    TemplateServer server(R"({"parameters": {"AdTime": {"defaultValue": {"value": "45"}}}})");
    RemoteConfigProfile p;
    p.TemplateUrl = server.Url("/rc.json");
    p.HttpTimeout = 5;
    Make(p);
    // The clock steps to 0.5, then to 1.0 for the activation, because each answer takes its own
    // latency.
    ASSERT_TRUE(Fetch(0.5).Succeeded);
    client->ActivateAsync([](const TaskResult&) {});
    Frame(1.0);
    EXPECT_EQ(client->GetValue("AdTime").Text, "45");

    // A page the server does not have, and a port nobody listens on, are failed fetches.
    for (const std::string& url : {server.Url("/missing.json"), std::string("http://127.0.0.1:1/rc.json")}) {
        // The old client is destroyed before the next is made with the changed URL.
        client.reset();
        p.TemplateUrl = url;
        Make(p);
        const TaskResult r = Fetch(timeline.Now() + 0.5);
        EXPECT_FALSE(r.Succeeded) << url;
        // The error must contain the full URL, so that a failed fetch shows which address was
        // tried.
        EXPECT_NE(r.Error.find(url), std::string::npos) << r.Error;
    }
}
