// Counts heap allocations of the benchmark binary: every operator new (plain, array, aligned,
// nothrow) and every C heap call (malloc, calloc, realloc, aligned_alloc, posix_memalign,
// memalign), counted once each, on the thread that makes them.
#pragma once

#include <cstdint>

/// Allocations made so far by the calling thread.
uint64_t AllocCount();
