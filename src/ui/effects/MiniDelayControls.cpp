/*
 * Builds the echo strip's widgets and keeps them in step with one EchoStripControls. A press or a
 * turn goes out through a setter of the controls; state comes back through echoStripChanged, which
 * writes the widgets without notifying, so showing a value does not send it again. TIME has two
 * meanings, milliseconds or a division's number, and timeShowsDivision tells its formatter and the
 * range switch which one holds.
 */
#include "ui/effects/MiniDelayControls.h"

#include "ui/effects/DarkFillText.h"
#include "ui/effects/EchoTimeText.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <initializer_list>

namespace
{
constexpr double miniDefaultTimeMs = 300.0, miniDefaultFeedback = 0.35;
constexpr juce::uint32 onColour = 0xffff9800, infColour = 0xffcc2020, boxBackground = 0xff0f0d0b;

void styleKnob (KnobComponent& knob)
{
    auto& slider = knob.getSlider();
    slider.setComponentID ("dots");
    slider.setColour (juce::Slider::thumbColourId, Palette::colour (Palette::knobRing));
    knob.setLabelColours (textOnDarkFill(), textOnDarkFill());
}

// Shows a state without running onClick, which would send it back to the controls.
void showToggle (juce::Button& button, bool on)
{
    if (button.getToggleState() != on)
        button.setToggleState (on, juce::dontSendNotification);
}
}   // namespace

MiniDelayControls::MiniDelayControls (EchoStripControls& echoControls, const juce::String& stripName)
    : controls (echoControls), name (stripName)
{
    setName (stripName);
    buildButtons();
    buildDivisionBox();
    buildKnobs();
    // Needs both knobs built. TIME starts out in milliseconds, so a strip opened on an echo
    // already in SYNC is re-ranged to divisions here.
    echoStripChanged (controls);
    for (auto* child : std::initializer_list<juce::Component*> { &onButton, &divisionBox, timeKnob.get(), feedbackKnob.get(),
                                                                 &syncButton, &infButton, &modeSwitch })
        addAndMakeVisible (child);
    // Registered last, so no change arrives while a knob is still null.
    controls.addListener (this);
}

MiniDelayControls::~MiniDelayControls()
{
    controls.removeListener (this);
}

void MiniDelayControls::buildButtons()
{
    // JUCE flips the toggle state before it runs onClick, so the handlers read the new state.
    onButton.setClickingTogglesState (true);
    onButton.setColour (juce::TextButton::buttonColourId, juce::Colour (onColour));
    onButton.setTooltip ("Enable this echo.");
    onButton.onClick = [this] { controls.setOn (onButton.getToggleState()); };

    syncButton.setClickingTogglesState (true);
    syncButton.setColour (juce::TextButton::buttonColourId, Palette::colour (Palette::green));
    syncButton.setTooltip ("Lock the echo time to the tempo instead of free-running milliseconds.");
    syncButton.onClick = [this] { controls.setSync (syncButton.getToggleState()); };

    infButton.setClickingTogglesState (true);
    infButton.setColour (juce::TextButton::buttonColourId, juce::Colour (infColour));
    infButton.setTooltip ("Infinite repeat - freeze the current echo loop into an endless cycle");
    infButton.onClick = [this] { controls.setHold (infButton.getToggleState()); };

    for (auto* b : { &onButton, &syncButton, &infButton })
        b->setColour (juce::TextButton::textColourOffId, textOnDarkFill());
    modeSwitch.onChange = [this] (bool sync) { controls.setSync (sync); };
}

void MiniDelayControls::buildDivisionBox()
{
    // Ids run from 1 because a ComboBox takes 0 to mean that nothing is selected. Table row 0 has
    // id 1, and the division numbers elsewhere in the strip are these ids.
    for (int i = 0; i < numEchoDivisions; ++i)
        divisionBox.addItem (echoDivisions[(size_t) i].text, i + 1);
    divisionBox.setSelectedId (defaultEchoDivisionId, juce::dontSendNotification);
    divisionBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (boxBackground));
    divisionBox.setColour (juce::ComboBox::textColourId, Palette::colour (Palette::text));
    divisionBox.setColour (juce::ComboBox::outlineColourId, Palette::colour (Palette::border));
    divisionBox.setTooltip ("Note division used when SYNC is on - sets the echo time as a musical fraction of the "
                            "tempo (1/4, 1/8, dotted, etc.).");
    divisionBox.onChange = [this] { controls.setDivision (divisionBox.getSelectedId()); };
}

