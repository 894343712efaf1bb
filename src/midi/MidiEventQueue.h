#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

// Control changes and notes from the MIDI thread to the message thread, through
// a fixed ring, so a controller that sends faster than the targets can follow
// never grows memory: when the ring is full, new events are dropped and counted.
// The consumer is told through one posted call at a time: push() posts only
// when no drain is pending, so a flood costs one message, not one per event.
//
// Any thread, lock-free, never allocates: push() (except inside the one post
// it makes when none is pending).
// Message thread (the one consumer): pop(), isEmpty(), beginDrain(), claimDrainPost().
// Any thread: drops().
class MidiEventQueue
{
public:
    struct Event
    {
        int number = 0;       // controller 0..127, or note + 128
        int channel = 0;      // 0..15
        int value = 0;        // 0..127
        int generation = 0;   // the learn generation when the event arrived
    };

    static constexpr std::size_t capacity = 4096;

    // `postDrain` is called (from the pushing thread) whenever a drain must be
    // scheduled; it hands the consumer's drain to the message thread.
    explicit MidiEventQueue (std::function<void()> postDrain);

    // False when the ring was full: the event is dropped and counted.
    bool push (const Event& event) noexcept;

    // Called by the drain before it pops: events pushed from now on post again.
    void beginDrain() noexcept { drainPosted.store (false, std::memory_order_release); }
    // The oldest event; false when empty.
    bool pop (Event& event) noexcept;
    // True when the caller must post the next drain itself: a drain that left
    // work behind claims the one pending post, so pushes do not post again.
    bool claimDrainPost() noexcept { return ! drainPosted.exchange (true, std::memory_order_acq_rel); }
    bool isEmpty() const noexcept;
    std::uint64_t drops() const noexcept { return dropped.load (std::memory_order_relaxed); }

private:
    // One slot of a bounded multi-producer ring: its sequence tells whether a
    // producer may fill it (== position) or the consumer may take it (== position + 1).
    struct Slot
    {
        std::atomic<std::size_t> sequence { 0 };
        Event event;
    };

    std::array<Slot, capacity> slots;
    alignas (64) std::atomic<std::size_t> writePosition { 0 };
    alignas (64) std::size_t readPosition = 0;
    std::atomic<bool> drainPosted { false };
    std::atomic<std::uint64_t> dropped { 0 };
    std::function<void()> post;
};
