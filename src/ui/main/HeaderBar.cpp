// The full-control header: its controls' texts, tooltips, toggling,
// look-and-feel faces, colours and initial states, built in the order the
// owner's start-up calls these steps; their places; and the strip, the group
// boxes, RADIO's box, the logo and the pulsing REC and RADIO dots.
#include "ui/main/HeaderBar.h"

#include "ui/look/BinaryResources.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/main/MainMenuItems.h"

#include <cmath>

namespace
{
// The look-and-feel draws controls with this id in its header face.
const juce::String headerFace { "header" };
// Property key under which a button carries the name of its MIDI parameter. PLAYLIST, 1 DECK and 2
// DECKS get one here.
const juce::Identifier midiParam { "midiParam" };
// 1 DECK and 2 DECKS: exactly one is on.
constexpr int deckViewRadioGroup = 77;

constexpr juce::uint32 settingsBlue = 0xff3c7fb8, sessionOrange = 0xffff9800;
constexpr juce::uint32 recRed = 0xffcc2020, recTextOff = 0xffaa4444;

// Only the red, green and blue of the group box colour count, as paintGroupBox() sets its own
// alpha for fill and outline. The highlight keeps its alpha of 8 out of 255, about 3 percent.
constexpr juce::uint32 groupBoxColour = 0xffaaaaaa, topHighlight = 0x08ffffff;
constexpr juce::uint32 recDotColour = 0xffcc2020, radioGlowColour = 0xff22dd44;
// The boxes stand at a fixed height, from 9 down to 43 pixels, whatever the header's height is.
constexpr float boxTop = 9.0f, boxHeight = 34.0f, boxCorner = 4.0f, boxLine = 0.8f;
constexpr float dotSize = 6.0f, glowSize = 10.0f;
// How far below the header the strip's shadow reaches.
constexpr int shadowDepth = 4;

// Alpha from a fraction, clamped to 0..1.
juce::Colour withFraction (juce::Colour colour, double fraction)
{
    // The cast to float picks the overload that takes a fraction; the one for juce::uint8 counts
    // from 0 to 255. The new alpha replaces the colour's own and is not multiplied with it.
    return colour.withAlpha ((float) juce::jlimit (0.0, 1.0, fraction));
}

void paintHeaderStrip (juce::Graphics& g, int width, int headerHeight)
{
    fillVerticalGradient (g, { 0, 0, width, headerHeight }, Palette::colour (Palette::panel), Palette::colour (Palette::bg));

    const auto border = Palette::colour (Palette::border);
    const auto w = (float) width, hh = (float) headerHeight;
    // The shadow fades from half opacity one pixel above the header's lower edge to nothing four
    // pixels below it. With a header height of 52 it fills 51 to 56, and 56 is also the
    // component's height from boundsFor(), so a deeper shadow needs a larger shadowDepth or it is
    // cut off.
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
    // A button that has not been laid out has no width, and a box around it would be meaningless.
    if (first.getWidth() <= 0 || last.getWidth() <= 0)
        return;
    const auto x = first.getX(), right = last.getRight();
    // The buttons must be passed in left to right order, and a group starting at the left edge or
    // beyond it gets no box. For a first button at x 20 and a last one ending at 200, the box runs
    // from 15 to 205, five pixels wider on each side.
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
    // Radio mode shows as a faint fill without an outline, and the other state as an outline
    // without a fill.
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
    // The dot's height is taken off by half to centre it: a button at y 13 with height 26 has its
    // middle at 26, so the dot starts at 23.
    return { (float) button.getX() + fromLeft, (float) button.getY() + (float) button.getHeight() / 2.0f - dotSize / 2.0f };
}

juce::Rectangle<float> glowAround (juce::Point<float> dot)
{
    // The glow is 10 pixels across and the dot 6, so stepping back 2 pixels each way keeps them
    // concentric. Changing either size means changing this offset too.
    return { dot.x - 2.0f, dot.y - 2.0f, glowSize, glowSize };
}

void paintDot (juce::Graphics& g, juce::Point<float> dot, juce::Colour glow, juce::Colour core)
{
    // The glow goes first because it also covers the dot's own area and would tint the core if
    // drawn after it.
    g.setColour (glow);
    g.fillEllipse (glowAround (dot));
    g.setColour (core);
    g.fillEllipse (dot.x, dot.y, dotSize, dotSize);
}

// Shared by paintDots() and the two dot areas, so that the areas stay on the dots when an offset
// changes.
constexpr float recDotFromLeft = 6.0f, radioDotFromLeft = 7.0f;
}   // namespace

