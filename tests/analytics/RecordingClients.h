/*
 * Stands in for the analytics services in tests by turning each client call into a plain record
 * that can be compared and printed. One object implements all four interfaces and binds itself to
 * Services while it lives, so code under test reaches it without knowing. The overrides pass
 * through one private method that appends to a shared list under a mutex, which keeps the order of
 * calls across clients. Answers the code expects back, such as settings and verification results,
 * are public members that a test fills in before it makes the call.
 */
#pragma once
// Fakes of the four analytics clients that record every call, in one list across clients and
// in the same form as the sandbox clients' trace records: {client, op, args}.

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/clients/Services.h"
#include "host/clients/adjust/AdjustClient.h"
#include "host/clients/appmetrica/AppMetricaClient.h"
#include "host/clients/firebase/FirebaseAnalyticsClient.h"
#include "host/clients/gameanalytics/GameAnalyticsClient.h"

// `Args` compares by JSON value, so key order and spacing play no part in equality, but a missing
// or additional key does.
struct RecordedCall {
    std::string Client, Op;
    nlohmann::json Args;
    bool operator==(const RecordedCall&) const = default;
};

// Googletest finds this operator by the argument's type and uses it in failure messages; without
// it, a mismatch would be printed as raw bytes.
inline std::ostream& operator<<(std::ostream& out, const RecordedCall& c) {
    return out << c.Client << "." << c.Op << " " << c.Args.dump();
}

