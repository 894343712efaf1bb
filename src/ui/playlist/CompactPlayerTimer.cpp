#include "ui/playlist/CompactPlayerComponent.h"

#include "engine/AudioEngine.h"
#include "platform/PathBytes.h"
#include "ui/look/Palette.h"
#include "ui/main/MinutesSeconds.h"
#include "ui/playlist/CompactPlayerPainters.h"

#include <algorithm>
#include <cmath>

// The 41 ms refresh: it reads what only the engine knows (deck 1's place and
// file, the levels, the radio, the siren's trace, which pads sound), keeps the
// texts and the siren history current and repaints only what shows them; the
// control objects tell the buttons what they hold. Its waits are deadlines on
// clockMs, so they end with the player.

namespace
{
constexpr double dropHighlightMs = 1500.0;
constexpr float marqueeStep = 0.85f;

float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }

bool noticeShows (const CompactPlayerComponent& p)
{
    return p.switchingNotice.isNotEmpty() && p.switchingNoticeUntil > p.clockMs();
}
}   // namespace

void CompactPlayerComponent::timerCallback()
{
    const double now = clockMs();
    if (dropHighlight && now - lastDragTime > dropHighlightMs)
    {
        dropHighlight = false;
        repaint (displayArea.expanded (3));
    }
    if (backgroundSaveDueMs > 0.0 && now >= backgroundSaveDueMs)
    {
        backgroundSaveDueMs = 0.0;
        saveBackgroundColour();
    }

    radioShown = engine.radioMode.load();
    refreshToggleStates();
    refreshPlayButton();
    refreshSirenTrace();
    if (radioShown)
        refreshRadioTexts();
    else
        refreshFileTexts();
    refreshSwitchingNotice();
    if (titleText.isNotEmpty() && (radioShown || deckPlays() || noticeShows (*this)))
        scrollOffset += marqueeStep;
    refreshTooltips();
    refreshSectionButtons();
    refreshEndOfTrack();

    if (! isVisible())
        return;   // shown again, it paints whole
    if (const auto look = currentLook(); look != shownLook)
    {
        shownLook = look;
        repaint (displayArea.expanded (2));
    }
    if (const auto lit = CompactPlayerPainters::litLeds (level); lit != shownLitLeds)
    {
        shownLitLeds = lit;
        repaint (meterArea);
    }
}

CompactPlayerComponent::DisplayLook CompactPlayerComponent::currentLook() const
{
    DisplayLook look;
    look.radio = radioShown;
    look.plays = ! radioShown && deckPlays();
    look.drop = dropHighlight;
    if (radioShown)
    {
        const auto health = engine.radio.health();
        look.live = health.connected && health.buffered;
        look.station = engine.radio.getStationName();
    }
    look.titleShift = CompactPlayerPainters::marqueeShift (titleText, displayArea.getWidth() - 20, scrollOffset);
    look.progressPixels = juce::roundToInt (progress * float (displayArea.getWidth() - 20));
    look.title = titleText;
    look.subtitle = subtitleText;
    look.time = timeText;
    return look;
}

void CompactPlayerComponent::refreshToggleStates()
{
    radioButton.setToggleState (radioShown, juce::dontSendNotification);
    listButton.setToggleState (playlistShown, juce::dontSendNotification);
    crossoverPadsButton.setToggleState (crossoverPadsShown, juce::dontSendNotification);
}

void CompactPlayerComponent::refreshPlayButton()
{
    const bool running = deckPlays();
    playButton.setGlyph (running ? 2 : 1);
    const auto colour = running ? juce::Colour (Palette::getColour (Palette::green)) : juce::Colour (0xff558855);
    if (playButton.getGlyphColour() != colour)
        playButton.setGlyphColour (colour);
}

