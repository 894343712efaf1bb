// Where the input panel's controls go in each view: the device row on top, then
// the microphone section, the line strips, or the microphone and line 1 side
// by side. Rows and columns are cut from what is left, so any size, 0 x 0
// included, lays out without negative sizes.
#include "ui/effects/ExtInputPanel.h"

#include "ui/effects/ExtInputPanelStyle.h"

using namespace extinput;

namespace
{
constexpr int margin = 14, sectionGap = 14, lineSectionGap = 12;
// Taller than any view: every row gets its full size.
constexpr int roomForEverything = 1 << 20;

juce::Rectangle<float> f (juce::Rectangle<int> r) { return r.toFloat(); }
}   // namespace

// The view with room for every row first, to learn the height it needs, then
// in the panel's own height.
void ExtInputPanel::resized()
{
    // The order matters: both passes write the same faces and bounds, so the pass with the real
    // height has to come last. The bottom is read between the two.
    layOutView (roomForEverything);
    const auto bottom = juce::jmax (face.micArea.getBottom(), line1.face.area.getBottom(), line2.face.area.getBottom());
    // Side by side, layOutView() stretches both sections to the height it is given, so their
    // bottom says nothing about need and 0 is kept.
    const auto needed = viewMode == 1 || viewMode == 2 ? (int) std::ceil (bottom) + margin : 0;
    layOutView (getHeight());
    if (needed == heightNeeded)
        return;
    // Stored before the call, so the listener reads the new value. If it changes the panel's
    // height in answer, the nested resized() finds the same need and returns without calling
    // again.
    heightNeeded = needed;
    if (onNeededHeightChanged)
        onNeededHeightChanged();
}

void ExtInputPanel::layOutView (int height)
{
    // Everything is zeroed first, so a section the view does not place leaves no old areas to
    // paint and no control in its former spot.
    face = {};
    line1.face = {};
    line2.face = {};
    for (auto* child : getChildren())
        child->setBounds ({});
    const auto width = juce::jmax (0, getWidth() - 2 * margin);
    Cutter rows { margin, juce::jmax (0, height - 2 * margin) };
    rows.take (34);
    const auto rowTop = rows.position;
    const auto rowHeight = rows.take (26);
    // The label has first claim on the width: in 60 px it takes all 60 and the box gets none.
    const auto labelWidth = juce::jmin (width, 96);
    device.deviceLabel.setBounds (margin, rowTop, labelWidth, rowHeight);
    device.deviceBox.setBounds (margin + labelWidth, rowTop, width - labelWidth, rowHeight);
    rows.take (sectionGap);
    const juce::Rectangle<int> rest { margin, rows.position, width, rows.left };

    if (viewMode == 1)
        layOutMic (rest);
    else if (viewMode == 2)
    {
        line1.layOut (rest);
        // Held to the bottom of the rest, so in a short panel the second line gets an empty strip
        // instead of one starting below the panel's room.
        const auto line2Top = juce::jmin (rest.getBottom(), (int) line1.face.area.getBottom() + lineSectionGap);
        line2.layOut (rest.withTop (line2Top));
    }
    else
    {
        const auto half = juce::jmax (0, (width - sectionGap) / 2);
        layOutMic (rest.withWidth (half));
        line1.layOut (rest.withX (margin + half + sectionGap).withWidth (half));
        face.micArea = face.micArea.withHeight ((float) rest.getHeight());
        line1.face.area = line1.face.area.withHeight ((float) rest.getHeight());
    }
}

void ExtInputPanel::layOutMic (juce::Rectangle<int> area)
{
    const auto x = area.getX(), b = juce::jmax (0, area.getWidth() - 28), inner = x + 14;
    Cutter rows { area.getY(), juce::jmax (0, area.getHeight() - 24) };
    rows.take (12);
    rows.take (8);
    rows.take (2);
    face.dynamicsTop = rows.position - 7;
    rows.position = layOutDynamics (inner, rows.position, b, rows.left);
    // The row moved the position directly, behind the cutter's back, so what is left has to be
    // worked out again, less the 12 px at the section's foot. The input row needs the same.
    rows.left = area.getBottom() - 12 - rows.position;
    rows.take (sectionGap);
    face.fxTop = rows.position - 5;
    rows.take (sectionGap);
    const auto fxHeight = juce::jlimit (0, 128, rows.left);
    layOutFx (inner, rows.position, b, fxHeight);
    rows.take (fxHeight);
    rows.take (12);
    face.inputTop = rows.position - 4;
    rows.take (10);
    rows.position = layOutInputRow (inner, rows.position, b, juce::jmin (154, rows.left));
    rows.left = area.getBottom() - 12 - rows.position;
    rows.take (8);
    micChannelBox.setBounds (centredIn (inner, b, rows.position, juce::jmin (b, 200), juce::jmin (22, rows.left)));
    rows.take (22);
    rows.take (12);
    // At full size, from y 88, the rows end at 632, and with the margin resized() asks for 646.
    face.micArea = f ({ x, area.getY(), area.getWidth(), rows.position - area.getY() });
}

