#include "platform/physics/BulletHeap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <LinearMath/btAlignedAllocator.h>

// Bullet allocates small blocks when contact pairs come and go (a car rolling onto the next road
// slab). Blocks up to 1 KiB are recycled through free lists here, so that a running game stops
// touching the heap once it has seen its busiest moment; the count is of real heap allocations.

namespace {
constexpr size_t kGrain = 16, kClasses = 64;  // size classes of 16 bytes, up to 1 KiB
std::atomic<int64_t> gBulletAllocations{0};
std::atomic_flag gPoolLock = ATOMIC_FLAG_INIT;
void* gFreeLists[kClasses + 1] = {};

struct PoolGuard {
    PoolGuard() { while (gPoolLock.test_and_set(std::memory_order_acquire)) {} }
    ~PoolGuard() { gPoolLock.clear(std::memory_order_release); }
};

// Each block has a 16-byte header: the free-list link, then the size class and a mark. A block
// without the mark came from before this allocator was installed and goes back to free().
constexpr uint32_t kMark = 0x5EEDB0A7u;

void* Tag(char* raw, uint32_t cls) {
    if (!raw) return nullptr;
    std::memcpy(raw + 8, &cls, 4);
    std::memcpy(raw + 12, &kMark, 4);
    return raw + kGrain;
}

void* PooledAlloc(size_t size) {
    const size_t cls = (size + kGrain - 1) / kGrain;
    if (cls > 0 && cls <= kClasses) {
        {
            PoolGuard guard;
            if (void* block = gFreeLists[cls]) {
                std::memcpy(&gFreeLists[cls], block, sizeof(void*));
                return static_cast<char*>(block) + kGrain;
            }
        }
        gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
        return Tag(static_cast<char*>(std::malloc(cls * kGrain + kGrain)), static_cast<uint32_t>(cls));
    }
    gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return Tag(static_cast<char*>(std::malloc(size + kGrain)), 0);
}

void PooledFree(void* p) {
    if (!p) return;
    char* raw = static_cast<char*>(p) - kGrain;
    uint32_t cls = 0, mark = 0;
    std::memcpy(&mark, raw + 12, 4);
    if (mark != kMark) { std::free(p); return; }
    std::memcpy(&cls, raw + 8, 4);
    if (cls == 0 || cls > kClasses) { std::free(raw); return; }
    PoolGuard guard;
    std::memcpy(raw, &gFreeLists[cls], sizeof(void*));
    gFreeLists[cls] = raw;
}
}  // namespace

void BulletHeap::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(&PooledAlloc, &PooledFree);
        return true;
    }();
    (void)installed;
}

int64_t BulletHeap::Allocations() { return gBulletAllocations.load(std::memory_order_relaxed); }
