/*
 * Builds the four kill buttons, the link switch and the eight pad buttons, and keeps them in step
 * with the crossover and pad controls. A click writes to the control object; the listener
 * callbacks then lead back to showKills or showPads, which read the held state into the buttons.
 * Whether a pad sounds is read only in showPlaying, so that has to be called regularly.
 */
#include "ui/playlist/CompactKillsAndPads.h"

#include "ui/look/Palette.h"

namespace
{
constexpr const char* bandNames[] = { "SUB", "BASS", "MID", "HI" };
}   // namespace

CompactKillsAndPads::CompactKillsAndPads (CrossoverControls& c, PadController& p) : crossover (c), pads (p)
{
    linkSwitch.setName ("VintageSwitch");
    linkSwitch.setTooltip ("Link crossover kills in pairs: SUB+BASS and MID+HI");
    linkSwitch.setClickingTogglesState (true);

    // The loop index is both the button's place in killButtons and the band number passed to the
    // crossover, so the two orders have to stay the same.
    for (int band = 0; band < 4; ++band)
    {
        auto* kill = killButtons.add (new juce::TextButton (juce::String ("KILL ") + bandNames[band]));
        kill->setComponentID ("xover_kill_" + juce::String (band));
        kill->setClickingTogglesState (true);
        kill->onClick = [this, band] { killClicked (band); };
    }
    for (int pad = 0; pad < 8; ++pad)
    {
        // Pad 0 becomes "A" and pad 7 becomes "H".
        auto* button = padButtons.add (new SamplePadButton (juce::String::charToString (static_cast<juce::juce_wchar> ('A' + pad))));
        button->padIndex = pad;
        button->setComponentID ("preset_screen");
        button->setTooltip ("Sample pad: click to trigger the sample. Right-click or Ctrl+click to load, clear or set volume.");
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3cb43c));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (Palette::getColour (Palette::green)));
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        // The trigger every pad button uses; an empty pad does nothing.
        button->onClick = [this, pad] { pads.trigger (pad); };
        // onPadMenu is looked up at the click, so it can be assigned after construction.
        button->onRightClick = [this] (int index) { if (onPadMenu) onPadMenu (index); };
    }
    // Listening starts once the buttons exist; show() then picks up whatever was set before that.
    crossover.addListener (this);
    pads.addListener (this);
    show();
}

CompactKillsAndPads::~CompactKillsAndPads()
{
    pads.removeListener (this);
    crossover.removeListener (this);
}

void CompactKillsAndPads::addTo (juce::Component& player)
{
    player.addChildComponent (linkSwitch);
    for (auto* kill : killButtons)
        player.addChildComponent (kill);
    for (auto* pad : padButtons)
        player.addChildComponent (pad);
}

void CompactKillsAndPads::setShown (bool shown)
{
    for (auto* kill : killButtons)
        kill->setVisible (shown);
    for (auto* pad : padButtons)
        pad->setVisible (shown);
    linkSwitch.setVisible (shown);
}

void CompactKillsAndPads::layOut (int w)
{
    // The 38 is two margins of 10 and three gaps of 6. At w = 470 each kill is 108 wide and they
    // start at 10, 124, 238 and 352.
    const int killWidth = juce::jmax (0, (w - 38) / 4);
    for (int i = 0; i < killButtons.size(); ++i)
    {
        const int x = 10 + i * (killWidth + 6);
        const int last = juce::jmax (0, juce::jmin (killWidth, w - 10 - x));   // the fourth takes what is left
        killButtons[i]->setBounds (x, 292, i == 3 ? last : killWidth, 24);
    }
    linkSwitch.setBounds ((w - 120) / 2 + 58, 324, 62, 18);

    // Here 48 is two margins of 10 and seven gaps of 4: at w = 470 a pad is 52 wide, and the last
    // runs from 402 to 454.
    const int padWidth = juce::jmax (0, (w - 48) / 8);
    for (int i = 0; i < padButtons.size(); ++i)
        padButtons[i]->setBounds (10 + i * (padWidth + 4), 363, padWidth, 26);
}

void CompactKillsAndPads::show()
{
    showKills();
    showPads();
}

void CompactKillsAndPads::showPlaying()
{
    // Without dontSendNotification the change would count as a click and trigger the sample.
    for (int i = 0; i < padButtons.size(); ++i)
        padButtons[i]->setToggleState (pads.playing (i), juce::dontSendNotification);
    showPads();
}

void CompactKillsAndPads::showKills()
{
    for (int band = 0; band < killButtons.size(); ++band)
        killButtons[band]->setToggleState (crossover.killed (band), juce::dontSendNotification);
}

// A loaded pad is green; whether it plays the tick shows.
void CompactKillsAndPads::showPads()
{
    const auto empty = juce::Colour (Palette::getColour (Palette::panel));
    for (int pad = 0; pad < padButtons.size(); ++pad)
    {
        const auto colour = pads.loaded (pad) ? juce::Colour (0xff1a5a2a) : empty;
        if (padButtons[pad]->findColour (juce::TextButton::buttonColourId) != colour)
            padButtons[pad]->setColour (juce::TextButton::buttonColourId, colour);
    }
}

// Only the bands' flags, as a controller sets them (a kill here leaves a solo
// alone); the partner's button follows at the next tick.
void CompactKillsAndPads::killClicked (int band)
{
    // The button has already flipped when onClick runs, so this is the new state. A linked partner
    // is given the same value, not flipped, so a pair that differed comes out equal.
    const bool killed = killButtons[band]->getToggleState();
    crossover.setKillFlag (band, killed);
    if (linkSwitch.getToggleState())
        crossover.setKillFlag (CrossoverControls::linkPartner (band), killed);
}
