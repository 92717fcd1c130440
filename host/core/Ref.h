#pragma once
// Weak references to objects and components. A reference to something destroyed reads as null,
// so a component that holds a reference wired in content can test it before use, the way the
// game code expects, instead of touching freed memory.

#include <cstdint>
#include <utility>

namespace host {

// One per tracked thing; outlives it while references remain.
struct LifeToken {
    bool alive = true;
    std::uint32_t weak = 0;
};

class Tracked {
public:
    Tracked() : token(new LifeToken) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { Expire(); }

    bool Alive() const { return token && token->alive; }
    LifeToken* Token() const { return token; }

protected:
    // Marks the thing dead for every reference; the token goes when the last reference does.
    void Expire() {
        if (!token) return;
        token->alive = false;
        if (token->weak == 0) delete token;
        token = nullptr;
    }

private:
    LifeToken* token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(const Ref& other) { Acquire(other.ptr, other.token); }
    Ref(Ref&& other) noexcept : ptr(other.ptr), token(other.token) { other.ptr = nullptr; other.token = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) { Release(); Acquire(other.ptr, other.token); }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release();
            ptr = other.ptr; token = other.token;
            other.ptr = nullptr; other.token = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { Reset(target); return *this; }
    Ref& operator=(std::nullptr_t) { Release(); return *this; }

    T* Get() const { return (token && token->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset(T* target) {
        Release();
        if (target) Acquire(target, static_cast<const Tracked*>(target)->Token());
    }

private:
    void Acquire(T* p, LifeToken* t) {
        if (!p || !t) return;
        ptr = p; token = t; ++token->weak;
    }
    void Release() {
        if (token) {
            if (--token->weak == 0 && !token->alive) delete token;
        }
        ptr = nullptr; token = nullptr;
    }

    T* ptr = nullptr;
    LifeToken* token = nullptr;
};

}  // namespace host