// The feedback killer, high-pass and gate columns; returns the row's bottom.
int ExtInputPanel::layOutDynamics (int x, int y, int width, int left)
{
    const auto rowHeight = juce::jlimit (0, 148, left);
    const auto top = y + juce::jmin (8, rowHeight), usable = juce::jmax (0, rowHeight - 16);
    // Three columns with gaps of 10, the last taking what the division leaves over: a width of 367
    // gives 107, 107 and 109.
    const auto g = juce::jmax (0, width - 24), c = juce::jmax (0, (g - 20) / 3);
    const int columnX[] = { x + 12, x + 12 + c + 10, x + 12 + 2 * (c + 10) };
    const int columnW[] = { juce::jmin (g, c), c, juce::jmax (0, g - 2 * (c + 10)) };

    feedbackKiller.layOut (columnX[0], columnW[0], top, usable, c);
    const auto column = [&] (int i, juce::Button& button, juce::Slider& knob, juce::Rectangle<float>& caption,
                             juce::Rectangle<float>& value) {
        button.setBounds (centredIn (columnX[i], columnW[i], top, juce::jmin (c, 60), juce::jmin (22, usable)));
        caption = f ({ columnX[i], top + 26, columnW[i], 11 });
        knob.setBounds (centredIn (columnX[i], columnW[i], top + 37, 58, juce::jmin (58, juce::jmax (0, usable - 37))));
        const auto valueTop = knob.getBottom() + 2, room = top + usable - valueTop;
        // With 35 px of room the cell has its full 15. With 5 it is 5 + 10 / 2 = 10 high and moves
        // up by 2, so a tight row shrinks it gradually.
        const auto valueH = juce::jmax (0, juce::jmin (15, room + (15 - juce::jmax (0, room)) / 2));
        value = f (centredIn (columnX[i], columnW[i], valueTop - (15 - valueH) / 2, juce::jmin (c, 56), valueH));
    };
    column (1, hpfButton, hpfFreqSlider, face.freqCaptionArea, face.freqValueArea);
    column (2, gateButton, gateThresholdSlider, face.threshCaptionArea, face.threshValueArea);
    return y + rowHeight;
}

// The send, TIME and FEEDBACK knobs with their buttons.
void ExtInputPanel::layOutFx (int x, int y, int width, int rowHeight)
{
    // Four columns with gaps of 8, at most 92 wide and centred: a width of 365 gives 81 each, a
    // width of 500 gives 92 with 46 px spare on either side.
    const auto k = juce::jmin (rowHeight, 94), j = juce::jmax (0, juce::jmin ((width - 16 - 24) / 4, 92));
    const auto left = x + 8 + (width - 16 - (4 * j + 24)) / 2;
    KnobComponent* knobs[] = { delaySendKnob.get(), echo.timeKnob.get(), echo.feedbackKnob.get(), reverbSendKnob.get() };
    for (int i = 0; i < 4; ++i)
        knobs[i]->setBounds (left + i * (j + 8), y, j, k);
    // DELAY and REVERB lie over the top of their knobs' bounds. They can be clicked there because
    // buildMicSends() adds them after the knobs.
    delaySendButton.setBounds (centredIn (left, j, y, juce::jmin (j, 60), 16));
    reverbSendButton.setBounds (centredIn (left + 3 * (j + 8), j, y, juce::jmin (j, 60), 16));
    echo.tapButton.setBounds (centredIn (left + (j + 8), j, y + k + 6, juce::jmin (j, 60), 20));
    echo.infButton.setBounds (centredIn (left + 2 * (j + 8), j, y + k + 6, juce::jmin (j, 60), 20));
    face.fxDividerX = (float) (left + 3 * (j + 8) - 4);
}

// ON and MUTE, the gain knob and the meter; returns the row's bottom.
int ExtInputPanel::layOutInputRow (int x, int y, int width, int rowHeight)
{
    // The full block is 44 + 14 + 158 + 14 + 38 = 268: buttons, gain and meter with their gaps.
    // Change the columns and this sum together.
    const auto block = juce::jmin (width, 268), b = x + (width - block) / 2;
    const auto controlTop = y + 16, z = juce::jmax (0, rowHeight - 16);
    const auto onColumn = juce::jmin (block, 44);
    // The pair is 56 + 8 + 56 = 120 high and centred beside the knob. Each button is wider than
    // its 44 px column and reaches 6 px past it on both sides.
    const auto pairTop = controlTop + juce::jmax (0, (z - 120) / 2);
    micOnButton.setBounds (b + (onColumn - 56) / 2, pairTop, 56, 56);
    muteButton.setBounds (b + (onColumn - 56) / 2, pairTop + 64, 56, 56);
    const auto gainX = b + onColumn + 14, gainW = juce::jlimit (0, 158, block - onColumn - 14);
    micGainSlider.setBounds (centredIn (gainX, gainW, controlTop, juce::jmin (138, gainW), juce::jmin (138, z)));
    const auto meterX = gainX + gainW + 14, meterW = juce::jlimit (0, 38, b + block - meterX);
    face.micMeterArea = f (centredIn (meterX, meterW, controlTop, 24, z - 14));
    // The read-out reaches past the narrow meter column so "-12.3 dB" fits.
    face.micReadoutArea = f (centredIn (meterX, meterW, controlTop + z - 14, juce::jmax (meterW, 56), juce::jmin (14, z)));
    // The captions sit in the 16 px kept free above the controls.
    face.micCaptionArea = f ({ b, controlTop - 14, 44, 12 });
    face.gainCaptionArea = f ({ gainX, controlTop - 14, 158, 12 });
    return y + rowHeight;
}
