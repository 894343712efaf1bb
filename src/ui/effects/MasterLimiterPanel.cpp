/*
 * Puts the master gain and the limiter's settings on knobs and buttons, and follows the output and
 * gain reduction levels. User moves go to MasterControls; changes come back through
 * masterChanged(), which sets the widgets without notifying, so nothing is written a second time.
 * Apart from that, a timer reads the levels the engine and limiter publish, applies rise, hold and
 * fall, and repaints the meter column when a value moved. Closing the drawer stops that timer and
 * clears the meters.
 */
#include "ui/effects/MasterLimiterPanel.h"

#include "ui/effects/PanelColours.h"
#include "ui/look/KeptPictures.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <array>
#include <cmath>
#include <tuple>

namespace
{
// A gain of 0.0001 is -80 dB; anything lower reads "-inf dB".
constexpr double silentMaster = 0.0001;
// The reduction that fills the meter: 9 dB of it fills half.
constexpr float grScaleDb = 18.0f;
constexpr int peakHoldTicks = 30;
// Factors applied once per timer tick, so the speed of the fall also depends on timerIntervalMs. A
// level of 1.0 is down to about 0.2 after ten ticks of silence.
constexpr float levelFall = 0.85f, peakFall = 0.95f, grFall = 0.9f, grRawFall = 0.92f;
constexpr juce::uint32 presetTextOff = 0xff8a7030, presetOn = 0xffff9800, presetTextOn = 0xff060400;

// Levels fall geometrically; below this they are gone, so the column stops repainting.
constexpr float flushBelow = 1.0e-6f;

// From 1.0 at 0.85 a tick, a level reaches exact zero after 86 ticks; from then on the comparison
// in timerCallback() finds no change.
float flushed (float value) { return value < flushBelow ? 0.0f : value; }

double finiteOr (double value, double fallback) { return std::isfinite (value) ? value : fallback; }

float meterInput (const std::atomic<float>& published)
{
    const auto v = published.load();
    // An infinite level would never fall again, since infinity times any fall factor is still
    // infinity. Such readings count as silence, and so do negative ones.
    return std::isfinite (v) ? std::max (v, 0.0f) : 0.0f;
}

// A typed entry that is not a number (words, "nan", an empty field) keeps the value.
double typedOrCurrent (const juce::String& text, double current)
{
    if (text.trim().isEmpty())
        return current;
    return parseTypedKnobValue (text).value_or (current);
}

// MASTER and CEILING show decibels, so what is typed into them is decibels too:
// "-6" halves the mix instead of silencing it.
double typedDbAsGain (const juce::String& text, double current, bool minusInfinityIsSilence)
{
    // Tested before parsing, since this entry means silence rather than a number. Only MASTER
    // passes true; the ceiling has no silent setting.
    if (minusInfinityIsSilence && text.trim().startsWithIgnoreCase ("-inf"))
        return 0.0;
    if (text.trim().isEmpty())
        return current;
    const auto dB = parseTypedKnobValue (text);
    // The floor of -1000 replaces JUCE's default of -100 dB, at or below which the gain would
    // become exactly 0. Typing -6 gives about 0.501. Unreadable text keeps the current value.
    return dB.has_value() ? juce::Decibels::decibelsToGain (*dB, -1000.0) : current;
}

void holdPeak (float& peak, int& holdTicks, float level)
{
    // An equal level also restarts the hold, so a steady tone keeps its peak mark still.
    if (level >= peak)
    {
        peak = level;
        holdTicks = peakHoldTicks;
        return;
    }
    // A peak of 0.8 stays put for 29 quieter ticks and drops to 0.76 on the 30th. The counter is
    // then held at zero, so the peak falls on each further tick until a level reaches it.
    if (--holdTicks <= 0)
    {
        holdTicks = 0;
        peak = flushed (peak * peakFall);
    }
}
}   // namespace

MasterLimiterPanel::MasterLimiterPanel (AudioEngine& engineToUse, MasterControls& masterControls)
    : engine (engineToUse), limiter (&engineToUse.limiter), controls (masterControls)
{
    buildKnobs();
    buildButtons();
    showKnee (controls.knee());
    // Registered only once all widgets exist and show their values, because masterChanged()
    // touches nearly all of them.
    controls.addListener (this);
    setWantsKeyboardFocus (false);
    setSize (defaultWidth, defaultHeight);
    startTimer (timerIntervalMs);
}

