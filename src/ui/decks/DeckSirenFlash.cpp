/*
 * Marks one siren slot for a fixed time and draws a fading highlight over its button. A flash
 * stores only a slot and an end time; repaint requests keep it moving, and painting derives the
 * brightness from the time left.
 */
#include "ui/decks/DeckSirenFlash.h"

#include "ui/decks/DeckHighlight.h"
#include "ui/decks/DeckSirenSlots.h"

#include <cmath>

namespace
{
constexpr juce::uint32 flashLengthMs = 1100, flashGreen = 0xff22dd66;
constexpr float flashMs = 1100.0f;
}   // namespace

DeckSirenFlash::DeckSirenFlash (juce::Component& deckPanel, const Buttons& slotButtons,
                                const std::function<juce::uint32()>& panelClock)
    : panel (deckPanel), buttons (slotButtons), clock (panelClock)
{
}

void DeckSirenFlash::flash (int slotToFlash)
{
    if (! DeckSirenSlots::isSlot (slotToFlash))
        return;
    slot = slotToFlash;
    untilMs = clock() + flashLengthMs;
    panel.repaint();
}

void DeckSirenFlash::keepPainted()
{
    if (! DeckSirenSlots::isSlot (slot))
        return;
    // Requested before the slot is cleared below, so the call that ends the flash also wipes its
    // last frame.
    panel.repaint (buttons[(size_t) slot].getBounds().expanded (4));
    // A slot with no size is never painted: the flash must end here too.
    if (clock() >= untilMs)
        slot = -1;
}

void DeckSirenFlash::paint (juce::Graphics& g)
{
    if (slot < 0)
        return;
    const auto now = clock();
    if (now >= untilMs)
    {
        slot = -1;
        return;
    }
    if (slot >= (int) buttons.size())
        return;
    const auto& button = buttons[(size_t) slot];
    if (button.getWidth() < 5)
        return;
    const auto f = juce::jlimit (0.0f, 1.0f, (float) (untilMs - now) / flashMs);
    // The sine swings between 0.45 and 1 about every 314 ms, scaled by f: with 550 ms left, f is
    // 0.5 and the pulse runs from 0.225 to 0.5.
    const auto pulse = (float) ((std::sin (0.02 * (double) now) * 0.5 + 0.5) * 0.55 + 0.45) * f;
    const juce::Colour green (flashGreen);
    paintDeckHighlight (g, button.getBounds().toFloat(), 4.0f, green.withAlpha (0.3f * pulse), green.withAlpha (pulse));
}
