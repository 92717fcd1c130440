// Steady frames of an aiming and of a flying lancer allocate nothing. Its own binary: it replaces
// the global operator new with one that counts.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/lancer/LancerFixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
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

namespace lancertest {
namespace {

using host::TouchPhase;

class LancerFrames : public LancerTest {
protected:
    // Allocations of `frames` frames, each pushing one touch event when `phase` is set.
    long Count(int frames, bool drag) {
        allocations = 0;
        counting = true;
        for (int i = 0; i < frames; ++i) {
            if (drag) input->PushTouch(0, TouchPhase::Moved, {500.0f + (i % 50), 500});
            Frames(1);
        }
        counting = false;
        return allocations.load();
    }
};

TEST_F(LancerFrames, AimingAllocatesNothing) {
    // A far wall keeps the side rays and the forward ray hitting something.
    Load(Wall("Far", 0, 400, 2000, 1));
    Touch(TouchPhase::Began, {500, 500});
    Count(30, true);  // warm-up: pools and buffers reach their size
    EXPECT_EQ(Count(200, true), 0);
    EXPECT_EQ(Lancer().lancerStateIs, State::Aim);
}

TEST_F(LancerFrames, FlyingAllocatesNothing) {
    Load(Wall("Far", 0, 4000, 2000, 1));
    Launch();
    Count(30, false);
    EXPECT_EQ(Count(200, false), 0);
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
}

}  // namespace
}  // namespace lancertest
