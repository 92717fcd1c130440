/*
 * Probes real loopback sockets to check the result, error and lifetime of host::Ping. Constructing
 * a Ping starts the probe, the caller polls IsDone, and then Succeeded, Time and Error tell the
 * outcome; until then Time reads -1, the same as after a failure. LoopbackSocket provides a port
 * that answers or refuses, and UnansweringListener one that stays silent, so each outcome is
 * produced without an outside network.
 */
#include "host/device/Ping.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A TCP socket on 127.0.0.1 with a port the system picked.
class LoopbackSocket {
public:
    // A negative backlog binds the port without listening on it, so connections to it are refused.
    explicit LoopbackSocket(int backlog) : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            (backlog >= 0 && ::listen(fd, backlog) != 0)) {
            throw std::runtime_error("cannot open a loopback socket");
        }
        // The address asked for port 0, so the port that was really assigned has to be read back
        // after bind.
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        // Marks the descriptor as closed, so the destructor does not close the same number again
        // after an explicit Close.
        fd = -1;
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }
    int Port() const { return port; }

private:
    int fd;
    int port = 0;
};

// A listener that never accepts, with its queue filled: further handshakes go unanswered.
class UnansweringListener {
public:
    UnansweringListener() : socket(0) {
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, so connect returns at once. A blocking client would hang the
            // constructor as soon as the queue is full.
            int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(socket.Port()));
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            queued.push_back(client);
        }
        std::this_thread::sleep_for(50ms);  // let the queued handshakes complete
    }
    ~UnansweringListener() {
        // The clients stay open until here to keep the queue full. The listener closes after them,
        // as members are destroyed after this body.
        for (int client : queued) ::close(client);
    }
    std::string Address() const { return socket.Address(); }

private:
    LoopbackSocket socket;
    std::vector<int> queued;
};

// Polls the way the game does, from this (the main) thread.
void WaitUntilDone(const host::Ping& ping) {
    // Longer than any time-out given to a probe that is waited for, so reaching it means the probe
    // hung.
    auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!ping.IsDone() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
    // A fatal assertion leaves just this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(ping.IsDone()) << "probe never finished";
}

TEST(Ping, ListeningPortAnswersWithARoundTripTime) {
    // No accept is needed, because the system completes handshakes for a listening socket by
    // itself.
    LoopbackSocket server(8);
    host::Ping ping(server.Address());
    WaitUntilDone(ping);
    EXPECT_TRUE(ping.Succeeded()) << ping.Error();
    // 0 is a valid time for a fast answer, as -1 is what marks a failure.
    EXPECT_GE(ping.Time(), 0);
    EXPECT_LT(ping.Time(), 1000);
    EXPECT_EQ(ping.Error(), "");
}

TEST(Ping, Ipv6LoopbackWithBrackets) {
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        // Closed by hand before the skip, which returns from the test at once.
        if (fd >= 0) ::close(fd);
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The brackets set the colons of the address apart from the one before the port.
    host::Ping ping("[::1]:" + std::to_string(ntohs(address.sin6_port)));
    WaitUntilDone(ping);
    EXPECT_TRUE(ping.Succeeded()) << ping.Error();
    ::close(fd);
}

TEST(Ping, ClosedPortFailsWithMinusOne) {
    LoopbackSocket unused(-1);  // bound, never listening: connections are refused
    host::Ping ping(unused.Address());
    WaitUntilDone(ping);
    EXPECT_FALSE(ping.Succeeded());
    EXPECT_EQ(ping.Time(), -1);
    EXPECT_NE(ping.Error().find("refused"), std::string::npos) << ping.Error();
}

TEST(Ping, NoAnswerWithinTheTimeoutFails) {
    UnansweringListener server;
    host::Ping ping(server.Address(), 300ms);
    WaitUntilDone(ping);
    EXPECT_EQ(ping.Time(), -1);
    EXPECT_NE(ping.Error().find("time-out"), std::string::npos) << ping.Error();
}

TEST(Ping, NotDoneReadsMinusOneAndDestroyingStopsTheProbe) {
    UnansweringListener server;
    auto start = std::chrono::steady_clock::now();
    {
        host::Ping ping(server.Address(), 60s);
        // Gives the probe time to get going, so the destructor meets a wait in progress.
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(ping.IsDone());
        EXPECT_EQ(ping.Time(), -1);
        EXPECT_FALSE(ping.Succeeded());
    }
    // Far below the 60 s time-out: the destructor ended the wait instead of sitting it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

struct BadAddress {
    const char* Address;
};

class PingBadAddress : public ::testing::TestWithParam<BadAddress> {};

TEST_P(PingBadAddress, FailsWithoutTouchingTheNetwork) {
    host::Ping ping(GetParam().Address);
    WaitUntilDone(ping);
    EXPECT_EQ(ping.Time(), -1);
    // The error must quote the address as it was given, so a wrong setting can be found from the
    // message.
    EXPECT_NE(ping.Error().find(GetParam().Address), std::string::npos) << ping.Error();
}

// Covers a host name in place of a numeric address, a missing port, a port that is not a number,
// an unclosed bracket and an octet above 255.
INSTANTIATE_TEST_SUITE_P(Cases, PingBadAddress,
                         ::testing::Values(BadAddress{"localhost:80"}, BadAddress{"127.0.0.1:"},
                                           BadAddress{"127.0.0.1:http"}, BadAddress{"[::1"}, BadAddress{""},
                                           BadAddress{"300.1.1.1"}));

}  // namespace
