// The main component's layout and painting: the header strip with the logo, the
// three group boxes and RADIO's box behind the buttons, and the pulsing REC and
// RADIO dots over them.
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/main/MainComponent.h"

#include <cmath>

namespace
{
constexpr juce::uint32 backgroundTop = 0xff0f0d0b, backgroundBottom = 0xff020604;
constexpr juce::uint32 groupBoxColour = 0xffaaaaaa, topHighlight = 0x08ffffff;
constexpr juce::uint32 recDotColour = 0xffcc2020, radioGlowColour = 0xff22dd44;
constexpr float boxTop = 9.0f, boxHeight = 34.0f, boxCorner = 4.0f, boxLine = 0.8f;
constexpr float dotSize = 6.0f, glowSize = 10.0f;

// Alpha from a fraction, clamped to 0..1.
juce::Colour withFraction (juce::Colour colour, double fraction)
{
    return colour.withAlpha ((float) juce::jlimit (0.0, 1.0, fraction));
}

// A vertical gradient from `top` (first row) to `bottom` (below the last) as
// bands of solid colour, one per distinct 8-bit colour: the pixels of a gradient
// fill at the cost of a few solid fills, only over the rows being repainted.
void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom)
{
    const auto clip = g.getClipBounds().getIntersection (area);
    if (clip.isEmpty())
        return;
    const auto colourAt = [&] (int y) {
        return top.interpolatedWith (bottom, ((float) (y - area.getY()) + 0.5f) / (float) area.getHeight());
    };
    auto bandTop = clip.getY();
    auto colour = colourAt (bandTop);
    for (auto y = bandTop + 1; y <= clip.getBottom(); ++y)
    {
        const auto next = y < clip.getBottom() ? colourAt (y) : colour;
        if (y < clip.getBottom() && next == colour)
            continue;
        g.setColour (colour);
        g.fillRect (clip.getX(), bandTop, clip.getWidth(), y - bandTop);
        bandTop = y;
        colour = next;
    }
}

void paintHeaderStrip (juce::Graphics& g, int width, int headerHeight)
{
    fillVerticalGradient (g, { 0, 0, width, headerHeight }, Palette::colour (Palette::panel), Palette::colour (Palette::bg));

    const auto border = Palette::colour (Palette::border);
    const auto w = (float) width, hh = (float) headerHeight;
    g.setGradientFill ({ border.withAlpha ((juce::uint8) 0x80), 0.0f, hh - 1.0f, border.withAlpha ((juce::uint8) 0), 0.0f, hh + 4.0f, false });
    g.fillRect (0.0f, hh - 1.0f, w, 5.0f);
    g.setColour (border.withAlpha ((juce::uint8) 0x59));
    g.fillRect (0.0f, hh - 0.5f, w, 0.5f);
    g.setColour (juce::Colour (topHighlight));
    g.fillRect (0.0f, 0.0f, w, 1.0f);
}

// The box behind one group, from its first button's left to its last button's right.
void paintGroupBox (juce::Graphics& g, const juce::Component& first, const juce::Component& last)
{
    if (first.getWidth() <= 0 || last.getWidth() <= 0)
        return;
    const auto x = first.getX(), right = last.getRight();
    if (x >= right || x <= 0)
        return;
    const juce::Rectangle<float> box ((float) x - 5.0f, boxTop, (float) (right - x + 10), boxHeight);
    const juce::Colour colour (groupBoxColour);
    g.setColour (colour.withAlpha ((juce::uint8) 0x1a));
    g.fillRoundedRectangle (box, boxCorner);
    g.setColour (colour.withAlpha ((juce::uint8) 0x38));
    g.drawRoundedRectangle (box, boxCorner, boxLine);
}

void paintRadioBox (juce::Graphics& g, const juce::Component& radio, bool radioMode)
{
    if (radio.getWidth() <= 0)
        return;
    const juce::Rectangle<float> box ((float) radio.getX() - 5.0f, boxTop, (float) radio.getWidth() + 10.0f, boxHeight);
    const auto green = Palette::colour (Palette::green);
    if (radioMode)
    {
        g.setColour (green.withAlpha ((juce::uint8) 0x1a));
        g.fillRoundedRectangle (box, boxCorner);
    }
    else
    {
        g.setColour (green.withAlpha ((juce::uint8) 0x2e));
        g.drawRoundedRectangle (box, boxCorner, boxLine);
    }
}

// Top-left of a dot drawn `fromLeft` pixels into a button, vertically centred.
juce::Point<float> dotOrigin (const juce::Component& button, float fromLeft)
{
    return { (float) button.getX() + fromLeft, (float) button.getY() + (float) button.getHeight() / 2.0f - dotSize / 2.0f };
}

juce::Rectangle<float> glowAround (juce::Point<float> dot)
{
    return { dot.x - 2.0f, dot.y - 2.0f, glowSize, glowSize };
}

void paintDot (juce::Graphics& g, juce::Point<float> dot, juce::Colour glow, juce::Colour core)
{
    g.setColour (glow);
    g.fillEllipse (glowAround (dot));
    g.setColour (core);
    g.fillEllipse (dot.x, dot.y, dotSize, dotSize);
}

constexpr float recDotFromLeft = 6.0f, radioDotFromLeft = 7.0f;
} // namespace

void MainComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w == 0 || h == 0)
        return;
    const auto headerHeight = juce::jmin (h, MainLayout::maxHeaderHeight);
    // The header strip covers the background's top rows.
    fillVerticalGradient (g, getLocalBounds().withTrimmedTop (headerHeight), juce::Colour (backgroundTop).interpolatedWith (
                              juce::Colour (backgroundBottom), (float) headerHeight / (float) h), juce::Colour (backgroundBottom));
    paintHeaderStrip (g, w, headerHeight);

    paintGroupBox (g, settingsButton, lineButton);
    paintGroupBox (g, oneDeckButton, masterButton);
    paintGroupBox (g, recButton, sessionButton);
    paintRadioBox (g, radioButton, core.radio.on);
    headerLogo.draw (g);
}

