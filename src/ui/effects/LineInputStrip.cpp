/*
 * Handles one stereo line input: its switch, gain, channel boxes, meters and notice. User actions
 * go to InputControls under the line's number or its two channel keys, while the show methods copy
 * the held values back without notifying. setAvailable() and setConnected() record whether the
 * line can be used; layOut() turns that into the rectangles of `face`, and paint() draws from
 * them. After either flag changes, layOut() has to run again before painting, as the notice's
 * space depends on both.
 */
#include "ui/effects/LineInputStrip.h"

#include "ui/effects/ExtInputPainters.h"
#include "ui/effects/ExtInputPanelStyle.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/SharedPainters.h"

using namespace extinput;

namespace
{
constexpr double maxLineGain = InputControls::maxGain;   // the range sessions and the engine take
// The height the notice asks for; in a short area layOut() gives it only what is left.
constexpr int noticeHeight = 96;

juce::Rectangle<float> stripArea (juce::Rectangle<int> r) { return r.toFloat(); }
}   // namespace

LineInputStrip::LineInputStrip (int whichLine, AudioEngine& e, InputControls& inputControls)
    : line (whichLine),
      onButton ("LINE " + juce::String (whichLine) + " ON"),
      engine (e),
      controls (inputControls),
      leftChannel (whichLine == 1 ? InputControls::Channel::line1Left : InputControls::Channel::line2Left),
      rightChannel (whichLine == 1 ? InputControls::Channel::line1Right : InputControls::Channel::line2Right)
{
    const auto name = "Line " + juce::String (line);
    styleLabel (label, "STEREO  L+R", 10.5f, false, palette (Palette::textdim), juce::Justification::centredLeft);
    makeToggle (onButton, line == 1 ? engine.isLineEnabled() : engine.isLine2Enabled(), "Enable " + name + " stereo input.");
    setButtonColours (onButton, juce::Colour (0xff2c2c2c), juce::Colour (0xffff9800), juce::Colour (0xffaaaaaa),
                      juce::Colour (0xff0a0a0a));
    onButton.onClick = [this] {
        controls.setLineOn (line, onButton.getToggleState());
        refreshLook();
    };
    styleLabel (gainLabel, "GAIN", 10.0f, true, palette (Palette::textdim), juce::Justification::centred);
    styleDotsSlider (gainSlider, true);
    gainSlider.setRange (0.0, maxLineGain, 0.01);
    gainSlider.setNumDecimalPlacesToDisplay (2);
    gainSlider.setValue (line == 1 ? engine.getLineGain() : engine.getLine2Gain(), juce::dontSendNotification);
    gainSlider.getProperties().set ("ringDimmed", true);
    gainSlider.setTooltip (name + " input gain (0-4x).");
    gainSlider.onValueChange = [this] { controls.setLineGain (line, (float) gainSlider.getValue()); };
    // Matches `available`, which starts false. The first setAvailable(true) therefore counts as a
    // change and enables both.
    onButton.setEnabled (false);
    gainSlider.setEnabled (false);

    for (auto [box, channel, empty, side] : { std::tuple { &leftBox, leftChannel, "L IN", "LEFT" },
                                              std::tuple { &rightBox, rightChannel, "R IN", "RIGHT" } })
    {
        styleChannelBox (*box, name + " " + side + " hardware input channel.");
        box->setTextWhenNothingSelected (empty);
        // The init captures copy the structured bindings, which a lambda cannot capture by plain
        // name before C++20. Ids are channel numbers plus one, so id 3 writes channel 2, and id 0,
        // nothing selected, writes nothing.
        box->onChange = [this, box = box, channel = channel] {
            const auto id = box->getSelectedId();
            if (id > 0)
                controls.setChannel (channel, id - 1);
        };
        // Enabled later by rebuildChannelList(), once there is at least one channel to list.
        box->setEnabled (false);
    }
}

void LineInputStrip::addTo (juce::Component& host)
{
    for (auto* c : std::initializer_list<juce::Component*> { &label, &onButton, &gainLabel, &gainSlider })
        host.addAndMakeVisible (c);
}

