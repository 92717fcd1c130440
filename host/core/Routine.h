#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartCoroutine(Body());
// it runs at once up to its first wait, then the frame loop resumes it once the wait is over,
// in the routine phase after every Update:
//
//     Routine Blink() {
//         co_await WaitForSeconds{1};          // game time: slows and stops with the time scale
//         co_await WaitForSecondsRealtime{1};  // the unscaled clock
//         co_await NextFrame{};
//         co_await WaitUntil{[this] { return ready; }};
//         co_await Fade();                     // another routine, run to its end
//     }
//
// A routine belongs to the component that started it and ends with it (destroyed, or its object
// deactivated). Waiting routines cost no allocation per frame.
//
// A routine awaiting another goes on as soon as the child ends, in the same pass (at once when
// the child ends without waiting). Stopping the parent leaves the child running to its end, as
// the usual engine does; the parent never resumes.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace host {

class Component;
class Host;

enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;       // the frame in which the routine suspended: never resumed in it
    double until = 0;             // GameTime, RealTime
    const std::function<bool()>* predicate = nullptr;  // Until: lives in the awaiting frame
    std::uint64_t routine = 0;    // Routine: the id of the routine waited for (it resumes the waiter)
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { Destroy(); handle = std::exchange(other.handle, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }
    explicit operator bool() const { return static_cast<bool>(handle); }

    // `co_await Other()` inside a routine runs Other as a routine of the same owner and resumes
    // when it has finished.
    struct Awaiter {
        Routine& child;
        bool await_ready() const noexcept { return !child.handle; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// A wait of some seconds on one of the two clocks: game time (WaitForSeconds, scaled) or the
// unscaled clock (WaitForSecondsRealtime).
template <WaitKind Clock>
struct TimedWait {
    float seconds = 0;
    struct Awaiter {
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {seconds}; }
};
using WaitForSeconds = TimedWait<WaitKind::GameTime>;
using WaitForSecondsRealtime = TimedWait<WaitKind::RealTime>;
template <> void WaitForSeconds::Awaiter::await_suspend(Routine::Handle h) const;
template <> void WaitForSecondsRealtime::Awaiter::await_suspend(Routine::Handle h) const;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    struct Awaiter {
        const std::function<bool()>* predicate;
        bool await_ready() const { return !*predicate || (*predicate)(); }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    // The predicate stays in the awaiting frame (the WaitUntil temporary lives across the
    // suspension), so waiting allocates nothing per frame.
    Awaiter operator co_await() const& { return {&predicate}; }
};

}  // namespace host