void MainComponent::paintOverChildren (juce::Graphics& g)
{
    if (dotsShown())
        paintHeaderDots (g);
    paintLearnOverlay (g);
}

void MainComponent::paintHeaderDots (juce::Graphics& g)
{
    if (recButton.isVisible() && recButton.getToggleState())
    {
        const auto p = 0.6 + 0.4 * std::sin (0.006 * juce::Time::getMillisecondCounterHiRes());
        const juce::Colour red (recDotColour);
        paintDot (g, dotOrigin (recButton, recDotFromLeft), withFraction (red, 0.4 * p), withFraction (red, p));
    }
    if (radioButton.isVisible() && radioButton.getToggleState())
    {
        const auto p = 0.5 + 0.5 * std::sin (0.003 * (double) juce::Time::getMillisecondCounter());
        paintDot (g, dotOrigin (radioButton, radioDotFromLeft), withFraction (juce::Colour (radioGlowColour), 0.5 * p),
                  withFraction (Palette::colour (Palette::green), 0.6 + 0.4 * p));
    }
}

// The compact player covers the full-control face: nothing of it shows through.
bool MainComponent::dotsShown() const { return compactPlayer == nullptr || ! compactPlayer->isVisible(); }

juce::Rectangle<int> MainComponent::recDotArea() const
{
    return glowAround (dotOrigin (recButton, recDotFromLeft)).getSmallestIntegerContainer();
}

juce::Rectangle<int> MainComponent::radioDotArea() const
{
    return glowAround (dotOrigin (radioButton, radioDotFromLeft)).getSmallestIntegerContainer();
}

void MainComponent::resized()
{
    // The compact player takes everything; the full-control face keeps its last
    // layout underneath.
    if (compactMode && compactPlayer != nullptr)
    {
        compactPlayer->setBounds (getLocalBounds());
        return;
    }

    const auto rowHeight = MainLayout::headerRowHeight (getHeight());
    MainLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    in.eqExpanded = eqExpanded;
    in.sirenExpanded = sirenExpanded;
    in.delayReverbExpanded = delayReverbExpanded;
    in.crossoverExpanded = crossoverExpanded;
    in.clockShown = recordClockLabel.isVisible() && recordClockLabel.getText().isNotEmpty();
    in.playlistInDrawer = playlistInDrawer;
    in.playlistExpanded = playlistExpanded;
    in.settingsWidth = buttonWidthForText (settingsButton.getButtonText(), rowHeight);
    in.micWidth = buttonWidthForText (micButton.getButtonText(), rowHeight);
    in.lineWidth = buttonWidthForText (lineButton.getButtonText(), rowHeight);
    const auto layout = MainLayout::compute (in);

    layOutHeader (layout.header);
    deckContainer->setBounds (layout.deckContainer);
    // Each panel takes its rectangle of `layout` here: the docked playlist (shown
    // or hidden as the layout says), the delay and reverb; the sample-pad panel
    // gets none.
    layOutDockedPlaylist (layout);
    if (eqPanel != nullptr)
        eqPanel->setBounds (layout.equaliser);
    if (reverbPanel != nullptr)
        reverbPanel->setBounds (layout.reverb);
    if (delayPanel != nullptr)
        delayPanel->setBounds (layout.delay);
    if (sirenPanel != nullptr)
        sirenPanel->setBounds (layout.siren);
    if (crossoverPanel != nullptr)
        crossoverPanel->setBounds (layout.crossover);
    popOutButton.setBounds (layout.popOutButton);
    popOutButton.setButtonText (layout.popOutText);
    // Its legend is written on the playlist's panel, or beside it on the window's
    // dark background, whose lightest end its ink must read on.
    if (layout.playlistVisible && layout.playlist.contains (layout.popOutButton.getCentre()))
        popOutButton.getProperties().remove ("legendGround");
    else
        popOutButton.getProperties().set ("legendGround", (juce::int64) juce::Colour (backgroundTop).getARGB());
    popOutButton.toFront (false);
}

// Docked, the playlist takes the column's room under the decks, and hides when
// less than 60 pixels are left. In its drawer or the compact player their own
// layout places it.
void MainComponent::layOutDockedPlaylist (const MainLayout::Result& layout)
{
    if (playlistPanel == nullptr || ! layout.playlistPlaced || playlistInCompactPlayer)
        return;
    playlistPanel->setBounds (layout.playlist);
    playlistPanel->setVisible (layout.playlistVisible);
}

void MainComponent::layOutHeader (const MainLayout::Header& header)
{
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &settingsButton, header.settings }, { &midiLearnButton, header.midiLearn }, { &keyAssignButton, header.keyAssign },
        { &micButton, header.mic },           { &lineButton, header.line },           { &oneDeckButton, header.oneDeck },
        { &twoDecksButton, header.twoDecks }, { &playlistButton, header.playlist },   { &masterButton, header.master },
        { &recButton, header.rec },           { &recordClockLabel, header.clock },    { &sessionButton, header.session },
        { &radioButton, header.radio },
    };
    for (const auto& [component, bounds] : placed)
        component->setBounds (bounds);

    // Reached through menus and MIDI only.
    for (juce::Component* unplaced : std::initializer_list<juce::Component*> {
             &audioSetupButton, &themeButton, &cueModeBox, &cueDeviceButton, &initButton, &extInButton, &vinylStopModeButton })
        unplaced->setBounds ({});
}
