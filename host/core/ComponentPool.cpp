// The pools components are made from (see Component::operator new).

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "host/core/Component.h"

namespace host {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the sanitizers every component is a heap block of its own, so a use after free is seen.
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

constexpr std::size_t GRAIN = 16;        // sizes are rounded up to this
constexpr std::size_t LARGEST = 1024;    // larger components use the heap
constexpr std::size_t CHUNK_BYTES = 64 * 1024;

class Pools {
public:
    void* Take(std::size_t size) {
        const std::size_t cls = (size + GRAIN - 1) / GRAIN;
        std::lock_guard lock(mutex);
        FreeBlock*& head = free[cls];
        if (!head) Grow(cls);
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    void Give(void* p, std::size_t size) {
        const std::size_t cls = (size + GRAIN - 1) / GRAIN;
        std::lock_guard lock(mutex);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[cls];
        free[cls] = b;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    void Grow(std::size_t cls) {
        const std::size_t block = cls * GRAIN;
        const std::size_t count = CHUNK_BYTES / block;
        chunks.push_back(std::make_unique<std::byte[]>(block * count));
        std::byte* base = chunks.back().get();
        // Handed out from the start of the chunk on, in address order.
        for (std::size_t i = count; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(base + i * block);
            b->next = free[cls];
            free[cls] = b;
        }
    }

    // Components are made on the main thread; the lock only keeps a stray use sound.
    std::mutex mutex;
    FreeBlock* free[LARGEST / GRAIN + 1] = {};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
};

Pools& ThePools() {
    // Never destroyed: a component may be freed during static destruction.
    static Pools* pools = new Pools;
    return *pools;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!POOLED || size > LARGEST) return ::operator new(size);
    return ThePools().Take(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!POOLED || size > LARGEST) {
        ::operator delete(p);
        return;
    }
    ThePools().Give(p, size);
}

}  // namespace host