MasterLimiterPanel::~MasterLimiterPanel()
{
    // Taken off the list before the members go, so the controls cannot call a panel that is being
    // destroyed.
    controls.removeListener (this);
    stopTimer();
}

juce::String MasterLimiterPanel::masterText (double gain)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also reads as
    // "-inf dB".
    if (! (gain >= silentMaster))
        return "-inf dB";
    return juce::String (20.0 * std::log10 (gain), 1) + " dB";
}

juce::String MasterLimiterPanel::ceilingText (double gain)
{
    // The floor keeps the logarithm finite, so a gain of 0 reads "-80.0 dB". A value that is not
    // finite reads as 1.0, which is "0.0 dB".
    return juce::String (20.0 * std::log10 (std::max (finiteOr (gain, 1.0), 0.0001)), 1) + " dB";
}

juce::String MasterLimiterPanel::attackText (double ms) { return juce::String (ms, 1) + " ms"; }

juce::String MasterLimiterPanel::releaseText (double ms)
{
    // Converting NaN or infinity to int is undefined, hence finiteOr() first. The cast drops the
    // fraction: 99.9 shows as "99 ms".
    return juce::String (static_cast<int> (finiteOr (ms, 0.0))) + " ms";
}

// Expects the knob's range and text functions to be in place already, because setting the value
// clamps it to the range and its text comes from those functions. Which knob it is, told by
// address, decides the size of the value box and the outline colour.
void MasterLimiterPanel::buildKnob (juce::Slider& knob, juce::Label& title, const juce::String& text, double value,
                                    const char* tooltip)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setComponentID ("dots");
    const auto isMaster = &knob == &masterKnob;
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, isMaster ? 100 : 80, isMaster ? 20 : 18);
    const auto ring = juce::Colour (Palette::getColour (Palette::knobRing));
    knob.setColour (juce::Slider::thumbColourId, ring);
    knob.setColour (juce::Slider::rotarySliderFillColourId, ring);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (&knob == &releaseKnob ? 0xff1a2818u : 0xff3a2818u));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (Palette::getColour (Palette::text)));
    knob.getProperties().set (readoutOnDarkProperty, true);   // its value box sits on a dark slot
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    knob.setTooltip (tooltip);
    // The knob faces are the costliest part of the panel, and they change only
    // when moved: the drawer's slide and the meters' repaints reuse them. Kept
    // pictures, not the framework's buffering, so a theme change and a waiting
    // learn (whose glow pulses) still show.
    keepPictureOf (knob);
    knob.setValue (value, juce::dontSendNotification);
    // setValue() leaves the text alone when the value does not change, as with a knob already at
    // its starting value, so the text is refreshed here in any case.
    knob.updateText();
    addAndMakeVisible (knob);

    title.setText (text, juce::dontSendNotification);
    title.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::bold));
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    addAndMakeVisible (title);
}

void MasterLimiterPanel::buildKnobs()
{
    // MASTER tops out at 1.0, so it can only attenuate; a typed +6 comes to about 2.0 and is
    // clamped back to 1.0.
    masterKnob.setRange (0.0, 1.0, 0.001);
    masterKnob.setDoubleClickReturnValue (true, 1.0);
    masterKnob.textFromValueFunction = [] (double v) { return masterText (v); };
    masterKnob.valueFromTextFunction = [this] (const juce::String& t) { return typedDbAsGain (t, masterKnob.getValue(), true); };

    ceilingKnob.setRange (MasterLimiter::minCeiling, MasterLimiter::maxCeiling, 0.001);
    ceilingKnob.setDoubleClickReturnValue (true, resetCeiling);
    ceilingKnob.textFromValueFunction = [] (double v) { return ceilingText (v); };
    ceilingKnob.valueFromTextFunction = [this] (const juce::String& t) { return typedDbAsGain (t, ceilingKnob.getValue(), false); };

    attackKnob.setRange (MasterLimiter::minAttackMs, MasterLimiter::maxAttackMs, 0.1);
    // Puts 2 ms at the middle of the knob's travel, giving the short attack times half of it. The
    // release knob does the same with 100 ms.
    attackKnob.setSkewFactorFromMidPoint (2.0);
    attackKnob.setDoubleClickReturnValue (true, 1.0);
    attackKnob.textFromValueFunction = [] (double v) { return attackText (v); };
    attackKnob.valueFromTextFunction = [this] (const juce::String& t) { return typedOrCurrent (t, attackKnob.getValue()); };

    releaseKnob.setRange (MasterLimiter::minReleaseMs, MasterLimiter::maxReleaseMs, 1.0);
    releaseKnob.setSkewFactorFromMidPoint (100.0);
    releaseKnob.setDoubleClickReturnValue (true, 100.0);
    releaseKnob.textFromValueFunction = [] (double v) { return releaseText (v); };
    releaseKnob.valueFromTextFunction = [this] (const juce::String& t) { return typedOrCurrent (t, releaseKnob.getValue()); };

    buildKnob (masterKnob, masterLabel, "MASTER", finiteOr (controls.masterGain(), 1.0),
               "Master output gain applied to the whole mix before the limiter. 0 dB = unity (double-click); this "
               "control attenuates only.");
    buildKnob (ceilingKnob, ceilingLabel, "CEILING", finiteOr (controls.ceiling(), resetCeiling),
               "Output ceiling - the highest peak level the limiter lets through. 1.0 = 0 dBFS (full scale); lower "
               "leaves headroom.");
    buildKnob (attackKnob, attackLabel, "ATTACK", finiteOr (controls.attackMs(), resetAttackMs),
               "Limiter attack (0.1-50 ms) - how quickly it clamps a peak. Shorter catches transients harder but can "
               "dull punch.");
    buildKnob (releaseKnob, releaseLabel, "RELEASE", finiteOr (controls.releaseMs(), 100.0),
               "Limiter release (10-1000 ms) - how quickly gain recovers after a peak. Longer is smoother but can pump.");
    // Values first, handlers after: building the panel writes nothing to the engine.
    attachKnobHandlers();
}

