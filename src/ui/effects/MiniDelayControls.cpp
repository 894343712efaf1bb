#include "ui/effects/MiniDelayControls.h"

#include "ui/effects/DarkFillText.h"
#include "ui/effects/EchoTimeText.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int timerMs = 100;
constexpr double miniMinTimeMs = 20.0, miniMaxTimeMs = 2000.0, miniDefaultTimeMs = 300.0, miniMiddleTimeMs = 300.0;
constexpr double miniMaxFeedback = 0.95, miniDefaultFeedback = 0.35;
constexpr juce::uint32 onColour = 0xffff9800, infColour = 0xffcc2020, boxBackground = 0xff0f0d0b;
constexpr int numDivisions = static_cast<int> (echoDivisions.size());

void styleKnob (KnobComponent& knob)
{
    auto& slider = knob.getSlider();
    slider.setComponentID ("dots");
    slider.setColour (juce::Slider::thumbColourId, Palette::colour (Palette::knobRing));
    knob.setLabelColours (textOnDarkFill(), textOnDarkFill());
}
} // namespace

MiniDelayControls::MiniDelayControls (TapeDelay& echo, const juce::String& stripName)
    : delay (echo), name (stripName)
{
    setName (stripName);
    buildButtons();
    buildDivisionBox();
    buildKnobs();
    followEcho();
    for (auto* child : std::initializer_list<juce::Component*> { &onButton, &divisionBox, timeKnob.get(), feedbackKnob.get(),
                                                                 &syncButton, &infButton, &modeSwitch })
        addAndMakeVisible (child);
    startTimer (timerMs);
}

MiniDelayControls::~MiniDelayControls()
{
    stopTimer();
}

void MiniDelayControls::buildButtons()
{
    onButton.setClickingTogglesState (true);
    onButton.setToggleState (delay.enabled.load(), juce::dontSendNotification);
    onButton.setColour (juce::TextButton::buttonColourId, juce::Colour (onColour));
    onButton.setTooltip ("Enable this echo.");
    onButton.onClick = [this] { delay.enabled.store (onButton.getToggleState()); };

    syncButton.setClickingTogglesState (true);
    syncButton.setColour (juce::TextButton::buttonColourId, Palette::colour (Palette::green));
    syncButton.setTooltip ("Lock the echo time to the tempo instead of free-running milliseconds.");
    syncButton.onClick = [this] { setSyncMode (syncButton.getToggleState()); };

    infButton.setClickingTogglesState (true);
    infButton.setToggleState (delay.hold.load(), juce::dontSendNotification);
    infButton.setColour (juce::TextButton::buttonColourId, juce::Colour (infColour));
    infButton.setTooltip ("Infinite repeat - freeze the current echo loop into an endless cycle");
    infButton.onClick = [this] { infClicked(); };

    for (auto* b : { &onButton, &syncButton, &infButton })
        b->setColour (juce::TextButton::textColourOffId, textOnDarkFill());
    modeSwitch.onChange = [this] (bool sync) { setSyncMode (sync); };
}

void MiniDelayControls::buildDivisionBox()
{
    for (int i = 0; i < numDivisions; ++i)
        divisionBox.addItem (echoDivisions[(size_t) i].text, i + 1);
    divisionBox.setSelectedId (defaultEchoDivisionId, juce::dontSendNotification);
    divisionBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (boxBackground));
    divisionBox.setColour (juce::ComboBox::textColourId, Palette::colour (Palette::text));
    divisionBox.setColour (juce::ComboBox::outlineColourId, Palette::colour (Palette::border));
    divisionBox.setTooltip ("Note division used when SYNC is on - sets the echo time as a musical fraction of the "
                            "tempo (1/4, 1/8, dotted, etc.).");
    divisionBox.onChange = [this] { divisionChosen(); };
}

