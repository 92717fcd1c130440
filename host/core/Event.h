#pragma once
// Lists of callbacks. `Event` is the kind wired in content (OnDeathEvent, OnBroken, ...):
// listeners set in the level design, each a named operation on a target, run in their order and
// then the listeners added from code. `Signal<Args...>` is the plain in-code event with ordered
// listeners (low-memory notification, remote values fetched, ...).

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/core/Ref.h"

namespace host {

class Object;

// The argument a wired operation may take.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

class OperationVisitor;

class Event {
public:
    struct Listener {
        Ref<Object> target;
        std::string component;  // type name on the target; empty: an operation of the object itself
        std::string operation;
        OpArg argument;
        std::string origin;     // where it was wired, for error reports
    };

    void AddListener(std::function<void()> callback) { runtime.push_back(std::move(callback)); }
    void RemoveAllListeners() { runtime.clear(); }
    void AddPersistent(Listener listener) { persistent.push_back(std::move(listener)); }
    const std::vector<Listener>& Persistent() const { return persistent; }
    std::vector<Listener>& Persistent() { return persistent; }
    std::size_t ListenerCount() const { return persistent.size() + runtime.size(); }

    // Wired listeners first, in their order, then the code listeners. A listener whose target
    // is gone or whose operation does not exist is reported and skipped.
    void Invoke();

private:
    std::vector<Listener> persistent;
    std::vector<std::function<void()>> runtime;
};

// Calls a named operation on an object or one of its components; reports a missing one.
bool InvokeOperation(Object& target, const std::string& component, const std::string& operation,
                     const OpArg& argument, const std::string& origin);

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    int Connect(Handler handler) {
        handlers.push_back({++lastId, std::move(handler)});
        return lastId;
    }
    void Disconnect(int id) {
        for (auto& h : handlers)
            if (h.first == id) h.second = nullptr;
    }
    void Clear() { handlers.clear(); }
    std::size_t Size() const {
        std::size_t n = 0;
        for (auto& h : handlers) n += h.second ? 1 : 0;
        return n;
    }

    // Listeners added while raising are called from the next raise on; removed ones not at all.
    void operator()(Args... args) {
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers[i].second) {
                auto handler = handlers[i].second;  // a listener may disconnect itself
                handler(args...);
            }
        }
        std::erase_if(handlers, [](const auto& h) { return !h.second; });
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

}  // namespace host
