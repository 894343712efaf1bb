/*
 * Puts the decks' state into the labels. update() lets the marks follow the decks, chooses the one
 * entry in focus and hands it to show(), which compares it with what the labels last said and
 * builds texts only for a difference. markUnmarkedList() only resets that comparison, so the
 * labels take up the new list at the next update().
 */
#include "ui/playlist/PlaylistStatusStrip.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/PlaylistTexts.h"

namespace
{
constexpr juce::uint32 remainingOrange = 0xffff9800;

void setUpStatusLabel (juce::Label& label, juce::Font font, juce::Colour colour, juce::Justification where)
{
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setJustificationType (where);
}
}   // namespace

PlaylistStatusStrip::PlaylistStatusStrip (AudioFilePlayer* deck1, AudioFilePlayer* deck2, PlaylistTrackList& entries,
                                          PlaylistTableModel& tableRows, juce::TableListBox& tableShown)
    : marks (deck1, deck2), deck1Player (deck1), deck2Player (deck2), list (entries), rows (tableRows), table (tableShown)
{
    setUpStatusLabel (nowPlayingLabel, makeMonoFont (14.0f, true), Palette::colour (Palette::textdim),
                      juce::Justification::centredLeft);
    setUpStatusLabel (remainingLabel, makeMonoFont (19.0f, true), juce::Colour (remainingOrange),
                      juce::Justification::centredRight);
    setUpStatusLabel (totalLabel, makeMonoFont (11.0f, false), Palette::colour (Palette::text),
                      juce::Justification::centredRight);
}

void PlaylistStatusStrip::addTo (juce::Component& parent)
{
    for (auto* label : { &nowPlayingLabel, &remainingLabel, &totalLabel })
        parent.addChildComponent (label);
    remainingLabel.setVisible (true);
    totalLabel.setVisible (true);
}

void PlaylistStatusStrip::update()
{
    if (const auto look = marks.follow (list.entriesToMark()); look.rewritten)
    {
        if (look.rowsChanged)
            table.repaint();
        // -2 and not -1, because show() uses entry -1 for empty labels: a reset to -1 could equal
        // that state and leave old text standing. -2 equals nothing show() can build.
        shown.entry = -2;   // shown afresh: the entries may have moved under the labels
    }

    if (marks.playingFocus >= 0)
    {
        // Scrolls once per playing entry. Without this check each update would pull the table back
        // while the user looks elsewhere in the list.
        if (marks.playingFocus != lastScrolledPlayingIndex)
        {
            // Noted even when the entry has no row, so a playing entry that is filtered out is not
            // scrolled to later when the filter goes.
            lastScrolledPlayingIndex = marks.playingFocus;
            if (const auto row = rows.rowForEntry (marks.playingFocus); row >= 0)
                table.scrollToEnsureRowIsOnscreen (row);
        }
        show (marks.playingFocus, marks.playingFocusDeck);
        return;
    }
    // Forgotten once nothing plays, so the same entry started again is scrolled to again.
    lastScrolledPlayingIndex = -1;
    if (marks.stoppedFocus >= 0)
        show (marks.stoppedFocus, marks.stoppedFocusDeck);
    else
        show (list.currentIndex, list.currentDeck);
}

void PlaylistStatusStrip::markUnmarkedList()
{
    shown.entry = -2;   // shown afresh: the list under the labels is another
    marks.markUnmarkedList (list.entriesToMark(), [this] (const juce::String& path) { return list.entryIndexForPath (path); });
    table.repaint();
}

void PlaylistStatusStrip::show (int entry, int deck)
{
    Shown next;
    // Guards the entry read further down. Out of range, `next` keeps its defaults (entry -1),
    // which means empty labels.
    if (juce::isPositiveAndBelow (entry, list.size()) && (deck == 0 || deck == 1))
    {
        const auto* player = deck == 0 ? deck1Player : deck2Player;
        next.entry = entry;
        next.deck = deck;
        next.playing = marks.deck (deck).playing;
        // Whole seconds keep the comparison below equal between ticks: 187.9 and 187.2 seconds
        // left both give 187, and no text is built.
        next.remainingSeconds = player == nullptr
                                    ? 0
                                    : PlaylistTexts::wholeSeconds (player->getLengthSeconds() - player->getPositionSeconds());
    }
    if (next.entry == shown.entry && next.deck == shown.deck && next.playing == shown.playing
        && next.remainingSeconds == shown.remainingSeconds)
        return;
    shown = next;

    if (next.entry < 0)
    {
        nowPlayingLabel.setText ({}, juce::dontSendNotification);
        remainingLabel.setText ({}, juce::dontSendNotification);
        return;
    }
    const auto name = playlistDisplayName (list.all().getReference (entry).path);
    // Decks count from 0 here and from 1 on screen: deck 0 reads "DECK 1".
    nowPlayingLabel.setText ((next.playing ? ">> DECK " : "|| DECK ") + juce::String (deck + 1) + ": " + name,
                             juce::dontSendNotification);
    nowPlayingLabel.setColour (juce::Label::textColourId, Palette::colour (next.playing ? Palette::accent : Palette::textdim));
    remainingLabel.setText (PlaylistTexts::formatRemaining (next.remainingSeconds), juce::dontSendNotification);
    remainingLabel.setColour (juce::Label::textColourId,
                              next.playing ? juce::Colour (remainingOrange) : Palette::colour (Palette::textdim));
}

void PlaylistStatusStrip::showTotal (double totalSeconds, int entries)
{
    totalLabel.setText (PlaylistTexts::formatTotal (totalSeconds, entries), juce::dontSendNotification);
}
