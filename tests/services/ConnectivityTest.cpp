// The connectivity watch and the one-shot probe in whole runs on the virtual clock: the dialog
// only for an offline device once the start-up ad was asked for and the stored switch is on,
// its texts, its repeat interval and what "OK" does, in order; the probe's threshold, time-out
// and failed pings.

#include <gtest/gtest.h>

#include <optional>

#include "host/android/OsBridge.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/InternetChecker.h"
#include "services/InternetConnectivity.h"
#include "tests/ads/ServicesRun.h"

namespace KestrelvaneMediation {
namespace {

// Given to ServicesRun as its set-up step. Cases that pass an empty function instead leave the key
// unset, which is how they test the switch being off.
void StoreDialogSwitch() { host::PlayerPrefs::SetInt("InternetDialogueValue", 1); }

// Copies the operating system records of one operation, in the order of the trace. An operation
// that never happened gives an empty vector.
std::vector<nlohmann::json> OsRecords(ServicesRun& run, const std::string& op) {
    std::vector<nlohmann::json> out;
    for (auto& r : run.Session().Trace().Records("os"))
        if (r.value("op", "") == op) out.push_back(r);
    return out;
}

TEST(InternetWatch, TheDialogNeedsAnOfflineDeviceTheSwitchAndTheStartUpAd) {
    struct Case {
        const char* reachability;
        bool switchStored;
        bool dialog;
    };
    // Only the first row meets both conditions. The second takes away the switch, and the last two
    // take away the lack of a connection, once for each kind of network.
    const Case cases[] = {
        {"NotReachable", true, true},
        {"NotReachable", false, false},
        {"ReachableViaLocalAreaNetwork", true, false},
        {"ReachableViaCarrierDataNetwork", true, false},
    };
    for (const Case& c : cases) {
        ServicesRun run({std::string("device.internetReachability=") + c.reachability, "Services/InternetChecker.TimeCheckAterTime=5"},
                        c.switchStored ? StoreDialogSwitch : std::function<void()>{});
        // The start-up ad is asked for at 6.5 s: before it, nothing whatever the device says.
        run.Run(6.3);
        EXPECT_TRUE(OsRecords(run, "showDialog").empty()) << c.reachability;
        // Reaches 9.3 s, past the moment the start-up ad is asked for, so from here the outcome
        // depends on the row alone.
        run.Run(3);
        const auto shown = OsRecords(run, "showDialog");
        EXPECT_EQ(!shown.empty(), c.dialog) << c.reachability << " switch " << c.switchStored;
        // With no dialog there is no record to index below.
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0]["title"], "No Internet Connection");
        EXPECT_EQ(shown[0]["message"], "No Internet Connection, Please Connect To Internet To Proceed");
        EXPECT_EQ(shown[0]["positiveButton"], "OK");
        EXPECT_EQ(shown[0]["cancelable"], false);
    }
}

TEST(InternetWatch, OkOpensTheWifiSettingsThenResumesAndTheDialogComesBackAfterTheInterval) {
    // The dialog is answered by the sandbox 3 s after it opens, well inside the 10 s interval, so
    // each dialog has closed before the next is due.
    ServicesRun run({"device.internetReachability=NotReachable", "Services/InternetChecker.TimeCheckAterTime=10",
                     "sandbox.os.dialogOkAfter=3"},
                    StoreDialogSwitch);
    // Three dialogs ten seconds apart fit into 40 s if the first comes within 20 s, which the
    // count below relies on.
    run.Run(40);
    std::vector<std::string> order;
    std::vector<double> shownAt;
    for (auto& r : run.Session().Trace().Records("os")) {
        const std::string op = r.value("op", "");
        // Other operating system records are left out, and the started screen's action is added to
        // its name, so one comparison of strings checks both the order and which screen was
        // opened.
        if (op == "onPause" || op == "showDialog" || op == "dialogClick" || op == "startActivity" || op == "onResume")
            order.push_back(op == "startActivity" ? "startActivity " + r.value("action", "") : op);
        if (op == "showDialog") shownAt.push_back(r.value("t", 0.0));
    }
    // Guards the iterator range on the next line, which would run past the end if fewer than five
    // steps were recorded.
    ASSERT_GE(order.size(), 5u);
    const std::vector<std::string> first(order.begin(), order.begin() + 5);
    // The application is paused before the dialog appears and resumes only after the settings
    // screen was started.
    EXPECT_EQ(first, (std::vector<std::string>{"onPause", "showDialog", "dialogClick", "startActivity android.settings.WIFI_SETTINGS",
                                               "onResume"}));
    ASSERT_GE(shownAt.size(), 3u);
    // Compares each dialog with the one before it. The interval runs from showing to showing: the
    // 3 s a dialog stays open are part of the 10 s and not added to them.
    for (std::size_t i = 1; i < shownAt.size(); ++i) EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 10.0, 0.1) << "dialog " << i;
}