void MiniDelayControls::buildKnobs()
{
    timeKnob = makeKnob ("TIME", miniMinTimeMs, miniMaxTimeMs, miniDefaultTimeMs);
    timeKnob->getSlider().setSkewFactorFromMidPoint (miniMiddleTimeMs);
    timeKnob->getSlider().setTooltip ("Echo time in milliseconds (ignored while SYNC is engaged).");
    timeKnob->getSlider().onValueChange = [this] { timeMoved(); };
    timeKnob->setValueFormatter ([this] (double v) {
        if (! syncOn)
            return formatEchoTime (v);
        const auto index = juce::jlimit (0, numDivisions - 1, static_cast<int> (juce::jlimit (0.0, 100.0, v)) - 1);
        return juce::String (echoDivisions[(size_t) index].text);
    });
    styleKnob (*timeKnob);

    feedbackKnob = makeKnob ("FDBK", 0.0, miniMaxFeedback, miniDefaultFeedback);
    feedbackKnob->getSlider().setTooltip ("Echo feedback - amount fed back into itself; higher = more repeats.");
    feedbackKnob->setValueFormatter ([] (double v) { return juce::String (static_cast<int> (v * 100.0)) + "%"; });
    feedbackKnob->getSlider().onValueChange = [this] {
        delay.setFeedback (static_cast<float> (feedbackKnob->getSlider().getValue()));
        feedbackKnob->updateValueLabel();
        feedbackKnob->repaint();
    };
    styleKnob (*feedbackKnob);
}

void MiniDelayControls::switchOn()
{
    onButton.setToggleState (delay.enabled.load(), juce::dontSendNotification);
    onButton.setToggleState (true, juce::sendNotification);
}

void MiniDelayControls::setSpin (bool on)
{
    spinning = on;
    if (on)
    {
        delay.setFeedback (spinFeedback);
        return;
    }
    const auto knob = static_cast<float> (feedbackKnob->getSlider().getValue());
    delay.setFeedbackWithRamp (juce::jlimit (TapeDelay::feedbackRange.minimum, TapeDelay::feedbackRange.maximum, knob),
                               spinReleaseSeconds);
}

void MiniDelayControls::infClicked()
{
    // Freezing takes hold at once; letting go fades back over 2.2 s, and a
    // release while nothing was frozen leaves the ramp as it is.
    delay.setHold (infButton.getToggleState());
}

void MiniDelayControls::timeMoved()
{
    const auto value = timeKnob->getSlider().getValue();
    if (syncOn)
    {
        const auto id = static_cast<int> (juce::jlimit (1.0, static_cast<double> (numDivisions), value));
        if (id != divisionBox.getSelectedId())
            divisionBox.setSelectedId (id, juce::dontSendNotification);
        applyTempoSync();
    }
    else
    {
        delay.delayMs.store (static_cast<float> (juce::jlimit (1.0, miniMaxTimeMs, value)));
        delay.updateDelayTime();
    }
    timeKnob->updateValueLabel();
    timeKnob->repaint();
}

void MiniDelayControls::divisionChosen()
{
    if (syncOn)
    {
        timeKnob->getSlider().setValue (divisionBox.getSelectedId(), juce::dontSendNotification);
        timeKnob->updateValueLabel();
    }
    applyTempoSync();
}

void MiniDelayControls::setSyncMode (bool on)
{
    syncOn = on;
    syncButton.setToggleState (on, juce::dontSendNotification);
    modeSwitch.isSync = on;
    modeSwitch.repaint();
    if (on)
    {
        showTimeAsDivision();
        applyTempoSync();
    }
    else
    {
        showTimeAsMilliseconds();
    }
}

void MiniDelayControls::resetLever()
{
    divisionBox.setSelectedId (defaultEchoDivisionId, juce::dontSendNotification);
    setSyncMode (false);
}

