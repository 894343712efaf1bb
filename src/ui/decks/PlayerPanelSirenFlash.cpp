// The flash that marks a stored siren slot: set here, kept painted by the
// deck timer, drawn over the children (PlayerPanelPaint.cpp).
#include "ui/decks/PlayerPanel.h"

#include "ui/decks/QuietShow.h"

namespace
{
constexpr juce::uint32 flashLengthMs = 1100;
}   // namespace

void PlayerPanel::showSirenSlotHeld (int slot)
{
    for (int i = 0; i < (int) sirenSlotButtons.size(); ++i)
        showToggleQuietly (sirenSlotButtons[(size_t) i], i == slot);
}

void PlayerPanel::flashSirenSlot (int slot)
{
    if (! DeckSirenSlots::isSlot (slot))
        return;
    flashSlot = slot;
    flashUntilMs = panelClock() + flashLengthMs;
    repaint();
}

// The flash fades as the counter runs; paintOverChildren ends it.
void PlayerPanel::keepSirenFlashPainted()
{
    if (! DeckSirenSlots::isSlot (flashSlot))
        return;
    repaint (sirenSlotButtons[(size_t) flashSlot].getBounds().expanded (4));
    // A slot with no size is never painted: the flash must end here too.
    if (panelClock() >= flashUntilMs)
        flashSlot = -1;
}
