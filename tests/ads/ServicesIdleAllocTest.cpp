// An idle frame of the services object allocates nothing. Its own binary: it replaces the global
// operator new with one that counts the main thread's allocations (the sandbox networks' own
// threads allocate as real clients do).

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/ads/IdleServices.h"

namespace {
thread_local bool countHere = false;
std::atomic<long> allocations{0};

void* Allocate(std::size_t n) {
    if (countHere) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (countHere) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

TEST(ServicesIdleFrame, AllocatesNothing) {
    IdleServices services;
    ASSERT_FALSE(services.components.empty());
    services.Frame();  // anything made once is made now
    countHere = true;
    for (int i = 0; i < 600; ++i) services.Frame();
    countHere = false;
    EXPECT_EQ(allocations.load(), 0);
}

TEST(ServicesIdleFrame, AShowRequestWithNothingReadyAllocatesNothing) {
    IdleServices services;
    auto& ads = services.run.Ads();
    ads.ShowIntersitial("Level Win", KestrelvaneMediation::InterstitialType::Mediation, true, false);
    countHere = true;
    for (int i = 0; i < 100; ++i) ads.ShowIntersitial("Level Win", KestrelvaneMediation::InterstitialType::Mediation, true, false);
    countHere = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