// A single object for all four interfaces is what allows one list to show, for example, that
// AppMetrica was called before GameAnalytics.
class RecordingClients final : public host::clients::FirebaseAnalyticsClient,
                               public host::clients::GameAnalyticsClient,
                               public host::clients::AppMetricaClient,
                               public host::clients::AdjustClient {
public:
    using FirebaseAnalyticsClient::CLIENT;

    RecordingClients() {
        using namespace host::clients;
        // The casts choose which interface is being bound, since the object is all four at once.
        Services::Bind(static_cast<FirebaseAnalyticsClient*>(this));
        Services::Bind(static_cast<GameAnalyticsClient*>(this));
        Services::Bind(static_cast<AppMetricaClient*>(this));
        Services::Bind(static_cast<AdjustClient*>(this));
    }
    // Unbinds the same four pointers, so Services is not left pointing at a destroyed object. In
    // AnalyticsFixture this happens after TearDown, so the fake is still bound while the host runs
    // its resets.
    ~RecordingClients() override {
        using namespace host::clients;
        Services::Unbind(static_cast<FirebaseAnalyticsClient*>(this));
        Services::Unbind(static_cast<GameAnalyticsClient*>(this));
        Services::Unbind(static_cast<AppMetricaClient*>(this));
        Services::Unbind(static_cast<AdjustClient*>(this));
    }

    // Returns a copy made under the lock, so a test can walk through it while further calls are
    // being recorded.
    std::vector<RecordedCall> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Forgets the calls only; GaSettings and VerificationAnswer keep their values.
    void Clear() {
        std::lock_guard lock(mutex);
        calls.clear();
    }

    // Read without the lock, so set it before the code under test runs. Settings() returns a
    // reference to this member, and Initialize() records its contents.
    host::clients::GameAnalyticsSettings GaSettings;
    // Passed to the callback of both purchase checks. Status, code and message are the three parts
    // that appear in the log line.
    host::clients::AdjustPurchaseVerificationResult VerificationAnswer{"verified", 0, ""};

    // ---- Firebase ----
    void LogEvent(const std::string& name, const std::vector<host::clients::FirebaseParameter>& p) override {
        // The arguments are built by the client's own CallArgs helper, so a change of format there
        // shows up in the expected calls of the tests.
        Add("firebase", "logEvent", host::clients::FirebaseCallArgs::LogEvent(name, p));
    }
    void SetConsent(const host::clients::FirebaseConsent& c) override {
        Add("firebase", "setConsent", host::clients::FirebaseCallArgs::SetConsent(c));
    }
    void SetAnalyticsCollectionEnabled(bool e) override {
        Add("firebase", "setAnalyticsCollectionEnabled", host::clients::FirebaseCallArgs::SetAnalyticsCollectionEnabled(e));
    }
    // ---- GameAnalytics ----
    void Initialize() override { Add("gameanalytics", "initialize", host::clients::GameAnalyticsCallArgs::Initialize(GaSettings)); }
    void NewDesignEvent(const std::string& e) override {
        Add("gameanalytics", "design", host::clients::GameAnalyticsCallArgs::Design(e));
    }
    void NewProgressionEvent(host::clients::GAProgressionStatus s, const std::string& p) override {
        Add("gameanalytics", "progression", host::clients::GameAnalyticsCallArgs::Progression(s, p));
    }
    void NewAdEvent(host::clients::GAAdAction a, host::clients::GAAdType t, const std::string& n,
                    const std::string& p) override {
        Add("gameanalytics", "ad", host::clients::GameAnalyticsCallArgs::Ad(a, t, n, p));
    }
    void NewErrorEvent(host::clients::GAErrorSeverity s, const std::string& m) override {
        Add("gameanalytics", "error", host::clients::GameAnalyticsCallArgs::Error(s, m));
    }
    // The op is the short name "business", not the method's name; expected calls must use the op
    // strings given in these overrides.
    void NewBusinessEventGooglePlay(const host::clients::GABusinessEvent& e) override {
        Add("gameanalytics", "business", host::clients::GameAnalyticsCallArgs::Business(e));
    }
    // Calls without arguments record an empty object, not null, so that they equal a Call() made
    // with its default "{}".
    void SubscribeMaxImpressions() override { Add("gameanalytics", "subscribeMaxImpressions", nlohmann::json::object()); }
    void SetLogging(bool infoLogBuild, bool infoLogEditor, bool verboseLogBuild) override {
        Add("gameanalytics", "setLogging", {{"infoLogBuild", infoLogBuild}, {"infoLogEditor", infoLogEditor}, {"verboseLogBuild", verboseLogBuild}});
    }
    // A plain query, so it is not recorded and does not disturb the expected lists.
    const host::clients::GameAnalyticsSettings& Settings() const override { return GaSettings; }
    // ---- AppMetrica ----
    void ReportEvent(const std::string& name, const std::string& json) override {
        Add("appmetrica", "reportEvent", host::clients::AppMetricaCallArgs::ReportEvent(name, json));
    }
    void ReportAdRevenue(const host::clients::AppMetricaAdRevenue& r) override {
        Add("appmetrica", "reportAdRevenue", host::clients::AppMetricaCallArgs::ReportAdRevenue(r));
    }
    void SendEventsBuffer() override { Add("appmetrica", "sendEventsBuffer", nlohmann::json::object()); }
    // ---- Adjust ----
    void Start(const host::clients::AdjustConfig& c) override { Add("adjust", "start", host::clients::AdjustCallArgs::Start(c)); }
    void TrackEvent(const host::clients::AdjustEvent& e) override {
        Add("adjust", "trackEvent", host::clients::AdjustCallArgs::Event(e));
    }
    void TrackAdRevenue(const host::clients::AdjustAdRevenue& r) override {
        Add("adjust", "trackAdRevenue", host::clients::AdjustCallArgs::AdRevenue(r));
    }
    void TrackThirdPartySharing(const host::clients::AdjustThirdPartySharing& s) override {
        Add("adjust", "trackThirdPartySharing", host::clients::AdjustCallArgs::ThirdPartySharing(s));
    }
    void VerifyAndTrackPlayStorePurchase(const host::clients::AdjustEvent& e,
                                         host::clients::AdjustVerificationCallback cb) override {
        // Recorded before the answer is given, so any call the callback makes comes later in the
        // list. Add() has released the mutex by then, so the callback can use this client without
        // a deadlock.
        Add("adjust", "verifyAndTrackPlayStorePurchase", host::clients::AdjustCallArgs::Event(e));
        // Runs at once on the caller's thread. An empty callback is skipped, because calling an
        // empty std::function throws.
        if (cb) cb(VerificationAnswer);
    }
    void VerifyAndTrackAppStorePurchase(const host::clients::AdjustEvent& e,
                                        host::clients::AdjustVerificationCallback cb) override {
        // Uses the same argument helper as the Play Store call; the op tells the two apart.
        Add("adjust", "verifyAndTrackAppStorePurchase", host::clients::AdjustCallArgs::Event(e));
        if (cb) cb(VerificationAnswer);
    }
    void SetLogLevel(host::clients::AdjustLogLevel l) override {
        Add("adjust", "setLogLevel", host::clients::AdjustCallArgs::LogLevel(l));
    }

private:
    // The arguments are complete before the lock is taken, so it is held only for the append.
    void Add(const char* client, const char* op, nlohmann::json args) {
        std::lock_guard lock(mutex);
        calls.push_back({client, op, std::move(args)});
    }
    // Mutable because Calls() is const and still has to lock it.
    mutable std::mutex mutex;
    std::vector<RecordedCall> calls;
};