void MiniDelayControls::buildKnobs()
{
    timeKnob = makeKnob ("TIME", shortestStripEchoMs, longestStripEchoMs, miniDefaultTimeMs);
    timeKnob->getSlider().setSkewFactorFromMidPoint (EchoStripControls::middleTimeMs);
    timeKnob->getSlider().setTooltip ("Echo time in milliseconds (ignored while SYNC is engaged).");
    timeKnob->getSlider().onValueChange = [this] {
        controls.setTime (timeKnob->getSlider().getValue());
        timeKnob->updateValueLabel();
        timeKnob->repaint();
    };
    timeKnob->setValueFormatter ([this] (double v) {
        if (! timeShowsDivision)
            return formatEchoTime (v);
        // Division numbers count from 1, so 3.0 reads row 2. The inner limit keeps the cast to int
        // in range, the outer one the row: a value of 300 becomes 100, then 99, then the last row.
        const auto index = juce::jlimit (0, numEchoDivisions - 1, static_cast<int> (juce::jlimit (0.0, 100.0, v)) - 1);
        return juce::String (echoDivisions[(size_t) index].text);
    });
    styleKnob (*timeKnob);

    feedbackKnob = makeKnob ("FDBK", 0.0, EchoStripControls::maxFeedback, miniDefaultFeedback);
    feedbackKnob->getSlider().setTooltip ("Echo feedback - amount fed back into itself; higher = more repeats.");
    feedbackKnob->setValueFormatter ([] (double v) { return juce::String (static_cast<int> (v * 100.0)) + "%"; });
    feedbackKnob->getSlider().onValueChange = [this] {
        controls.setFeedback (feedbackKnob->getSlider().getValue());
        feedbackKnob->updateValueLabel();
        feedbackKnob->repaint();
    };
    styleKnob (*feedbackKnob);
}

void MiniDelayControls::echoStripChanged (const EchoStripControls&)
{
    showToggle (onButton, controls.on());
    showToggle (infButton, controls.held());
    // Has to come before TIME is written: it updates timeShowsDivision, and a time in milliseconds
    // does not fit a range of division numbers.
    showLever();
    // TIME and FDBK keep their own value within half a step of their readouts.
    if (! timeShowsDivision)
        timeKnob->showOutsideValue (controls.timeMs(), KnobComponent::followsAboveMs);
    feedbackKnob->showOutsideValue (controls.feedback(), KnobComponent::followsAboveShare);
}

void MiniDelayControls::showLever()
{
    const auto sync = controls.syncOn();
    showToggle (syncButton, sync);
    if (modeSwitch.isSync != sync)
    {
        modeSwitch.isSync = sync;
        modeSwitch.repaint();
    }
    if (divisionBox.getSelectedId() != controls.division())
        divisionBox.setSelectedId (controls.division(), juce::dontSendNotification);
    // A change of mode re-ranges the knob and sets its value. With SYNC staying on, only a
    // different division has to be shown.
    if (sync != timeShowsDivision)
    {
        // Set before the knob is touched, because its formatter reads this to choose between note
        // names and milliseconds.
        timeShowsDivision = sync;
        sync ? showTimeAsDivision() : showTimeAsMilliseconds();
    }
    else if (sync && timeKnob->getSlider().getValue() != controls.division())
    {
        timeKnob->getSlider().setValue (controls.division(), juce::dontSendNotification);
        timeKnob->updateValueLabel();
        timeKnob->repaint();
    }
}

void MiniDelayControls::showTimeAsDivision()
{
    auto& slider = timeKnob->getSlider();
    // setRange keeps the slider's skew, so the one of the millisecond range is taken off first;
    // the divisions then sit evenly along the travel.
    slider.setSkewFactor (1.0, false);
    slider.setRange (1.0, static_cast<double> (juce::jmax (numEchoDivisions, 1)), 1.0);
    slider.setValue (controls.division(), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

void MiniDelayControls::showTimeAsMilliseconds()
{
    auto& slider = timeKnob->getSlider();
    slider.setRange (shortestStripEchoMs, longestStripEchoMs, 0.0);
    // After setRange, since the skew is worked out from the range's ends.
    slider.setSkewFactorFromMidPoint (EchoStripControls::middleTimeMs);
    // The echo keeps the time the division gave it; the knob now shows it.
    slider.setValue (controls.timeMs(), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

// Hands out the height from the top: row, gap, lever, gap, knobs. A height of 139 leaves 133
// inside the insets, exactly 20 + 3 + 32 + 3 + 75; at 100 the knobs get the remaining 36. A
// shorter strip starves the lower parts first, down to zero.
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

    // At a width of 100, w is 94: ON gets 45, the gap 3 and INF the remaining 46. The limits keep
    // widths from going negative when w is smaller than the gap.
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
    // Still children but without area: the lever stands in for SYNC and the TIME knob for the
    // division box.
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
    // Flipped before reporting, so showLever finds the lever already in the new position and does
    // not repaint it; the press repaints it itself.
    isSync = ! isSync;
    if (onChange)
        onChange (isSync);
    repaint();
}
