#include "host/device/Ping.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace host {

namespace {

struct Target {
    std::string Host;
    std::string Port;
};

// "1.2.3.4", "1.2.3.4:80", "::1", "[::1]", "[::1]:80".
bool SplitAddress(std::string_view address, Target* target) {
    target->Port = std::to_string(Ping::DEFAULT_PORT);
    if (address.starts_with('[')) {
        auto close = address.find(']');
        if (close == std::string_view::npos) return false;
        target->Host = address.substr(1, close - 1);
        auto rest = address.substr(close + 1);
        if (rest.empty()) return true;
        if (!rest.starts_with(':') || rest.size() == 1) return false;
        target->Port = rest.substr(1);
        return true;
    }
    auto colon = address.find(':');
    if (colon != std::string_view::npos && address.find(':', colon + 1) == std::string_view::npos) {
        target->Host = address.substr(0, colon);
        target->Port = address.substr(colon + 1);
        return !target->Port.empty();
    }
    target->Host = address;  // IPv4 without port, or a bare IPv6 address
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

}  // namespace

Ping::Ping(std::string_view address, std::chrono::milliseconds timeout)
    : address(address), cancelFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    worker = std::thread([this, timeout] { Run(timeout); });
}

Ping::~Ping() {
    if (cancelFd >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(cancelFd, &one, sizeof one);
    }
    if (worker.joinable()) worker.join();
    if (cancelFd >= 0) ::close(cancelFd);
}

void Ping::Finish(int milliseconds, std::string why) {
    error = std::move(why);
    time.store(milliseconds, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

void Ping::Run(std::chrono::milliseconds timeout) {
    if (cancelFd < 0) return Finish(-1, std::string("cannot create the probe's wake-up event: ") + std::strerror(errno));
    Target target;
    if (!SplitAddress(address, &target)) return Finish(-1, "\"" + address + "\" is not an address[:port]");

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (int rc = getaddrinfo(target.Host.c_str(), target.Port.c_str(), &hints, &found); rc != 0) {
        return Finish(-1, "\"" + address + "\" is not a numeric address: " + gai_strerror(rc));
    }
    Fd socket(::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol));
    if (socket.Get() < 0) {
        freeaddrinfo(found);
        return Finish(-1, std::string("cannot open a socket: ") + std::strerror(errno));
    }

    const auto start = std::chrono::steady_clock::now();
    int rc = ::connect(socket.Get(), found->ai_addr, found->ai_addrlen);
    int connectErrno = errno;
    freeaddrinfo(found);
    if (rc != 0 && connectErrno != EINPROGRESS) {
        return Finish(-1, "connect to " + address + " failed: " + std::strerror(connectErrno));
    }
    if (rc != 0) {
        const auto deadline = start + timeout;
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return Finish(-1, "no answer from " + address + " within the time-out");
            pollfd waits[2] = {{socket.Get(), POLLOUT, 0}, {cancelFd, POLLIN, 0}};
            int ready = ::poll(waits, 2, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return Finish(-1, std::string("waiting for the answer failed: ") + std::strerror(errno));
            if (waits[1].revents != 0) return Finish(-1, "stopped before an answer");
            if (ready > 0) break;
        }
        int socketError = 0;
        socklen_t length = sizeof socketError;
        getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &socketError, &length);
        if (socketError != 0) return Finish(-1, "connect to " + address + " failed: " + std::strerror(socketError));
    }
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    Finish(static_cast<int>(std::lround(elapsed.count())), {});
}

}  // namespace host
