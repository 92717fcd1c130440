/*
 * Sets up everything a consent test needs and offers ways to read back what happened. SetUp()
 * opens what lasts the whole test: the preferences, the event store, the trace and the device
 * facts. Launch() then builds a new host with its sandboxes and handler, and may be called again
 * to play a later launch that finds what the earlier one saved. RunFlow() steps the host frame by
 * frame, after which tests read the log lines, the trace and the recorded calls. The pointers to
 * the handler and the consent sandbox are valid from Launch() until the next EndRun().
 */
#pragma once
// A services object with the consent handler, on a virtual clock, against the consent
// platform's sandbox (its own thread), the mediation network's sandbox and recording analytics
// clients. The preferences (the program's and the operating system's) outlive a launch.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/ThreadDispatcher.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/EventStore.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/consent/SandboxConsent.h"
#include "host/clients/max/SandboxMax.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/device/DeviceFacts.h"
#include "host/device/SystemInfo.h"
#include "host/prefs/DefaultPreferences.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/GDPRConsentHandler.h"
#include "services/SDKManager.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/prefs/TempDir.h"

class ConsentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        host::DefaultPreferences::Bind(&prefs->Os());
        device.SystemMemoryMB = 4096;
        // In lower case here; Launch() hands the platform the upper-case form, which is the one
        // the requests carry.
        device.DeviceUniqueIdentifier = "a1b2c3d4e5";
        device.InternetReachability = host::NetworkReachability::ReachableViaLocalAreaNetwork;
        // Bound by address, so a test can change the device's facts after SetUp() and the next
        // launch sees them.
        host::SystemInfo::Bind(&device);
        host::Log::SetEchoEnabled(false);
        // Lines can arrive from the consent platform's own thread, so each access to the vector
        // takes the lock.
        host::Log::SetSink([this](host::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            lines.emplace_back(line);
        });
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        store = host::clients::EventStore::Open(dir.Path());
    }
    void TearDown() override {
        // First of all, so that the host and its systems go while the trace, the log sink and the
        // preferences they may use are still bound.
        EndRun();
        KestrelvaneMediation::SDKManager::SHOW_VERBOSE = false;
        KestrelvaneMediation::SDKManager::SetInTestingMode(false);
        host::Trace::SetCurrent(nullptr);
        // The sink holds a pointer to this fixture and must not outlive it.
        host::Log::SetSink(nullptr);
        host::SystemInfo::Bind(nullptr);
        host::DefaultPreferences::Unbind(&prefs->Os());
        host::PlayerPrefs::Unbind(&prefs->App());
    }

    // A launch with the platform answering as `profile` says; logging on.
    void Launch(host::clients::ConsentProfile profile, bool testingBuild = false) {
        // The old launch ends before its records are cleared, so nothing it writes while closing
        // is counted for the new one.
        EndRun();
        trace.ClearRecords();
        clients.Clear();
        {
            std::lock_guard lock(logMutex);
            lines.clear();
        }
        // These two switches are static and outlive the host, so each launch sets them again
        // before the handler exists.
        KestrelvaneMediation::SDKManager::SetInTestingMode(testingBuild);
        KestrelvaneMediation::SDKManager::SHOW_VERBOSE = true;
        host = std::make_unique<host::Host>();
        timeline = &host->AddSystem<host::clients::SandboxTimeline>(true);
        std::string upper = device.DeviceUniqueIdentifier;
        // The cast to unsigned char is needed because toupper() is undefined for negative values.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        consent = &host->AddSystem<host::clients::SandboxConsent>(*timeline, *store, std::move(profile), upper);
        // Built on the timeline, which the host owns, so it comes after the host here and goes
        // before it in EndRun().
        max = std::make_unique<host::clients::SandboxMax>(*timeline, *store, overlay, host::clients::MaxProfile{});
        KestrelvaneMediation::ThreadDispatcher::Initialize();
        handler = &host->CreateObject("Services").AddComponent<KestrelvaneMediation::GDPRConsentHandler>();
    }
    // Harmless when nothing was launched, since resetting an empty pointer does nothing; Launch()
    // and TearDown() both rely on that.
    void EndRun() {
        max.reset();
        host.reset();
        consent = nullptr;
        handler = nullptr;
    }

    void RunFor(double seconds) {
        // The small margin absorbs the rounding of many added steps of 1/60 s. Without it, a sum
        // just short of the target would cost one extra frame.
        const double until = host::Time::time() + seconds;
        while (host::Time::time() < until - 1e-6) host->Step(1.0 / 60);
    }
    // Starts the flow and lets it run to its end.
    void RunFlow() {
        // One frame passes before the flow starts, so the objects made by Launch() have been
        // through a step.
        host->Step(1.0 / 60);
        handler->StartGDPRConsentInitialization();
        RunFor(5);
    }

    // Matches a whole line, exactly; LoggedContaining() accepts a part of one.
    bool Logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    bool LoggedContaining(const std::string& piece) {
        std::lock_guard lock(logMutex);
        for (auto& l : lines)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }
    // The consent platform's trace records of one operation.
    std::vector<nlohmann::json> ConsentCalls(const std::string& op) {
        // Gives only the arguments of each call, while MaxCalls() below returns whole records.
        std::vector<nlohmann::json> out;
        for (auto& r : trace.Records("consent"))
            if (r["op"] == op) out.push_back(r["args"]);
        return out;
    }
    std::vector<nlohmann::json> MaxCalls(const std::string& op) {
        std::vector<nlohmann::json> out;
        // Records of all ad networks share the "ads" channel, so the network is checked as well as
        // the operation.
        for (auto& r : trace.Records("ads"))
            if (r.value("network", "") == "max" && r["op"] == op) out.push_back(r);
        return out;
    }
    std::vector<RecordedCall> CallsOf(const std::string& client, const std::string& op) {
        std::vector<RecordedCall> out;
        for (auto& c : clients.Calls())
            if (c.Client == client && c.Op == op) out.push_back(c);
        return out;
    }

    // Declared first and therefore destroyed last, after the stores that were opened in it.
    TempDir dir;
    std::unique_ptr<host::PrefsStore> prefs;
    host::DeviceFacts device;
    host::Trace trace;
    std::unique_ptr<host::clients::EventStore> store;
    RecordingClients clients;
    host::clients::AdOverlay overlay;
    std::unique_ptr<host::Host> host;
    std::unique_ptr<host::clients::SandboxMax> max;
    host::clients::SandboxTimeline* timeline = nullptr;
    host::clients::SandboxConsent* consent = nullptr;
    KestrelvaneMediation::GDPRConsentHandler* handler = nullptr;
    std::mutex logMutex;
    std::vector<std::string> lines;
};