HeaderBar::HeaderBar()
{
    // Its empty surface is the owner's: a click there focuses the owner.
    setInterceptsMouseClicks (false, true);
    logo.setImage (juce::ImageCache::getFromMemory (BinaryResources::logoPng, BinaryResources::logoPngSize));
}

HeaderBar::~HeaderBar() = default;

void HeaderBar::addHeaderButton (juce::TextButton& button, const char* tooltip, bool toggles, bool headerId)
{
    // A null tooltip leaves the button's present one alone. EXT IN and the cue device button
    // depend on this, as buildGroups() sets their tooltips before buildCueAndRecording() adds
    // them.
    if (tooltip != nullptr)
        button.setTooltip (tooltip);
    // Without toggling, a click leaves the button's state as it was, and the state has to be set
    // by other code. That suits PLAYLIST and MASTER, which show whether their drawer is open and
    // not the last click.
    button.setClickingTogglesState (toggles);
    if (headerId)
        button.setComponentID (headerFace);
    addAndMakeVisible (button);
}

void HeaderBar::buildGroups()
{
    addHeaderButton (playlistButton, "Show/hide the playlist panel", false, true);
    playlistButton.getProperties().set (midiParam, "view_playlist");
    cueDeviceButton.setTooltip ("Choose the cue / pre-listen output device.");
    cueModeBox.setTooltip ("Cue mode: how the cue / pre-listen bus is routed.");
    extInButton.setTooltip ("Open the external input panel (mic / line settings).");

    addHeaderButton (masterButton, "Show/hide the master output panel (stereo VU meters + master gain)", false, true);
    setButtonColours (masterButton, {}, juce::Colours::white, {}, {});

    addHeaderButton (radioButton, "Switch Deck 1 to internet radio streaming mode", false, true);
    const auto green = Palette::colour (Palette::green);
    setButtonColours (radioButton, green, green, green, juce::Colour (0xff000000));

    addHeaderButton (audioSetupButton, "Audio device settings", false, true);
    setButtonColours (audioSetupButton, {}, {}, juce::Colour (settingsBlue), {});
    addHeaderButton (themeButton, "UI colour theme", false, true);
    setButtonColours (themeButton, {}, {}, juce::Colour (settingsBlue), {});
    addHeaderButton (sessionButton, "Save/Load complete app session (EQ, Crossover, Siren, FX, etc.)", false, true);
    setButtonColours (sessionButton, juce::Colour (0xff0a0f0a), {}, juce::Colour (sessionOrange), {});
    addHeaderButton (initButton, "Reset everything to factory defaults (loaded tracks, samples, all settings)", false, false);
    setButtonColours (initButton, juce::Colour (0xff1a0808), {}, juce::Colour (0xffcc6655), {});
}

void HeaderBar::buildModeButtons()
{
    addHeaderButton (settingsButton, "Settings: Audio, MIDI, Key Assignments, Theme", false, true);
    addHeaderButton (midiLearnButton, "MIDI Learn: press, then click any knob or button to assign a controller", true, true);
    addHeaderButton (keyAssignButton, "Key Assign: press, click any button, then press a keyboard key to assign it", true, true);
    addHeaderButton (micButton, "Microphone / External Input settings", true, true);
    addHeaderButton (lineButton, "Line / stereo input settings", true, true);

    addHeaderButton (oneDeckButton, "Single deck mode - full width player", true, true);
    // JUCE applies a radio group among children of one parent, so both deck buttons must stay
    // direct children of the header. Clicking the one that is already on leaves it on.
    oneDeckButton.setRadioGroupId (deckViewRadioGroup);
    oneDeckButton.getProperties().set (midiParam, "view_1deck");
    addHeaderButton (twoDecksButton, "Two deck mode - side-by-side players for mixing", true, true);
    twoDecksButton.setRadioGroupId (deckViewRadioGroup);
    twoDecksButton.getProperties().set (midiParam, "view_2decks");
    // Sets the button's look only: without a notification no click handler runs, so the matching
    // view has to be applied elsewhere.
    oneDeckButton.setToggleState (true, juce::dontSendNotification);
}

