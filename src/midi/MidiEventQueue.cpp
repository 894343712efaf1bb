/*
 * Implements a bounded ring in which each slot's sequence number says whose turn it is. Positions
 * only count up and are masked to a slot; push() claims one, fills the slot and publishes it, and
 * pop() hands the slot on to the next lap.
 */
#include "midi/MidiEventQueue.h"

static_assert ((MidiEventQueue::capacity & (MidiEventQueue::capacity - 1)) == 0, "the ring wraps by masking");

MidiEventQueue::MidiEventQueue (std::function<void()> postDrain) : post (std::move (postDrain))
{
    // Slot i starts free for position i.
    for (std::size_t i = 0; i < capacity; ++i)
        slots[i].sequence.store (i, std::memory_order_relaxed);
}

bool MidiEventQueue::push (const Event& event) noexcept
{
    auto position = writePosition.load (std::memory_order_relaxed);
    for (;;)
    {
        auto& slot = slots[position & (capacity - 1)];
        const auto sequence = slot.sequence.load (std::memory_order_acquire);
        // For position 4096, slot 0 holds sequence 1 while its first event is unread (lag -4095,
        // full) and 4096 once popped (lag 0, free). A positive lag means another producer took the
        // position.
        const auto lag = static_cast<std::ptrdiff_t> (sequence) - static_cast<std::ptrdiff_t> (position);
        if (lag == 0)
        {
            // A failed exchange reloads position, so the loop simply tries again.
            if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                slot.event = event;
                // Published only after the event is written; the release pairs with the acquire in
                // pop().
                slot.sequence.store (position + 1, std::memory_order_release);
                break;
            }
        }
        else if (lag < 0)
        {
            // Full: the consumer has not taken the slot a whole ring ago.
            dropped.fetch_add (1, std::memory_order_relaxed);
            return false;
        }
        else
        {
            position = writePosition.load (std::memory_order_relaxed);
        }
    }

    if (! drainPosted.exchange (true, std::memory_order_acq_rel) && post)
        post();
    return true;
}

bool MidiEventQueue::pop (Event& event) noexcept
{
    auto& slot = slots[readPosition & (capacity - 1)];
    // A slot claimed but not yet published also reads as empty, which keeps the order.
    if (slot.sequence.load (std::memory_order_acquire) != readPosition + 1)
        return false;
    event = slot.event;
    slot.sequence.store (readPosition + capacity, std::memory_order_release);
    ++readPosition;
    return true;
}

bool MidiEventQueue::isEmpty() const noexcept
{
    return slots[readPosition & (capacity - 1)].sequence.load (std::memory_order_acquire) != readPosition + 1;
}