void CompactPlayerComponent::refreshSirenTrace()
{
    auto& siren = engine.siren;
    const bool sounds = controls.siren.gateOpen() || finiteOr (siren.envelope.load(), 0.0f) > SirenGenerator::silenceThreshold;
    float c = 0.0f;
    if (! sounds)
        sirenTraceActive = false;
    else
    {
        if (! sirenTraceActive)
            sirenTrace.fill (0.0f);
        sirenTraceActive = true;
        const float f = juce::jmax (finiteOr (siren.pitch.load(), 20.0f), 20.0f);
        const float top = f * std::pow (2.0f, finiteOr (siren.modDepth.load(), 0.0f) / 12.0f);
        if (top > f + 0.5f)
            c = juce::jlimit (0.0f, 1.0f, (finiteOr (siren.outputFrequency.load(), f) - f) / (top - f));
    }
    std::move (sirenTrace.begin() + 1, sirenTrace.end(), sirenTrace.begin());
    sirenTrace.back() = c - 0.5f;
    // A silent siren's trace stands still: painted once as it fell silent.
    if (! sirenTraceArea.isEmpty() && (sirenTraceActive || shownTraceActive) && isVisible())
        repaint (sirenTraceArea);
    shownTraceActive = sirenTraceActive;
}

void CompactPlayerComponent::setTitle (const juce::String& title)
{
    if (title == titleText)
        return;
    titleText = title;
    scrollOffset = 0.0f;
}

void CompactPlayerComponent::refreshRadioTexts()
{
    const auto station = engine.radio.getStationName();
    const auto streamTitle = engine.radio.getDisplayText();
    setTitle (streamTitle.isNotEmpty() ? streamTitle : station);
    subtitleText = "ON AIR  -  " + station;
    timeText.clear();
    progress = 0.0f;
    level = finiteOr (engine.radioLevel.load(), 0.0f);
}

void CompactPlayerComponent::refreshFileTexts()
{
    auto& deck = engine.deck1Player;
    const auto path = deck.getCurrentPath();
    const auto file = juce::File::isAbsolutePath (path) ? fileAtPath (path) : juce::File();
    const bool exists = path.isNotEmpty() && file.existsAsFile();
    if (exists)
        setTitle (readableFileName (path, true));
    else
        setTitle (controls.transport.loaded() ? "Ready" : "No file loaded");

    const double length = deck.getLengthSeconds(), position = deck.getPositionSeconds();
    if (length > 0.1)
    {
        if (! seeking)
            progress = static_cast<float> (juce::jlimit (0.0, 1.0, position / length));
        timeText = formatMinutesSeconds (position) + " / " + formatMinutesSeconds (length);
    }
    else
    {
        progress = 0.0f;
        timeText.clear();
    }
    subtitleText = exists ? readableFileName (folderOf (path).getFullPathName()) : juce::String();
    level = finiteOr (deck.peakLevel.load(), 0.0f);
}

// The notice text stays after its deadline (the main component writes both
// fields together); only the deadline says whether it shows.
void CompactPlayerComponent::refreshSwitchingNotice()
{
    if (! noticeShows (*this))
        return;
    setTitle (switchingNotice);
    subtitleText = "RADIO  -  SWITCHING STATION";
}


void CompactPlayerComponent::refreshTooltips()
{
    if (radioShown == lastRadioState)
        return;
    lastRadioState = radioShown;
    previousButton.setTooltip (radioShown ? "Previous radio station" : "Previous / restart");
    nextButton.setTooltip (radioShown ? "Next radio station" : "Next track");
}

// Whether a pad plays only the bank knows; the colours follow the theme too.
void CompactPlayerComponent::refreshSectionButtons()
{
    for (int i = 0; i < padButtons.size(); ++i)
        padButtons[i]->setToggleState (controls.pads.playing (i), juce::dontSendNotification);
    showPads();
}

// A track that played on to its end (deck 1's player counts those ends) steps
// to the next track 200 ms later, while this player is the face on screen and
// neither the radio plays nor the playlist's own auto-advance moves on. A deck
// stopped by hand, by a vinyl stop or by a load is not an end, however close
// to it it stood.
void CompactPlayerComponent::refreshEndOfTrack()
{
    const CompactTrackEnd::Face face { isVisible(), radioShown, playlistAdvancesItself && playlistAdvancesItself() };
    if (trackEnd.tick (clockMs(), face) && onNext)
        onNext();
    if (! radioShown)
        wasPlaying = deckPlays();
}
