// The operating system's toasts: made and shown on the UI thread, traced, and kept as the model
// the window draws, one after another.

#include <gtest/gtest.h>

#include "host/android/OsBridge.h"
#include "tests/android/BridgeFixture.h"
#include "host/clients/ThreadName.h"
#include "host/core/Trace.h"

namespace host::android {
namespace {

// Drives the bridge on the fixture's timeline, which moves only when a test advances it. Showing a
// toast merely posts work; advancing runs it, after which the bridge's list and the trace can be
// read.
class Toasts : public BridgeFixture {};

TEST_F(Toasts, AToastIsShownOnTheUiThreadAndTraced) {
    OsBridge bridge(timeline);
    EXPECT_EQ(OsBridge::Current(), &bridge);
    std::string shownOn;
    bridge.RunOnUiThread([&] { shownOn = clients::ThreadName(); });
    bridge.ShowToast("No Video Available");
    EXPECT_TRUE(bridge.Toasts().empty()) << "posted, not shown on the caller's thread";
    timeline.AdvanceTo(0.1);
    EXPECT_EQ(shownOn, "android-ui");
    ASSERT_EQ(bridge.Toasts().size(), 1u);
    const auto records = trace.Records("os");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["op"], "toast");
    EXPECT_EQ(records[0]["text"], "No Video Available");
}

TEST_F(Toasts, ToastsFollowOneAnotherAndLeaveAfterTheirLength) {
    OsBridge bridge(timeline);
    timeline.AdvanceTo(1);
    bridge.ShowToast("first");
    bridge.ShowToast("second", ToastLength::Long);
    // Advancing to the time already reached runs the posted toasts without moving the clock, so
    // both are queued at 1.
    timeline.AdvanceTo(1);
    struct Case {
        double at;
        const char* visible;  // empty: none
    };
    // A start is inclusive and an end exclusive: "first" holds 1.0 up to 3.0, then "second", being
    // Long, lasts 3.5 up to 6.5.
    const Case cases[] = {{0.5, ""}, {1.0, "first"}, {2.9, "first"}, {3.0, "second"}, {6.4, "second"}, {6.5, ""}};
    for (const Case& c : cases) {
        auto toast = bridge.VisibleToast(c.at);
        EXPECT_EQ(toast ? toast->Text : "", c.visible) << "at " << c.at;
    }
}

// The inner braces destroy the bridge before the check.
TEST_F(Toasts, TheBridgeIsGoneWithItsRun) {
    { OsBridge bridge(timeline); }
    EXPECT_EQ(OsBridge::Current(), nullptr);
}

}  // namespace
}  // namespace host::android