void LineInputStrip::addChannelBoxesTo (juce::Component& host)
{
    host.addAndMakeVisible (leftBox);
    host.addAndMakeVisible (rightBox);
}

void LineInputStrip::setShown (bool shown)
{
    for (auto* c : std::initializer_list<juce::Component*> { &label, &onButton, &gainLabel, &gainSlider, &leftBox, &rightBox })
        c->setVisible (shown);
}

// True tells the caller to lay the strip out again, since the notice row appears or goes with this
// flag.
bool LineInputStrip::setAvailable (bool isAvailable)
{
    if (available == isAvailable)
        return false;
    available = isAvailable;
    onButton.setEnabled (available);
    gainSlider.setEnabled (available);
    refreshLook();
    label.setText (available ? "ACTIVE" : "SELECT AN INPUT", juce::dontSendNotification);
    return true;
}

// Only records the flag: layOut() and paint() read it, and the controls stay enabled on an
// unconnected line.
bool LineInputStrip::setConnected (bool isConnected)
{
    if (connected == isConnected)
        return false;
    connected = isConnected;
    return true;
}

bool LineInputStrip::channelsAvailable (int channels) const
{
    // Both sides must exist: channels 2 and 3 need a device with at least 4 inputs.
    return isChannel (controls.channel (leftChannel), channels) && isChannel (controls.channel (rightChannel), channels);
}

// A device may have a line's channels and still deliver nothing on them (JACK
// ports nobody connected): that is no missing interface.
bool LineInputStrip::channelsDeliver (const InputCaptureManager& capture) const
{
    // With capture stopped there is nothing to ask, so the line counts as delivering and no notice
    // about connections comes up.
    return ! capture.isRunning() || (capture.isInputConnected (controls.channel (leftChannel)) && capture.isInputConnected (controls.channel (rightChannel)));
}

// The silent set does not run onClick, so a caller that needs the dimming to follow calls
// refreshLook() too.
void LineInputStrip::showSwitch() { showState (onButton, controls.lineOn (line)); }

void LineInputStrip::showValues()
{
    // The gain's steps are hundredths.
    constexpr double gainStep = 0.005;
    // The tolerance is half a step: an engine gain of 1.004 leaves a knob at 1.00 alone, while
    // 1.01 moves it.
    showSliderValue (gainSlider, line == 1 ? engine.getLineGain() : engine.getLine2Gain(), gainStep);
}

void LineInputStrip::showChannelChoices (int channels)
{
    showChannel (leftBox, channels, controls.channel (leftChannel));
    showChannel (rightBox, channels, controls.channel (rightChannel));
}

// Empties and refills both boxes, for when the number of inputs changes; showChannelChoices() only
// moves the selection within the existing items.
void LineInputStrip::rebuildChannelList (int channels)
{
    fillChannelBox (leftBox, "L Input ", channels, controls.channel (leftChannel));
    fillChannelBox (rightBox, "R Input ", channels, controls.channel (rightChannel));
}

void LineInputStrip::refreshLook()
{
    // Lit only when the line is both usable and switched on. The boxes are faded but not disabled,
    // so channels can still be chosen for a line that is off.
    const auto active = available && onButton.getToggleState();
    setDimmed (gainSlider, ! active);
    gainLabel.setAlpha (active ? 1.0f : 0.4f);
    leftBox.setAlpha (active ? 1.0f : 0.5f);
    rightBox.setAlpha (active ? 1.0f : 0.5f);
}

bool LineInputStrip::followLevels (float dt)
{
    // Both meters must advance on every call. The left one is run first and its result kept,
    // because `||` would skip a call standing on its right once the first had moved.
    const auto moved = applyMeterBallistics (levelL, (line == 1 ? engine.lineLevelL : engine.line2LevelL).load(), dt);
    return applyMeterBallistics (levelR, (line == 1 ? engine.lineLevelR : engine.line2LevelR).load(), dt) || moved;
}

