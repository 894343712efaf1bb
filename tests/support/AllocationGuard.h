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
} // namespace test
