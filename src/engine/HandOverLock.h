#pragma once

#include <atomic>
#include <thread>

// The lock that hands a set of values (filter coefficients, a design) from the
// message thread to the audio thread.
// Message thread: ScopedWrite spins with compare-and-swap for about twenty quick
// tries, then yields between tries until it holds the lock; it writes the staged
// set while holding it.
// Audio thread: ScopedTryRead tries exactly once and never waits; when the
// writer holds the lock, the audio thread keeps its previous set for this block.
class HandOverLock
{
public:
    bool tryLock() noexcept
    {
        bool expected = false;
        return held.compare_exchange_strong (expected, true, std::memory_order_acquire, std::memory_order_relaxed);
    }

    void lock() noexcept
    {
        constexpr int quickTries = 20;
        for (int attempt = 0; ! tryLock(); ++attempt)
            if (attempt >= quickTries)
                std::this_thread::yield();
    }

    void unlock() noexcept { held.store (false, std::memory_order_release); }

    // Message thread: waits (briefly) for the lock.
    class ScopedWrite
    {
    public:
        explicit ScopedWrite (HandOverLock& l) noexcept : lockToHold (l) { lockToHold.lock(); }
        ~ScopedWrite() { lockToHold.unlock(); }
        ScopedWrite (const ScopedWrite&) = delete;
        ScopedWrite& operator= (const ScopedWrite&) = delete;

    private:
        HandOverLock& lockToHold;
    };

    // Audio thread: one try, no waiting. Check isLocked() before touching the staged set.
    class ScopedTryRead
    {
    public:
        explicit ScopedTryRead (HandOverLock& l) noexcept : lockToTry (l), locked (l.tryLock()) {}
        ~ScopedTryRead()
        {
            if (locked)
                lockToTry.unlock();
        }
        bool isLocked() const noexcept { return locked; }
        ScopedTryRead (const ScopedTryRead&) = delete;
        ScopedTryRead& operator= (const ScopedTryRead&) = delete;

    private:
        HandOverLock& lockToTry;
        const bool locked;
    };

private:
    std::atomic<bool> held { false };
};