TEST(InternetWatch, ADialogNobodyPressesIsShownOnceUntilTheUserPressesIt) {
    // A negative value means the sandbox never presses "OK". At an interval of 2 s a watch that
    // ignored the open dialog would show many in 30 s.
    ServicesRun run({"device.internetReachability=NotReachable", "Services/InternetChecker.TimeCheckAterTime=2",
                     "sandbox.os.dialogOkAfter=-1"},
                    StoreDialogSwitch);
    run.Run(30);
    EXPECT_EQ(OsRecords(run, "showDialog").size(), 1u);
    EXPECT_TRUE(run.Get<InternetChecker>("Services").DialogueIsOpened());
    ASSERT_TRUE(host::android::OsBridge::Current()->OpenDialog().has_value());
    // The user (an input script's "dialogButton") presses "OK" at last.
    run.Host().NotifyDialogButton();
    // A short run after the press is enough for the click to be handled; the interval need not
    // pass.
    run.Run(0.1);
    EXPECT_FALSE(run.Get<InternetChecker>("Services").DialogueIsOpened());
    // The whole list is compared, so a second start of the settings screen would fail as well.
    EXPECT_EQ(host::android::OsBridge::Current()->StartedActivities(), std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
}

TEST(InternetWatch, AFailedSettingsScreenIsLoggedAndTheWatchGoesOn) {
    ServicesRun run({"device.internetReachability=NotReachable", "Services/InternetChecker.TimeCheckAterTime=5",
                     "sandbox.os.startActivityFails=true", "Services/SDKManager.tempInTestingMode=true"},
                    StoreDialogSwitch);
    // The log can be switched on for good only after the remote values have arrived, since their
    // arrival turns it off. Enabling it any earlier would lose the error line checked below.
    ASSERT_TRUE(run.RunUntil([] { return SDKManager::FirebaseInitialized.load(); }));
    host::Log::SetEnabled(true);  // the remote values switched verbose logging off
    run.Run(19);
    EXPECT_TRUE(run.Logged("Error In : OpenInternetSettings : No Activity found to handle Intent { act=android.settings.WIFI_SETTINGS }"));
    // A second dialog shows that the failed start left the watch neither stopped nor stuck with
    // its dialog marked as open.
    EXPECT_GE(OsRecords(run, "showDialog").size(), 2u);
}

// The probe, through the services manager's CheckInternetPing (1 s, 120 ms).
struct ProbeCase {
    const char* name;
    std::vector<std::string> sets;
    bool connected;
    int ping;
};

TEST(InternetProbe, ThresholdTimeOutAndFailedPings) {
    // The threshold is exclusive: a ping of 120 ms against 120 counts as not connected, but its
    // time is still reported. When no usable answer comes, the reported time is -1.
    const ProbeCase cases[] = {
        {"fast", {"sandbox.os.pingTime=40"}, true, 40},
        {"at the threshold", {"sandbox.os.pingTime=120"}, false, 120},
        {"no answer", {"sandbox.os.pingTime=-1"}, false, -1},
        // The counter grows by a frame (1/60 s) per 0.05-s wait: 1.0 s on it is 3 s of clock.
        {"answer after the time-out", {"sandbox.os.pingTime=10", "sandbox.os.pingLatency=5"}, false, -1},
    };
    for (const ProbeCase& c : cases) {
        ServicesRun run(c.sets);
        // Left empty until the callback runs, so a probe that never answers is told apart from one
        // that answers false and -1.
        std::optional<std::pair<bool, int>> result;
        run.Sdk().CheckInternetPing("Probe", [&](bool connected, int ping) { result = {connected, ping}; });
        // Longer than the 3 s of clock that the time-out really takes, 60 waits of 0.05 s, and
        // shorter than the 5 s after which the late answer would come.
        run.Run(4);
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(result->first, c.connected) << c.name;
        EXPECT_EQ(result->second, c.ping) << c.name;
        EXPECT_EQ(run.Host().Find("Probe"), nullptr) << c.name << ": the probe removes its object";
    }
}

TEST(InternetProbe, ASecondRequestChangesTheThresholdButItsCallbackNeverRuns) {
    // The answer takes 0.2 s, so the second request is made while the first is still waiting.
    ServicesRun run({"sandbox.os.pingTime=150", "sandbox.os.pingLatency=0.2"});
    host::Object& object = run.Host().CreateObject("Probe");
    auto& probe = object.AddComponent<InternetConnectivity>();
    int firstCalls = 0, secondCalls = 0;
    bool connected = false;
    probe.CheckInternetConnection(1.0f, 120, [&](bool c, int) {
        ++firstCalls;
        connected = c;
    });
    // The probe already in flight takes over the 200 ms limit but keeps the first callback. With
    // the first limit of 120, the 150 ms ping would have reported false.
    probe.CheckInternetConnection(1.0f, 200, [&](bool, int) { ++secondCalls; });
    // Covers the latency, and leaves time for a second callback to show itself if one were to run.
    run.Run(2);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(connected) << "150 ms is below the second request's 200 ms";
}

}  // namespace
}  // namespace KestrelvaneMediation
