#pragma once

#include "controls/DeckTransport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class AudioFilePlayer;
class RadioStreamer;

// The compact player's screen and its level meter: what deck 1 plays (a file
// or a radio station), its title scrolling when it is too wide, the time and
// the progress bar a press seeks with, the drop highlight, and the L/R meter.
// refresh() reads what only the engine knows once a tick; repaintChanged()
// then repaints the screen and the meter only when what they show changed.
// Message thread only.
class CompactDisplay final
{
public:
    // Deck 1's player, transport and radio and the radio's level; all outlive
    // this, as does `player`, which is repainted where the screen changes.
    CompactDisplay (const AudioFilePlayer& deck, DeckTransport& transport, const RadioStreamer& radio,
                    const std::atomic<float>& radioLevel, juce::Component& player);

    // The screen, and the meter at the right of `row`.
    void layOut (juce::Rectangle<int> row);
    void paintScreen (juce::Graphics& g);
    void paintMeter (juce::Graphics& g) const;

    // One tick: the texts, the progress and the level as deck 1 (or the
    // radio, when `radio`) has them, then `notice` over them while it shows
    // (empty: none), and the title's scroll.
    void refresh (bool radio, const juce::String& notice);
    // Repaints what the last refresh changed.
    void repaintChanged();

    // A file dragged over the player: the screen says where to drop it.
    void dragEntered (double nowMs);
    void dragMoved (double nowMs);
    void dragEnded();
    // The highlight goes 1.5 s after the last move.
    void endStaleDrag (double nowMs);

    // Seeks deck 1 to the share of the progress bar at `x`.
    void seekTo (int x);

    juce::Rectangle<int> area, meterArea, progressArea;
    bool radioShown = false, seeking = false, dropHighlight = false;
    double lastDragTime = 0.0;   // on the player's clock, at the last drag enter or move
    float level = 0.0f, progress = 0.0f, scrollOffset = 0.0f;
    juce::String titleText, subtitleText, timeText;

private:
    // What the screen and the meter show, as last asked to be painted.
    struct Look
    {
        bool radio = false, plays = false, drop = false, live = false;
        int titleShift = 0, progressPixels = 0;
        juce::String title, subtitle, time, station;
        bool operator== (const Look& o) const
        {
            return radio == o.radio && plays == o.plays && drop == o.drop && live == o.live && titleShift == o.titleShift
                   && progressPixels == o.progressPixels && title == o.title && subtitle == o.subtitle && time == o.time
                   && station == o.station;
        }
        bool operator!= (const Look& o) const { return ! (*this == o); }
    };
    Look currentLook() const;
    void refreshRadioTexts();
    void refreshFileTexts();
    void setTitle (const juce::String& title);
    void paintTexts (juce::Graphics& g, juce::Rectangle<int> d);

    const AudioFilePlayer& deck;
    DeckTransport& transport;
    const RadioStreamer& radio;
    const std::atomic<float>& radioLevel;
    juce::Component& player;
    Look shownLook;
    int shownLitLeds = -1;

    JUCE_DECLARE_NON_COPYABLE (CompactDisplay)
};
