/*
 * Replaces the program's heap entry points to keep two separate measures: a per-thread count of
 * allocation requests, taken only while a guard lives on that thread, and a process-wide total of
 * live bytes, whose peak is followed while a meter lives. Operator new notes its request and then
 * goes through malloc, where the bytes are followed. With TWH_COUNT_MALLOC set, the malloc family
 * is defined here and forwards to glibc; otherwise the sanitizer's hooks feed the byte total and
 * only operator new feeds the request count. Both measures are read as differences from a value
 * saved at construction.
 */
#include "support/AllocationGuard.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#if TWH_COUNT_MALLOC
#include <malloc.h>
#endif

namespace
{
// Plain thread_locals with constant initialisation: touching them never allocates.
thread_local int activeGuards = 0;
// Never reset: each guard subtracts the value it started from, so nested guards can share the one
// counter.
thread_local std::size_t allocationCount = 0;
// Set while operator new calls down into malloc, so that one new is counted once and not again by
// the malloc defined below.
thread_local bool insideHook = false;

inline void noteAllocation() noexcept
{
    if (activeGuards > 0 && ! insideHook)
        ++allocationCount;
}

// Process-wide: the heap meter sees every thread. Live bytes are followed from
// the start of the process, so frees of older blocks balance.
std::atomic<long long> liveBytes { 0 };
std::atomic<long long> peakLiveBytes { 0 };
std::atomic<bool> metering { false };

// The total is followed even with no meter alive; only the peak waits for one. A negative change
// cannot raise the peak, so it skips that part.
inline void noteLive (long long change) noexcept
{
    // fetch_add returns the total before the change, so adding the change again gives the total
    // this very call produced, whatever other threads do meanwhile.
    const auto now = liveBytes.fetch_add (change, std::memory_order_relaxed) + change;
    if (change > 0 && metering.load (std::memory_order_relaxed))
    {
        auto peak = peakLiveBytes.load (std::memory_order_relaxed);
        // A failed exchange reloads peak with the stored value, so the loop ends as soon as
        // another thread has recorded a peak at least as high as ours.
        while (now > peak && ! peakLiveBytes.compare_exchange_weak (peak, now, std::memory_order_relaxed))
        {
        }
    }
}
}   // namespace

#if TWH_COUNT_MALLOC
namespace
{
// Null counts as zero bytes, so a failed allocation or a free of null leaves the total as it was.
// The usable size can exceed the size asked for; taking it on both sides keeps allocation and free
// in balance.
inline long long usableSize (void* p) noexcept { return p != nullptr ? static_cast<long long> (malloc_usable_size (p)) : 0; }
}   // namespace
#else
// The sanitizer owns malloc; it tells us of each allocation and free through these hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size (const volatile void*);

namespace
{
void sanitizerMallocHook (const volatile void*, std::size_t size) { noteLive (static_cast<long long> (size)); }
void sanitizerFreeHook (const volatile void* p)
{
    noteLive (-static_cast<long long> (__sanitizer_get_allocated_size (p)));
}
// Installed before main, so every block's free has its allocation counted.
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (sanitizerMallocHook, sanitizerFreeHook) != 0;
}   // namespace
#endif

namespace test
{
// The count is thread-local, so a guard must be asked and destroyed on the thread that made it,
// and it does not see what other threads allocate.
AllocationGuard::AllocationGuard() noexcept : startCount (allocationCount) { ++activeGuards; }
AllocationGuard::~AllocationGuard() { --activeGuards; }
std::size_t AllocationGuard::allocations() const noexcept { return allocationCount - startCount; }

// The peak restarts from the current total before metering goes on. Peak and flag are shared by
// the whole process, so use one meter at a time: a second would restart the first one's peak, and
// the end of either stops the metering.
HeapBytesMeter::HeapBytesMeter() noexcept
{
    startBytes = liveBytes.load();
    peakLiveBytes = startBytes;
    metering = true;
}

HeapBytesMeter::~HeapBytesMeter() { metering = false; }

// The highest rise above the start, not the total: a start at 1000 bytes and a peak of 5000 give
// 4000.
std::size_t HeapBytesMeter::peakBytes() const noexcept
{
    return static_cast<std::size_t> (std::max (0LL, peakLiveBytes.load() - startBytes));
}

// Where this is false, a guard's count covers operator new alone, and a direct malloc goes
// unnoticed by it.
bool AllocationGuard::countsMalloc() noexcept
{
#if TWH_COUNT_MALLOC
    return true;
#else
    return false;
#endif
}
}   // namespace test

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
        // Noted before the call, so a request that fails counts too.
        noteAllocation();
        auto* p = __libc_malloc (size);
        noteLive (usableSize (p));
        return p;
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        auto* p = __libc_calloc (count, size);
        noteLive (usableSize (p));
        return p;
    }

    void* realloc (void* old, std::size_t size)
    {
        noteAllocation();
        // Read first, because the old block may be gone once realloc returns.
        const auto before = usableSize (old);
        auto* p = __libc_realloc (old, size);
        // Null for a nonzero size means failure: the old block is still live and the total must
        // not change. Null for size zero means the old block was freed, so its bytes come off.
        if (p != nullptr || size == 0)
            noteLive (usableSize (p) - before);
        return p;
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        auto* p = __libc_memalign (alignment, size);
        noteLive (usableSize (p));
        return p;
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        auto* p = __libc_memalign (alignment, size);
        noteLive (usableSize (p));
        return p;
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        // A power of two shares no bit with the number below it: 16 & 15 is 0, while 24 & 23 is 16
        // and is refused. On either error the caller's pointer is left untouched.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return 22;   // EINVAL
        auto* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return 12;   // ENOMEM
        noteLive (usableSize (p));
        *out = p;
        return 0;
    }

    void free (void* p)
    {
        // The size must be read while the block is still allocated.
        noteLive (-usableSize (p));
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
    // Asking for at least one byte makes null mean failure only, since new must return a real
    // pointer even for size zero.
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
    // posix_memalign refuses alignments below a pointer's size, so smaller ones are raised to it:
    // 4 becomes 8 where pointers have 8 bytes.
    const auto align = static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*)
                                                                             : static_cast<std::size_t> (alignment);
    if (posix_memalign (&p, align, size == 0 ? 1 : size) != 0)
        p = nullptr;
    // Cleared before the throw; left set, it would hide this thread's later direct mallocs from
    // its guards.
    insideHook = false;
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
}   // namespace

void* operator new (std::size_t size) { return countedNew (size); }
void* operator new[] (std::size_t size) { return countedNew (size); }
// The nothrow forms go through the same counting path and turn its bad_alloc into null.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedNew (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedNew (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedNew (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedNew (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAlignedNew (size, a);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAlignedNew (size, a);
    }
    catch (...)
    {
        return nullptr;
    }
}

// Every form ends in free, which also takes blocks from posix_memalign, so the size and alignment
// arguments are not needed. Deleting lowers the live bytes but never a guard's count.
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