void HeaderBar::buildVinylStopMode()
{
    addHeaderButton (vinylStopModeButton, "Vinyl stop mode: STOP button plays a vinyl deceleration effect", true, false);
    vinylStopModeButton.setToggleState (true, juce::dontSendNotification);
}

void HeaderBar::buildCueAndRecording (const std::function<void()>& beforeClock)
{
    // Item ids must not be 0, which a JUCE combo box reserves for no selection. CUE OFF is chosen
    // below without telling listeners.
    cueModeBox.addItem ("CUE OFF", CueModeBoxItem::off);
    cueModeBox.addItem ("SPLIT L/R", CueModeBoxItem::split);
    cueModeBox.addItem ("EXT DEVICE", CueModeBoxItem::externalDevice);
    cueModeBox.setSelectedId (CueModeBoxItem::off, juce::dontSendNotification);
    addAndMakeVisible (cueModeBox);

    addHeaderButton (extInButton, nullptr, true, false);

    // REC's tooltip and click come with the owner's recording control.
    addHeaderButton (recButton, nullptr, true, true);
    setButtonColours (recButton, juce::Colour (recRed), juce::Colour (recRed), juce::Colour (recTextOff), Palette::colour (Palette::text));
    // The owner's step runs once REC is added and coloured but before the clock label is a child,
    // so anything it adds to the header lies between them in stacking order. It is called without
    // a check, so the caller must pass a function that is not empty.
    beforeClock();

    recordClockLabel.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::bold));
    recordClockLabel.setColour (juce::Label::textColourId, juce::Colour (recRed));
    recordClockLabel.setJustificationType (juce::Justification::centred);
    // Added without being made visible, so the clock stays hidden until it is shown explicitly;
    // ClockWatcher reports that change.
    addChildComponent (recordClockLabel);

    addHeaderButton (cueDeviceButton, nullptr, false, false);
}

// The component is 4 pixels taller than the header so that the shadow falls inside its own bounds;
// a header height of 52 gives 56. paint() takes the same depth off again to find the header's
// height.
juce::Rectangle<int> HeaderBar::boundsFor (int width, int headerHeight) { return { 0, 0, width, headerHeight + shadowDepth }; }

void HeaderBar::describe (MainLayout::Input& in, int rowHeight) const
{
    // A visible clock with an empty text counts as not shown. Only the four fields set here are
    // touched, and the rest of the input is the caller's to fill.
    in.clockShown = recordClockLabel.isVisible() && recordClockLabel.getText().isNotEmpty();
    in.settingsWidth = buttonWidthForText (settingsButton.getButtonText(), rowHeight);
    in.micWidth = buttonWidthForText (micButton.getButtonText(), rowHeight);
    in.lineWidth = buttonWidthForText (lineButton.getButtonText(), rowHeight);
}

void HeaderBar::layOut (const MainLayout::Header& header)
{
    // The rectangles are used as they come, relative to this component. As boundsFor() puts the
    // header at 0, 0, they match its parent's coordinates too.
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &settingsButton, header.settings },
        { &midiLearnButton, header.midiLearn },
        { &keyAssignButton, header.keyAssign },
        { &micButton, header.mic },
        { &lineButton, header.line },
        { &oneDeckButton, header.oneDeck },
        { &twoDecksButton, header.twoDecks },
        { &playlistButton, header.playlist },
        { &masterButton, header.master },
        { &recButton, header.rec },
        { &recordClockLabel, header.clock },
        { &sessionButton, header.session },
        { &radioButton, header.radio },
    };
    for (const auto& [component, bounds] : placed)
        component->setBounds (bounds);

    // Reached through menus and MIDI only.
    for (juce::Component* unplaced : std::initializer_list<juce::Component*> {
             &audioSetupButton, &themeButton, &cueModeBox, &cueDeviceButton, &initButton, &extInButton, &vinylStopModeButton })
        unplaced->setBounds ({});
}

