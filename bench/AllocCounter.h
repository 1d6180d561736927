// Counts heap allocations in the benchmark binary (a replaced global operator new).
#pragma once

#include <cstdint>

/// Allocations made so far by this process (every operator new).
uint64_t AllocCount();
