// The C heap is replaced by counting wrappers around glibc's own allocator; operator new and
// delete go through it, so each allocation counts once whatever way it was asked for.
#include "AllocCounter.h"

#include <cerrno>
#include <cstddef>
#include <new>

extern "C" {
// These glibc entry points lie beneath the public names, so the wrappers below can forward to them
// without calling themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Initial-exec TLS of the program itself: reading it never allocates.
thread_local uint64_t t_allocs = 0;
}

// Nothing resets the total, so a caller subtracts two readings taken on the same thread.
uint64_t AllocCount() { return t_allocs; }

extern "C" {
void* malloc(size_t n) {
    ++t_allocs;
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    ++t_allocs;
    return __libc_calloc(count, n);
}
// Each call adds one, even if the block shrinks, stays in place or the request fails.
void* realloc(void* p, size_t n) {
    ++t_allocs;
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    ++t_allocs;
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    ++t_allocs;
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    // The alignment must be a power of two no smaller than a pointer: 24 & 23 leaves 16 and is
    // refused, 32 & 31 leaves 0 and passes. A refusal returns before the counter moves.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    ++t_allocs;
    void* p = __libc_memalign(alignment, n);
    // Failure is reported by the return value alone and leaves *out untouched, though the attempt
    // has been counted.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {
void* Allocate(std::size_t n) {
    // A zero size becomes 1, so null can only mean failure. The malloc wrapper does the counting;
    // another increment here would count twice.
    if (void* p = malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (void* p = memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// Calls malloc directly because a throw from Allocate would end the program in a noexcept
// function; failure returns null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return memalign(static_cast<std::size_t>(a), n ? n : 1);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return memalign(static_cast<std::size_t>(a), n ? n : 1);
}
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
// Size and alignment can be ignored, since glibc's free also takes blocks from memalign.
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }
