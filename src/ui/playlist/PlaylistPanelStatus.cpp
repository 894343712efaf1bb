// The 100 ms tick, the deck marks and status labels, and the totals.

#include "ui/playlist/PlaylistPanel.h"

#include "ui/look/Palette.h"
#include "ui/playlist/PlaylistTexts.h"

#include <cmath>
#include <utility>

namespace
{
constexpr juce::uint32 remainingOrange = 0xffff9800;
}   // namespace

void PlaylistPanel::timerCallback()
{
    endStaleFileDrag();
    followTrackEnds();
    // Results of the analysis since the last tick, shown together: the rows in
    // sight they changed (the veil over them is painted with them), and the count.
    if (std::exchange (tableDirty, false))
        table.repaint();
    if (analyzing && std::exchange (analysesShown, analysesDone) != analysesDone)
        repaint (analysisCountStrip());
    if (std::exchange (summaryStale, false))
        showSummary();
    updateDeckStatus();
}

void PlaylistPanel::keepPlayButtonsInStep()
{
    for (auto [button, player] : { std::pair { &play1Button, deck1Player }, { &play2Button, deck2Player } })
    {
        const auto plays = player != nullptr && player->isPlaying();
        if (button->getToggleState() != plays)
            button->setToggleState (plays, juce::dontSendNotification);
    }
}


void PlaylistPanel::updateDeckStatus()
{
    if (const auto look = deckMarks.follow (entries); look.rewritten)
    {
        if (look.rowsChanged)
            table.repaint();
        statusShown.entry = -2;   // shown afresh: the entries may have moved under the labels
    }

    if (deckMarks.playingFocus >= 0)
    {
        if (deckMarks.playingFocus != lastScrolledPlayingIndex)
            scrollToPlayingEntry();
        showStatusOf (deckMarks.playingFocus, deckMarks.playingFocusDeck);
        return;
    }
    lastScrolledPlayingIndex = -1;
    if (deckMarks.stoppedFocus >= 0)
        showStatusOf (deckMarks.stoppedFocus, deckMarks.stoppedFocusDeck);
    else
        showStatusOf (currentIndex, currentDeck);
}

// The same for a list none of whose entries is marked (one just read).
void PlaylistPanel::markDecksOnUnmarkedList()
{
    statusShown.entry = -2;   // shown afresh: the list under the labels is another
    deckMarks.markUnmarkedList (entries, [this] (const juce::String& path) { return entryIndexForPath (path); });
    table.repaint();
}

void PlaylistPanel::scrollToPlayingEntry()
{
    lastScrolledPlayingIndex = deckMarks.playingFocus;
    if (const auto row = rowForEntry (deckMarks.playingFocus); row >= 0)
        table.scrollToEnsureRowIsOnscreen (row);
}

// The deck status and remaining time of one entry on one deck; texts are built
// only when what they say changes.
void PlaylistPanel::showStatusOf (int entry, int deck)
{
    StatusShown next;
    if (juce::isPositiveAndBelow (entry, entries.size()) && (deck == 0 || deck == 1))
    {
        const auto* player = deck == 0 ? deck1Player : deck2Player;
        next.entry = entry;
        next.deck = deck;
        next.playing = deckMarks.deck (deck).playing;
        next.remainingSeconds = player == nullptr
                                    ? 0
                                    : PlaylistTexts::wholeSeconds (player->getLengthSeconds() - player->getPositionSeconds());
    }
    if (next.entry == statusShown.entry && next.deck == statusShown.deck && next.playing == statusShown.playing
        && next.remainingSeconds == statusShown.remainingSeconds)
        return;
    statusShown = next;

    if (next.entry < 0)
    {
        nowPlayingLabel.setText ({}, juce::dontSendNotification);
        remainingLabel.setText ({}, juce::dontSendNotification);
        return;
    }
    const auto name = playlistDisplayName (entries.getReference (entry).path);
    nowPlayingLabel.setText ((next.playing ? ">> DECK " : "|| DECK ") + juce::String (deck + 1) + ": " + name,
                             juce::dontSendNotification);
    nowPlayingLabel.setColour (juce::Label::textColourId, Palette::colour (next.playing ? Palette::accent : Palette::textdim));
    remainingLabel.setText (PlaylistTexts::formatRemaining (next.remainingSeconds), juce::dontSendNotification);
    remainingLabel.setColour (juce::Label::textColourId,
                              next.playing ? juce::Colour (remainingOrange) : Palette::colour (Palette::textdim));
}

void PlaylistPanel::updateSummary()
{
    const auto totals = playlistTotalsOf (entries);
    totalSeconds = totals.seconds;
    playedCount = totals.played;
    summaryStale = false;
    showSummary();
}

void PlaylistPanel::lengthChanged (double oldSeconds, double newSeconds)
{
    const auto change = playlistCountedSeconds (newSeconds) - playlistCountedSeconds (oldSeconds);
    if (change == 0.0)
        return;
    totalSeconds += change;
    // Rounding left over from many additions and removals must not show as a length.
    if (totalSeconds < 0.5e-3)
        totalSeconds = 0.0;
    summaryStale = true;
}

void PlaylistPanel::markPlayed (PlaylistEntry& entry)
{
    if (std::exchange (entry.played, true))
        return;
    ++playedCount;
    if (! summaryArea.isEmpty())
        repaint (summaryArea);
}

void PlaylistPanel::showSummary()
{
    totalLabel.setText (PlaylistTexts::formatTotal (totalSeconds, entries.size()), juce::dontSendNotification);
    if (! summaryArea.isEmpty())
        repaint (summaryArea);
}