void MasterLimiterPanel::attachKnobHandlers()
{
    // From here on any notifying change of a knob reaches the controls, so code that only displays
    // a value must use dontSendNotification.
    masterKnob.onValueChange = [this] { controls.setMasterGain (static_cast<float> (masterKnob.getValue())); };
    ceilingKnob.onValueChange = [this] { controls.setCeiling (static_cast<float> (ceilingKnob.getValue())); };
    attackKnob.onValueChange = [this] { controls.setAttackMs (static_cast<float> (attackKnob.getValue())); };
    releaseKnob.onValueChange = [this] { controls.setReleaseMs (static_cast<float> (releaseKnob.getValue())); };
}

void MasterLimiterPanel::buildButtons()
{
    limiterButton.setComponentID ("lim_enable");
    limiterButton.setClickingTogglesState (true);
    limiterButton.setToggleState (controls.limiterOn(), juce::dontSendNotification);
    limiterButton.setTooltip ("Turn the limiter on or off");
    limiterButton.onClick = [this] { controls.setLimiterOn (limiterButton.getToggleState()); };

    resetButton.setTooltip ("Reset ceiling, attack and release to their default values.");
    resetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0c0c0au));
    resetButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdcdad0u));
    // Only asks the controls for the reset; the knobs are not set here and follow through
    // masterChanged().
    resetButton.onClick = [this] { controls.resetLimiter(); };

    buildPresetButton (softButton, "lim_soft", "Transparent/musical - gentle limiting", 0xff0d0b02, 0);
    buildPresetButton (mediumButton, "lim_medium", "Balanced - standard limiting", 0xff0d0b02, 1);
    buildPresetButton (hardButton, "lim_hard", "Loud/aggressive - maximum loudness", 0xff100c02, 2);

    for (auto* b : { &limiterButton, &resetButton, &softButton, &mediumButton, &hardButton })
    {
        // The buttons act on the press rather than the release. None of them takes keyboard focus,
        // so a click leaves it where it was.
        b->setTriggeredOnMouseDown (true);
        b->setWantsKeyboardFocus (false);
        b->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }
}

void MasterLimiterPanel::buildPresetButton (juce::TextButton& button, const char* id, const char* tooltip,
                                            juce::uint32 face, int knee)
{
    button.setComponentID (id);
    button.setTooltip (tooltip);
    button.setClickingTogglesState (true);
    // The knee numbers passed to this method must match the button order in showKnee(): 0 soft, 1
    // medium, 2 hard.
    setTextButtonColours (button, face, presetOn, presetTextOff, presetTextOn);
    // A click on the lit preset flips the button's own state; the controls'
    // answer lights it again and writes nothing.
    button.onClick = [this, knee] { controls.chooseKnee (knee); };
}

// Lights the one button whose position equals `knee`; a number outside 0 to 2 leaves all three
// dark. It does not notify, so no choice is written back.
void MasterLimiterPanel::showKnee (int knee)
{
    const std::array<juce::TextButton*, MasterControls::numKnees> buttons { &softButton, &mediumButton, &hardButton };
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState ((int) i == knee, juce::dontSendNotification);
}

