/*
 * Runs the microphone's feedback killer switch and its three sensitivity buttons. The constructor
 * reads both settings from InputControls and wires the buttons; a press writes through those
 * controls and then redraws the buttons from this class's own state. showValues() is the way back,
 * pulling in settings that changed elsewhere. `sensitivity` holds the chosen level by itself,
 * because the buttons' toggle states are all cleared while the killer is off.
 */
#include "ui/effects/FeedbackKillerControls.h"

#include "ui/effects/ExtInputPanelStyle.h"

using namespace extinput;

namespace
{
constexpr int sensitivityGroup = 99;
}   // namespace

FeedbackKillerControls::FeedbackKillerControls (InputControls& inputControls)
    : controls (inputControls)
{
    styleLabel (title, "FEEDBACK KILL", 11.5f, true, juce::Colour (0xffdd4444));
    styleLabel (subtitle, "Auto-notch", 9.5f, false, palette (Palette::textdim), juce::Justification::centredRight);
    subtitle.setFont (makeUiFont (9.5f, false).italicised());

    makeToggle (killButton, controls.feedbackKillerOn(),
                "Feedback Killer - automatically detects howl / ringing on the mic and notches those frequencies.");
    colourDarkButton (killButton, palette (Palette::red));
    killButton.onClick = [this] {
        controls.setFeedbackKillerOn (killButton.getToggleState());
        refreshButtons();
    };
    // Clamped to the three buttons there are, so a held value of 5 shows as HIGH and -1 as LOW.
    sensitivity = juce::jlimit (0, 2, controls.feedbackKillerSensitivity());
    const std::tuple<juce::TextButton*, const char*, const char*> levels[] = {
        { &lowButton, "lim_soft", "Feedback Killer sensitivity LOW - reacts cautiously, fewest notches, best audio quality." },
        { &medButton, "lim_medium", "Feedback Killer sensitivity MEDIUM - balanced reaction (default)." },
        { &highButton, "lim_hard", "Feedback Killer sensitivity HIGH - reacts aggressively, most notches, may colour the tone." },
    };
    int index = 0;
    for (auto [button, id, tooltip] : levels)
    {
        button->setClickingTogglesState (true);
        button->setRadioGroupId (sensitivityGroup);
        button->setComponentID (id);
        button->setTooltip (tooltip);
        // Each handler captures its own copy of the counter, so LOW sends 0, MED 1 and HIGH 2.
        button->onClick = [this, index] { chooseSensitivity (index); };
        ++index;
    }
    refreshButtons();
}

void FeedbackKillerControls::addTo (juce::Component& host)
{
    for (auto* c : std::initializer_list<juce::Component*> { &title, &subtitle, &killButton, &lowButton, &medButton, &highButton })
        host.addAndMakeVisible (c);
}

void FeedbackKillerControls::setShown (bool shown)
{
    for (auto* c : std::initializer_list<juce::Component*> { &title, &subtitle, &killButton, &lowButton, &medButton, &highButton })
        c->setVisible (shown);
}

void FeedbackKillerControls::layOut (int x, int width, int top, int height, int widest)
{
    killButton.setBounds (centredIn (x, width, top, juce::jmin (widest, 74), juce::jmin (22, height)));
    // The top 26 pixels belong to FB KILL and its gap; the three buttons and two gaps of 6 are
    // centred in the rest. A height of 120 leaves 94, so the buttons are 20 high, the stack is 72
    // and it starts 37 below `top`. Under 12 pixels `buttonH` turns negative, which centredIn()
    // and the jmax calls make zero.
    const auto under = juce::jmax (0, height - 26);
    const auto buttonH = juce::jmin ((under - 12) / 3, 20), stack = 3 * juce::jmax (0, buttonH) + 12;
    auto by = top + 26 + juce::jmax (0, (under - stack) / 2);
    for (auto* button : { &lowButton, &medButton, &highButton })
    {
        button->setBounds (centredIn (x, width, by, juce::jmin (width, 74), buttonH));
        by += juce::jmax (0, buttonH) + 6;
    }
}

void FeedbackKillerControls::showValues()
{
    const auto killerOn = controls.feedbackKillerOn();
    const auto held = juce::jlimit (0, 2, controls.feedbackKillerSensitivity());
    // When both settings already agree nothing is redrawn, so repeated calls cost little.
    if (killerOn == killButton.getToggleState() && held == sensitivity)
        return;
    showState (killButton, killerOn);
    sensitivity = held;
    refreshButtons();
}

void FeedbackKillerControls::chooseSensitivity (int chosen)
{
    sensitivity = juce::jlimit (0, 2, chosen);
    controls.setFeedbackKillerSensitivity (sensitivity);
    // The click has already flipped the pressed button's own toggle. With the killer off this puts
    // it out again, while the chosen level stays in `sensitivity` for when the killer comes on.
    refreshButtons();
}

void FeedbackKillerControls::refreshButtons()
{
    const auto on = killButton.getToggleState();
    int index = 0;
    for (auto* button : { &lowButton, &medButton, &highButton })
    {
        // `index` advances only while the killer is on; when it is off the test fails at once and
        // all three go out. With `sensitivity` at 1 the comparisons are 0, 1 and 2 against 1, so
        // only MED lights.
        button->setToggleState (on && index++ == sensitivity, juce::dontSendNotification);
        button->setAlpha (on ? 1.0f : 0.4f);
        button->repaint();
    }
}
