// The operating-system bridge's dialog, activities, address opening and pings, on their own
// timeline: which addresses may reach the opener, the dialog's life on the UI thread, and pings
// answered by the profile or by a real handshake on loopback.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "host/android/OsBridge.h"
#include "tests/android/BridgeFixture.h"
#include "host/clients/ThreadName.h"
#include "host/core/Trace.h"

namespace host::android {
namespace {

// Drives the bridge to the operating system through web addresses, a dialog, activities and pings,
// and checks both its answers and its trace records. Most tests move a virtual timeline by hand,
// so the dialog and profile pings happen at exact times without waiting. A profile sets delays and
// failures. The last test uses a real clock and a loopback listener instead, so its ping result
// comes from an actual connection.
class Bridge : public BridgeFixture {};

TEST_F(Bridge, OnlyWebAddressesAreAccepted) {
    OsBridge bridge(timeline);
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme is matched without regard to case and needs a host after it. A space or line
    // break inside the address, or a dash before the scheme, gets it refused as well.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.kestrelvane.lancer", true},
        {"HTTP://example.com", true},
        {"", false},
        {"https://", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge.OpenURL(c.url), c.accepted) << '"' << c.url << '"';
    EXPECT_EQ(bridge.OpenedURLs().size(), 2u);
    const auto records = trace.Records("os");
    // Refused addresses leave a record too, so the indexes below follow the order of the table: 2
    // is the empty address.
    ASSERT_EQ(records.size(), std::size(cases));
    EXPECT_EQ(records[2]["url"], "");
    EXPECT_EQ(records[2]["accepted"], false);
    EXPECT_EQ(records[0]["opened"], false) << "a headless run opens nothing";
}

TEST_F(Bridge, TheDialogLivesOnTheUiThreadUntilItsButtonIsPressed) {
    clients::OsProfile profile;
    // The profile presses the button two seconds after the dialog is shown. Shown by 0.1, the
    // dialog is still open at 1.9 and closed by 2.2.
    profile.DialogOkAfter = 2;
    OsBridge bridge(timeline, nullptr, profile);
    std::string pressedOn;
    bridge.ShowDialog({"Title", "Message", "OK", false, [&] { pressedOn = clients::ThreadName(); }});
    EXPECT_FALSE(bridge.OpenDialog()) << "shown on the UI thread, not the caller's";
    timeline.AdvanceTo(0.1);
    auto open = bridge.OpenDialog();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Title, "Title");
    EXPECT_FALSE(open->Cancelable);
    timeline.AdvanceTo(1.9);
    EXPECT_TRUE(bridge.OpenDialog());
    timeline.AdvanceTo(2.2);
    EXPECT_FALSE(bridge.OpenDialog());
    EXPECT_EQ(pressedOn, "android-ui");
}

// A scheduled press belongs to the dialog it was made for. If it closed whatever is open, the
// first dialog's press at 2.1 would close the second one and raise the count to 2 too early.
TEST_F(Bridge, APressForAClosedDialogDoesNotCloseTheNextOne) {
    clients::OsProfile profile;
    profile.DialogOkAfter = 2;
    OsBridge bridge(timeline, nullptr, profile);
    int presses = 0;
    bridge.ShowDialog({"first", "", "OK", false, [&] { ++presses; }});
    timeline.AdvanceTo(0.5);
    bridge.PressDialogButton();  // the user, before the profile's press
    timeline.AdvanceTo(1.0);
    bridge.ShowDialog({"second", "", "OK", false, [&] { ++presses; }});
    timeline.AdvanceTo(1.1);  // shown: its own press is due at 3.1
    timeline.AdvanceTo(2.5);  // the first dialog's press was due at 2.1
    ASSERT_TRUE(bridge.OpenDialog());
    EXPECT_EQ(bridge.OpenDialog()->Title, "second");
    EXPECT_EQ(presses, 1);
    timeline.AdvanceTo(3.5);
    EXPECT_FALSE(bridge.OpenDialog());
    EXPECT_EQ(presses, 2);
}

// The error text is an optional argument and names the action that failed. A failed start is not
// added to the started activities.
TEST_F(Bridge, StartingAnActivityCanFail) {
    clients::OsProfile failing;
    failing.StartActivityFails = true;
    OsBridge ok(timeline);
    EXPECT_TRUE(ok.StartActivity("android.settings.WIFI_SETTINGS"));
    EXPECT_EQ(ok.StartedActivities(), std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    OsBridge bad(timeline, nullptr, failing);
    std::string error;
    EXPECT_FALSE(bad.StartActivity("android.settings.WIFI_SETTINGS", &error));
    EXPECT_NE(error.find("android.settings.WIFI_SETTINGS"), std::string::npos);
    EXPECT_TRUE(bad.StartedActivities().empty());
}

// A time of -1 means both "no answer yet" and "failed", so IsDone has to be asked to tell them
// apart; the second case ends with -1 on purpose.
TEST_F(Bridge, OnAVirtualClockTheProfileAnswersPings) {
    struct Case {
        int time;
        double latency;
    };
    for (const Case c : {Case{40, 0.2}, Case{-1, 0.5}}) {
        clients::OsProfile profile;
        profile.PingTime = c.time;
        profile.PingLatency = c.latency;
        // Each case gets its own clock, because the latency is measured from time zero and the
        // previous case has moved its clock on.
        clients::SandboxTimeline clock(true);
        OsBridge bridge(clock, nullptr, profile);
        auto answer = bridge.StartPing("8.8.8.8");
        // Looks 0.01 seconds before and after the due time: for a latency of 0.2, at 0.19 and
        // 0.21.
        clock.AdvanceTo(c.latency - 0.01);
        EXPECT_FALSE(answer->IsDone());
        EXPECT_EQ(answer->Time(), -1);
        clock.AdvanceTo(c.latency + 0.01);
        EXPECT_TRUE(answer->IsDone());
        EXPECT_EQ(answer->Time(), c.time);
    }
}

// A listening socket on loopback; port() is where it listens.
class Listener {
public:
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 from the zeroed address, so the system picks a free one and tests do
        // not compete for a fixed number. getsockname below reads back the choice.
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The kernel completes connections for a listening socket by itself, so a ping succeeds
        // although accept is never called.
        listen(fd, 4);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
    int fd = -1;
    int port = 0;
};

// Waits at most 300 × 10 ms, about three seconds, and returns the final state, so a ping that
// never ends fails the test and does not hang it.
template <class Answer> bool WaitDone(const Answer& answer) {
    for (int i = 0; i < 300 && !answer->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return answer->IsDone();
}

TEST_F(Bridge, OnARealClockAPingIsAHandshake) {
    clients::SandboxTimeline real(false);
    OsBridge bridge(real);
    int closedPort;
    {
        Listener listener;
        auto answer = bridge.StartPing("127.0.0.1:" + std::to_string(listener.port));
        ASSERT_TRUE(WaitDone(answer));
        // Zero is a valid result, since a loopback handshake can take less than a millisecond.
        EXPECT_GE(answer->Time(), 0);
        // Copied out because the listener closes its socket at the end of this block; the second
        // ping needs the number of a port where nothing listens any more.
        closedPort = listener.port;
    }
    auto refused = bridge.StartPing("127.0.0.1:" + std::to_string(closedPort));
    ASSERT_TRUE(WaitDone(refused));
    EXPECT_EQ(refused->Time(), -1);
}

}  // namespace
}  // namespace host::android