void MiniDelayControls::showTimeAsDivision()
{
    auto& slider = timeKnob->getSlider();
    slider.setSkewFactor (1.0, false);
    slider.setRange (1.0, static_cast<double> (juce::jmax (numDivisions, 1)), 1.0);
    slider.setValue (divisionBox.getSelectedId(), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

void MiniDelayControls::showTimeAsMilliseconds()
{
    auto& slider = timeKnob->getSlider();
    slider.setRange (miniMinTimeMs, miniMaxTimeMs, 0.0);
    slider.setSkewFactorFromMidPoint (miniMiddleTimeMs);
    // The echo keeps the time the division gave it; the knob now shows it.
    slider.setValue (TapeDelay::delayMsRange.sanitise (delay.delayMs.load()), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

void MiniDelayControls::applyTempoSync()
{
    const auto id = divisionBox.getSelectedId();
    if (! syncOn || id < 1 || id > numDivisions)
        return;
    const auto beatMs = 60000.0 / juce::jmax (tempoBpm, 1.0);
    const auto ms = juce::jlimit (miniMinTimeMs, miniMaxTimeMs, beatMs * echoDivisions[(size_t) (id - 1)].beats);
    delay.delayMs.store (static_cast<float> (juce::jlimit (1.0, miniMaxTimeMs, ms)));
    delay.updateDelayTime();
}

void MiniDelayControls::timerCallback()
{
    const auto enabled = delay.enabled.load(), held = delay.hold.load();
    if (onButton.getToggleState() != enabled)
        onButton.setToggleState (enabled, juce::dontSendNotification);
    if (infButton.getToggleState() != held)
        infButton.setToggleState (held, juce::dontSendNotification);
    followEcho();
}

void MiniDelayControls::followEcho()
{
    if (! syncOn)
        timeKnob->showOutsideValue (delay.delayMs.load(), KnobComponent::followsAboveMs);
    if (! spinning)
        feedbackKnob->showOutsideValue (delay.feedback.load(), KnobComponent::followsAboveShare);
}

MiniDelayControls::Layout MiniDelayControls::computeLayout (int width, int height)
{
    constexpr int inset = 3, gap = 3, rowHeight = 20, leverHeight = 32, minLever = 64, maxLever = 80, knobHeight = 75;
    const auto w = juce::jmax (0, width - 2 * inset), h = juce::jmax (0, height - 2 * inset);
    Layout l;
    auto y = inset;
    auto left = h;
    auto take = [&left, &y] (int wanted) {
        const auto got = juce::jmin (left, wanted);
        left -= got;
        y += got;
        return got;
    };

    const auto c = juce::jmax (0, juce::jmin (w, (w - gap) / 2));
    const auto rowGap = juce::jmin (w - c, gap);
    const auto top = y;
    const auto row = take (rowHeight);
    l.on = { inset, top, c, row };
    l.inf = { inset + c + rowGap, top, w - c - rowGap, row };

    take (gap);
    const auto leverWidth = juce::jlimit (minLever, maxLever, w);
    const auto leverTop = y;
    l.modeSwitch = { inset + (w - leverWidth) / 2, leverTop, leverWidth, take (leverHeight) };

    take (gap);
    const auto knobTop = y;
    const auto knobs = take (knobHeight);
    l.time = { l.on.getX(), knobTop, l.on.getWidth(), knobs };
    l.feedback = { l.inf.getX(), knobTop, l.inf.getWidth(), knobs };
    return l;
}

void MiniDelayControls::resized()
{
    const auto l = computeLayout (getWidth(), getHeight());
    onButton.setBounds (l.on);
    infButton.setBounds (l.inf);
    syncButton.setBounds ({});
    divisionBox.setBounds ({});
    modeSwitch.setBounds (l.modeSwitch);
    timeKnob->setBounds (l.time);
    feedbackKnob->setBounds (l.feedback);
}

void MiniDelayControls::ModeSwitch::paint (juce::Graphics& g)
{
    paintMsSyncSwitch (g, static_cast<float> (getWidth()), static_cast<float> (getHeight()), isSync);
}

void MiniDelayControls::ModeSwitch::mouseDown (const juce::MouseEvent&)
{
    isSync = ! isSync;
    if (onChange)
        onChange (isSync);
    repaint();
}
