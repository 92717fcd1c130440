/*
 * Gives each test a complete small program that moves only when the test steps it. SetUp binds the
 * trace, ads policy and device facts that the adapters reach through global links; Started then
 * chains the network, the services object, initialization and enough frames for the ready answer.
 * After a call, a test advances time with Run and reads the outcome from the trace through Ads,
 * from the log through LogHas, or straight from the adapters' fields. TearDown stops the network
 * first and then takes the global links down again.
 */
#pragma once
// A services object with MaxManager and its four adapters, wired as the splash scene wires
// them, over the sandbox network on its own thread and a virtual clock. The analytics clients
// record what reaches them; a fake ads policy holds IsAdShowing and the removed-ads switch.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsPolicyLink.h"
#include "ads/MaxBannerScript.h"
#include "ads/MaxIntersititialScript.h"
#include "ads/MaxManager.h"
#include "ads/MaxRewardedVideoScript.h"
#include "ads/MaxSqaureBannerScript.h"
#include "analytics/ThreadDispatcher.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/EventStore.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/max/SandboxMax.h"
#include "host/core/Object.h"
#include "host/core/Trace.h"
#include "host/device/DeviceFacts.h"
#include "host/device/SystemInfo.h"
#include "tests/analytics/AnalyticsFixture.h"

// Plain fields stand in for the policy, so a test can set removed before start-up and read showing
// directly after a show or a close.
struct FakeAdsPolicy final : KestrelvaneMediation::AdsPolicyLink {
    bool removed = false;
    bool showing = false;
    bool IsAdShowingNow() const override { return showing; }
    void SetAdShowing(bool value) override { showing = value; }
    bool AdsRemoved() const override { return removed; }
};

class MaxFixture : public AnalyticsFixture {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Ads reads its records back from memory, so without this the tests would have nothing to
        // inspect.
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        timeline = &host->AddSystem<host::clients::SandboxTimeline>(true);
        store = host::clients::EventStore::Open(storeDir.Path());
        KestrelvaneMediation::ThreadDispatcher::Initialize();
        KestrelvaneMediation::AdsPolicyLink::Bind(&policy);
        // Enough memory for the mediation network to start: the loading tests expect it to be
        // skipped on a device with 2048 MB.
        device.SystemMemoryMB = 4096;
        device.AdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
        host::SystemInfo::Bind(&device);
        Logging(true);
    }
    void TearDown() override {
        network.reset();  // the network's thread stops before the host and its timeline go
        KestrelvaneMediation::AdsPolicyLink::Unbind(&policy);
        host::SystemInfo::Bind(nullptr);
        AnalyticsFixture::TearDown();
        // The trace is a member that dies with the fixture, so the global pointer is cleared here.
        // It stays valid during the base's TearDown, which may still write to it.
        host::Trace::SetCurrent(nullptr);
    }

    host::clients::SandboxMax& Network(host::clients::MaxProfile profile = {}) {
        // On a second call in one test the new network is built before the assignment destroys the
        // old one, so the two overlap briefly.
        network = std::make_unique<host::clients::SandboxMax>(*timeline, *store, overlay, profile);
        return *network;
    }

    // The services object: every adapter in use, named as the scene names them.
    KestrelvaneMediation::MaxManager& Services() {
        using namespace KestrelvaneMediation;
        host::Object& o = host->CreateObject("Services");
        // The components belong to the services object; these raw pointers become invalid when it
        // is destroyed and are overwritten when Services is called again.
        banner = &o.AddComponent<MaxBannerScript>();
        mrec = &o.AddComponent<MaxSqaureBannerScript>();
        interstitial = &o.AddComponent<MaxIntersititialScript>();
        rewarded = &o.AddComponent<MaxRewardedVideoScript>();
        banner->adName = "Max Banner";
        mrec->adName = "Max MREC";
        interstitial->adName = "Max Interstitial";
        rewarded->adName = "Max Rewarded";
        banner->IsUsing = mrec->IsUsing = interstitial->IsUsing = rewarded->IsUsing = true;
        manager = &o.AddComponent<MaxManager>();
        manager->maxBannerScript = banner;
        manager->maxSqaureBannerScript = mrec;
        manager->maxIntersititialScript = interstitial;
        manager->maxRewardedVideoScript = rewarded;
        // The start-up test searches the trace, the store and the log for this text, so it must be
        // distinctive enough not to turn up there by chance.
        manager->MaxSdkKey = "kS9x_2mQ-7vLp0aZ3rTbYc8eWd1fGh4jKl6nOp";
        return *manager;
    }

    // Network and services, started and ready.
    KestrelvaneMediation::MaxManager& Started(host::clients::MaxProfile profile = {}) {
        // The network has to exist before initialization is asked for, as a start without one is
        // reported as an error and never becomes ready.
        Network(profile);
        auto& m = Services();
        m.InitializeMaxMediation();
        // Two frames beyond the network's own latency leave room for the answer to reach the game.
        Run(profile.InitLatency + 2 * FRAME);
        return m;
    }

    void Run(double seconds) {
        // Adding a half rounds to the nearest frame: 0.6 s becomes 36 frames, and a quotient that
        // floating point leaves just under 6 still gives 6 instead of 5. A time below half a frame
        // steps nothing.
        const int frames = static_cast<int>(seconds / FRAME + 0.5);
        for (int i = 0; i < frames; ++i) host->Step(FRAME);
    }
    double Now() const { return host->Clocks().time; }

    // The `ads` trace records, optionally those of one op (and one event for callbacks).
    std::vector<nlohmann::json> Ads(const std::string& op = {}, const std::string& event = {}) {
        std::vector<nlohmann::json> out;
        for (auto& r : trace.Records("ads")) {
            if (!op.empty() && r["op"] != op) continue;
            // Records without an event count as having an empty one, so asking for a particular
            // event passes over them instead of throwing.
            if (!event.empty() && r.value("event", "") != event) continue;
            out.push_back(r);
        }
        return out;
    }
    // Matches any part of a line, so callers may leave out a prefix or a changing tail.
    bool LogHas(const std::string& line) {
        for (auto& l : Lines())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    host::Trace trace;
    TempDir storeDir;
    host::clients::SandboxTimeline* timeline = nullptr;
    std::unique_ptr<host::clients::EventStore> store;
    host::clients::AdOverlay overlay{true};
    // Declared after the store and the overlay it is built on. Members are destroyed in reverse
    // order, so the network goes first even if TearDown has not reset it.
    std::unique_ptr<host::clients::SandboxMax> network;
    FakeAdsPolicy policy;
    host::DeviceFacts device;
    KestrelvaneMediation::MaxManager* manager = nullptr;
    KestrelvaneMediation::MaxBannerScript* banner = nullptr;
    KestrelvaneMediation::MaxSqaureBannerScript* mrec = nullptr;
    KestrelvaneMediation::MaxIntersititialScript* interstitial = nullptr;
    KestrelvaneMediation::MaxRewardedVideoScript* rewarded = nullptr;
};
