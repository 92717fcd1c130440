#pragma once
// A reachability probe with its round-trip time: a TCP connection to address[:port], made on a
// worker thread and polled from the main thread. ICMP echo needs privileges a game does not
// have; the time to complete a TCP handshake is the same round trip.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace host {

class Ping {
public:
    // Used when the address names no port: the probe's usual target is a public DNS
    // resolver, which answers TCP on 53.
    static constexpr int DEFAULT_PORT = 53;
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{5000};

    // address: a numeric IPv4 or IPv6 address, optionally with a port ("127.0.0.1:8080",
    // "[::1]:8080"). Names are not resolved (that could block past the timeout).
    explicit Ping(std::string_view address, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;
    // Stops a probe still running; never waits for its timeout.
    ~Ping();

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    // Round trip in whole milliseconds once done and answered; -1 while running and when the
    // probe failed (refused, timed out, bad address): check Succeeded() rather than the sign.
    int Time() const { return IsDone() ? time.load(std::memory_order_relaxed) : -1; }
    bool Succeeded() const { return IsDone() && time.load(std::memory_order_relaxed) >= 0; }
    // Why the probe failed; empty while running and on success.
    std::string Error() const { return IsDone() ? error : std::string(); }
    const std::string& Address() const { return address; }

private:
    void Run(std::chrono::milliseconds timeout);
    void Finish(int milliseconds, std::string why);

    std::string address;
    int cancelFd = -1;  // an eventfd the destructor signals to end the wait
    std::string error;  // written by the worker before `done` is released
    std::atomic<int> time{-1};
    std::atomic<bool> done{false};
    std::thread worker;
};

}  // namespace host