void LineInputStrip::layOut (juce::Rectangle<int> area)
{
    const auto x = area.getX(), b = juce::jmax (0, area.getWidth() - 28), inner = x + 14;
    // The rows share the height less 28. Once it is used up, later rows get zero height and the
    // position stands still, so a short area squeezes the bottom rows first. In an area 300 high
    // 272 can be cut; 228 are gone before the notice, which gets 44 of its 96.
    Cutter rows { area.getY(), juce::jmax (0, area.getHeight() - 28) };
    rows.take (14);
    rows.take (6);
    rows.take (2);
    const auto buttonTop = rows.position;
    onButton.setBounds (inner, buttonTop, juce::jmin (b, 110), rows.take (22));
    rows.take (10);
    const auto half = juce::jmax (0, (b - 8) / 2), boxTop = rows.position, boxH = rows.take (22);
    leftBox.setBounds (inner, boxTop, half, boxH);
    rightBox.setBounds (inner + half + 8, boxTop, juce::jmax (0, b - half - 8), boxH);
    rows.take (16);
    face.inputTop = rows.position - 5;
    rows.take (6);
    // Centres a block 168 wide: the knob at 10 to 94, the meters at 122 to 142 and 148 to 168. A
    // `b` of 200 puts it 16 in from `inner`.
    const auto rowTop = rows.position, rowH = rows.take (116), v = inner + (b - 168) / 2;
    gainLabel.setBounds (v, rowTop, 104, juce::jmin (12, rowH));
    // The caption's 16 pixels come off first. A full row of 116 leaves the knob its whole 84 and
    // exactly 14 for the read-out below the meters.
    const auto knobH = juce::jlimit (0, 84, rowH - 16);
    gainSlider.setBounds (v + 10, rowTop + 16, 84, knobH);
    face.meterLArea = stripArea ({ v + 122, rowTop + 16, 20, knobH });
    face.meterRArea = stripArea ({ v + 148, rowTop + 16, 20, knobH });
    face.readoutArea = stripArea ({ v + 122, rowTop + 16 + knobH + 2, 46, juce::jlimit (0, 14, rowH - 18 - knobH) });
    rows.take (8);
    face.inputBottom = rows.position - 4;
    rows.take (6);
    // A usable line with connected channels takes no notice row, and the empty rectangle is what
    // tells paint() to stop before the notices.
    const auto noticeTop = rows.position, noticeH = available && connected ? 0 : rows.take (noticeHeight);
    face.noticeArea = stripArea ({ inner, noticeTop, b, noticeH });
    rows.take (12);
    // The face ends where the rows ended, so the strip's box shrinks when there is no notice: 240
    // high instead of 336, given enough room.
    face.area = stripArea ({ x, area.getY(), area.getWidth(), rows.position - area.getY() });
}

void LineInputStrip::paint (juce::Graphics& g, bool boxed) const
{
    const auto area = face.area;
    // Empty until layOut() has run with some room, so nothing is drawn before then.
    if (area.isEmpty())
        return;
    if (boxed)
        paintSectionBox (g, area);
    paintGainSlot (g, gainSlider);
    paintGroupBox (g, area.getX() + 7.0f, area.getRight() - 7.0f, face.inputTop, face.inputBottom, "INPUT");
    paintMeterPair (g, face.meterLArea, face.meterRArea, levelL, levelR, available);
    paintReadout (g, face.readoutArea, juce::jmax (levelL, levelR), available && onButton.getToggleState(), false);
    if (face.noticeArea.isEmpty())
        return;
    if (available)
    {
        // The device has the line's channels; nothing is connected to them yet.
        paintNotice (g, face.noticeArea, "Line inputs not connected", "Connect a source to this line's inputs.");
        return;
    }
    if (line == 1)
        paintNotice (g, face.noticeArea, "No audio interface detected", "Connect an interface to enable stereo line input.");
    else
        paintNotice (g, face.noticeArea, "Needs a 3+ channel interface", "Connect a multichannel device to use Line 2.");
    if (line == 1 && face.inputBottom > 0)
    {
        g.setColour (juce::Colour (0xff0f0d0b).withAlpha (0.4f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (area.getX() + 8.0f, area.getY() + 90.0f, area.getRight() - 8.0f,
                                                                (float) face.inputBottom - 2.0f));
    }
}