void HeaderBar::paint (juce::Graphics& g)
{
    const auto w = getWidth(), headerHeight = getHeight() - shadowDepth;
    // A component of 4 pixels or less in height is all shadow and has no strip to draw.
    if (w == 0 || headerHeight <= 0)
        return;
    // Gathers the positions and the radio state that the drawing below depends on. A further
    // position or state used there belongs in this record too, or a change in it alone would leave
    // `changed` false. With no isRadioOn set, the radio counts as off.
    const FaceShown shown { { getLocalBounds(), settingsButton.getBounds(), lineButton.getBounds(), oneDeckButton.getBounds(),
                              masterButton.getBounds(), recButton.getBounds(), sessionButton.getBounds(), radioButton.getBounds() },
                            isRadioOn != nullptr && isRadioOn() };
    // The comparison must come before faceDrawn is overwritten, or nothing would ever count as
    // changed.
    const auto changed = ! (shown == faceDrawn);
    faceDrawn = shown;
    face.paint (g, getLocalBounds(), changed, [&] (juce::Graphics& f) {
        // The strip is opaque background for the rest, so it has to be painted before the boxes
        // and the logo.
        paintHeaderStrip (f, w, headerHeight);
        paintGroupBox (f, settingsButton, lineButton);
        paintGroupBox (f, oneDeckButton, masterButton);
        paintGroupBox (f, recButton, sessionButton);
        paintRadioBox (f, radioButton, shown.radioOn);
        // The strip's colour halfway down, where the logo stands.
        logo.draw (f, Palette::colour (Palette::panel).interpolatedWith (Palette::colour (Palette::bg), 0.5f));
    });
}

bool HeaderBar::recDotPulses() const { return recButton.isVisible() && recButton.getToggleState(); }

// Follows the button's own toggle state, whereas RADIO's box in paint() follows isRadioOn, so both
// must be kept in step for dot and box to agree.
bool HeaderBar::radioDotPulses() const { return radioButton.isVisible() && radioButton.getToggleState(); }

// Not called by paint(), because JUCE draws child components after their parent and the buttons
// would cover the dots. The caller has to run this once the buttons are drawn, with the graphics
// origin at the header's top left.
void HeaderBar::paintDots (juce::Graphics& g) const
{
    if (recDotPulses())
    {
        // Swings between 0.2 and 1.0 about once every 1.05 seconds (2 pi / 0.006 ms), so the dot
        // never goes out fully while its glow moves between 0.08 and 0.4.
        const auto p = 0.6 + 0.4 * std::sin (0.006 * juce::Time::getMillisecondCounterHiRes());
        const juce::Colour red (recDotColour);
        paintDot (g, dotOrigin (recButton, recDotFromLeft), withFraction (red, 0.4 * p), withFraction (red, p));
    }
    if (radioDotPulses())
    {
        // Swings between 0 and 1 about once every 2.1 seconds, half as fast as REC. The glow
        // vanishes at the low point, but the core keeps an alpha of at least 0.6.
        const auto p = 0.5 + 0.5 * std::sin (0.003 * (double) juce::Time::getMillisecondCounter());
        paintDot (g, dotOrigin (radioButton, radioDotFromLeft), withFraction (juce::Colour (radioGlowColour), 0.5 * p),
                  withFraction (Palette::colour (Palette::green), 0.6 + 0.4 * p));
    }
}

juce::Rectangle<int> HeaderBar::recDotArea() const
{
    // Covers the glow and not just the dot, rounded outwards to whole pixels. For a button at y 13
    // with height 25 the glow spans 20.5 to 30.5, so the area runs from 20 to 31 and no half pixel
    // is left out.
    return glowAround (dotOrigin (recButton, recDotFromLeft)).getSmallestIntegerContainer();
}

juce::Rectangle<int> HeaderBar::radioDotArea() const
{
    return glowAround (dotOrigin (radioButton, radioDotFromLeft)).getSmallestIntegerContainer();
}

HeaderBar::ClockWatcher::ClockWatcher (HeaderBar& o) : owner (o) { owner.recordClockLabel.addComponentListener (this); }

// JUCE keeps a plain pointer to the listener, so it must be taken off here. The label has to be
// alive still, which means the watcher must be destroyed before it.
HeaderBar::ClockWatcher::~ClockWatcher() { owner.recordClockLabel.removeComponentListener (this); }

// Hears the label being shown or hidden, not a change of its text. The callback is optional.
void HeaderBar::ClockWatcher::componentVisibilityChanged (juce::Component&)
{
    if (owner.onClockShownChanged != nullptr)
        owner.onClockShownChanged();
}
