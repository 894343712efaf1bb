#include "support/AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
// Plain thread_locals with constant initialisation: touching them never allocates.
thread_local int activeGuards = 0;
thread_local std::size_t allocationCount = 0;
thread_local bool insideHook = false;

inline void noteAllocation() noexcept
{
    if (activeGuards > 0 && ! insideHook)
        ++allocationCount;
}
} // namespace

namespace test
{
AllocationGuard::AllocationGuard() noexcept : startCount (allocationCount) { ++activeGuards; }
AllocationGuard::~AllocationGuard() { --activeGuards; }
std::size_t AllocationGuard::allocations() const noexcept { return allocationCount - startCount; }

bool AllocationGuard::countsMalloc() noexcept
{
#if TWH_COUNT_MALLOC
    return true;
#else
    return false;
#endif
}
} // namespace test

//==============================================================================
// malloc family. glibc exports its real allocator under __libc_* names, so the
// program's own definitions can count and forward.
#if TWH_COUNT_MALLOC
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* old, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (old, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

void free (void* p)
{
    __libc_free (p);
}
}
#endif

//==============================================================================
// operator new/delete: counted here, then served by malloc without counting twice.
namespace
{
void* countedNew (std::size_t size)
{
    noteAllocation();
    insideHook = true;
    void* p = std::malloc (size == 0 ? 1 : size);
    insideHook = false;
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* countedAlignedNew (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    insideHook = true;
    void* p = nullptr;
    const auto align = static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*)
                                                                             : static_cast<std::size_t> (alignment);
    if (posix_memalign (&p, align, size == 0 ? 1 : size) != 0)
        p = nullptr;
    insideHook = false;
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new (std::size_t size) { return countedNew (size); }
void* operator new[] (std::size_t size) { return countedNew (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedNew (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedNew (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedNew (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedNew (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return countedAlignedNew (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return countedAlignedNew (size, a); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
