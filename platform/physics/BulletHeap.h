// Bullet's heap: its small blocks are recycled through free lists, so that a running game stops
// touching the heap once it has seen its busiest moment. Installed before the first Bullet object.
#pragma once

#include <cstdint>

class BulletHeap {
public:
    /// Routes Bullet's allocations through the pool (once; before any Bullet object exists).
    static void Install();
    /// Real heap allocations made for Bullet so far.
    static int64_t Allocations();
};
