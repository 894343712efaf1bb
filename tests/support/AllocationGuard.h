#pragma once

#include <cstddef>

namespace test
{
// Counts heap allocations made by the current thread while it is alive, so a
// test can prove that a render allocates nothing:
//
//     test::AllocationGuard guard;
//     for (int i = 0; i < 10000; ++i) engine.render (block);
//     EXPECT_EQ (guard.allocations(), 0u);
//
// Global operator new (every form) is counted in every build. malloc, calloc,
// realloc and the aligned forms (used by juce::HeapBlock, AudioBuffer and C
// libraries) are counted too, except in sanitizer builds, where the sanitizer
// owns malloc; countsMalloc() tells which.
// Guards may nest; each counts what happened during its own life.
class AllocationGuard
{
public:
    AllocationGuard() noexcept;
    ~AllocationGuard();

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

    std::size_t allocations() const noexcept;

    static bool countsMalloc() noexcept;

private:
    std::size_t startCount;
};

// The most heap memory the process held at once while it lived, beyond what it
// held when it started: every thread's allocations count, so a test can bound
// what an operation costs in memory, counted rather than timed, background
// threads included:
//
//     test::HeapBytesMeter heap;
//     player.loadFile (file);
//     EXPECT_LT (heap.peakBytes(), 64u << 20);
//
// Works in every build: through the malloc family where the program owns it, and
// through the sanitizer's allocation hooks where a sanitizer does. One meter at a time.
class HeapBytesMeter
{
public:
    HeapBytesMeter() noexcept;
    ~HeapBytesMeter();

    HeapBytesMeter (const HeapBytesMeter&) = delete;
    HeapBytesMeter& operator= (const HeapBytesMeter&) = delete;

    std::size_t peakBytes() const noexcept;

private:
    long long startBytes;
};
}   // namespace test