void MasterLimiterPanel::masterChanged (const MasterControls& changed)
{
    syncFromEngine();
    const auto gain = finiteOr (changed.masterGain(), 1.0);
    // The controls' gain is a float and the knob's a double: 0.7 differs by about 0.00000001
    // between them. The tolerance stops that rounding from counting as a change.
    if (std::abs (masterKnob.getValue() - gain) > 1.0e-6)
        masterKnob.setValue (gain, juce::dontSendNotification);
}

// Covers the limiter's settings only, read through the controls; the master gain is set by
// masterChanged(). All of it is silent, so the knob handlers do not write the values back.
void MasterLimiterPanel::syncFromEngine()
{
    ceilingKnob.setValue (finiteOr (controls.ceiling(), resetCeiling), juce::dontSendNotification);
    attackKnob.setValue (finiteOr (controls.attackMs(), resetAttackMs), juce::dontSendNotification);
    releaseKnob.setValue (finiteOr (controls.releaseMs(), 100.0), juce::dontSendNotification);
    limiterButton.setToggleState (controls.limiterOn(), juce::dontSendNotification);
    limiterButton.setButtonText ("LIMITER");
    showKnee (controls.knee());
}

// Maps a parameter's suffix to the widget that shows it. The master knob has no suffix here, and
// an unknown one gives null, which the caller has to expect.
juce::Component* MasterLimiterPanel::findControlForParam (const juce::String& suffix)
{
    if (suffix == "ceiling") return &ceilingKnob;
    if (suffix == "attack") return &attackKnob;
    if (suffix == "release") return &releaseKnob;
    if (suffix == "on") return &limiterButton;
    if (suffix == "soft") return &softButton;
    if (suffix == "medium") return &mediumButton;
    if (suffix == "hard") return &hardButton;
    return nullptr;
}

void MasterLimiterPanel::timerCallback()
{
    // All six shown values are kept before the update, so the tuple comparison at the end notices
    // if any of them moved.
    const auto before = std::make_tuple (meterLevelL, meterLevelR, peakL, peakR, grLevel, grRaw);
    const auto outL = meterInput (engine.outputLevelL), outR = meterInput (engine.outputLevelR);
    // Rises at once and falls by the factor: after 0.8, a silent tick shows 0.68, while a tick at
    // 0.75 shows 0.75.
    meterLevelL = flushed (std::max (meterLevelL * levelFall, outL));
    meterLevelR = flushed (std::max (meterLevelR * levelFall, outR));
    holdPeak (peakL, peakHoldL, outL);
    holdPeak (peakR, peakHoldR, outR);

    const auto g = juce::jlimit (0.0f, 1.0f, meterInput (limiter->gainReduction));
    // `g` is the share of the signal taken away. At 0.5 the remaining 0.5 is about -6 dB, which
    // fills a third of the 18 dB scale. The floor of 0.0001 keeps the logarithm finite when
    // everything is taken away.
    const auto dB = std::max (-100.0f, 20.0f * std::log10 (std::max (0.0001f, 1.0f - g)));
    grLevel = flushed (std::max (grLevel * grFall, juce::jlimit (0.0f, 1.0f, -dB / grScaleDb)));
    // Keeps the same reduction as a plain share instead of decibels, with its own slightly slower
    // fall.
    grRaw = flushed (std::max (grRaw * grRawFall, g));

    // Only the meter column moves; the knobs repaint themselves.
    if (std::make_tuple (meterLevelL, meterLevelR, peakL, peakR, grLevel, grRaw) != before)
        repaint (0, 0, meterColumnWidth + 1, getHeight());
}

// What the meters held when the drawer closed is long gone when it opens: they
// start from nothing, as a panel that had ticked all along through silence.
void MasterLimiterPanel::setShownInDrawer (bool shown)
{
    if (! shown)
    {
        stopTimer();
        meterLevelL = meterLevelR = grLevel = grRaw = peakL = peakR = 0.0f;
        // Without this a leftover count would delay the fall of the first peak mark after
        // reopening.
        peakHoldL = peakHoldR = 0;
    }
    else if (! isTimerRunning())
    {
        // One tick runs at once, so the meters show the present levels without waiting for the
        // first interval. A repeated call with the timer already running does nothing.
        timerCallback();
        startTimer (timerIntervalMs);
    }
}
