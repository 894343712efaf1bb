// Where the input panel's controls go in each view: the device row on top, then
// the microphone section, the line sections, or the microphone and line 1 side
// by side. Rows and columns are cut from what is left, so any size, 0 x 0
// included, lays out without negative sizes.
#include "ui/effects/ExtInputPanel.h"

namespace
{
constexpr int margin = 14, sectionGap = 14, lineSectionGap = 12, noticeHeight = 96;
// Taller than any view: every row gets its full size.
constexpr int roomForEverything = 1 << 20;

// Cuts nominal lengths from what is left: each takes min(n, left).
struct Cutter
{
    int position, left;
    int take (int n)
    {
        const auto got = juce::jlimit (0, juce::jmax (0, left), n);
        position += got;
        left -= got;
        return got;
    }
};

juce::Rectangle<int> centredIn (int x, int width, int y, int w, int h)
{
    return { x + (width - w) / 2, y, juce::jmax (0, w), juce::jmax (0, h) };
}

juce::Rectangle<float> f (juce::Rectangle<int> r) { return r.toFloat(); }
}   // namespace

// The view with room for every row first, to learn the height it needs, then
// in the panel's own height.
void ExtInputPanel::resized()
{
    layOutView (roomForEverything);
    const auto bottom = juce::jmax (face.micArea.getBottom(), face.line1Area.getBottom(), face.line2Area.getBottom());
    const auto needed = viewMode == 1 || viewMode == 2 ? (int) std::ceil (bottom) + margin : 0;
    layOutView (getHeight());
    if (needed == heightNeeded)
        return;
    heightNeeded = needed;
    if (onNeededHeightChanged)
        onNeededHeightChanged();
}

void ExtInputPanel::layOutView (int height)
{
    face = {};
    for (auto* child : getChildren())
        child->setBounds ({});
    const auto width = juce::jmax (0, getWidth() - 2 * margin);
    Cutter rows { margin, juce::jmax (0, height - 2 * margin) };
    rows.take (34);
    const auto rowTop = rows.position;
    const auto rowHeight = rows.take (26);
    const auto labelWidth = juce::jmin (width, 96);
    deviceLabel.setBounds (margin, rowTop, labelWidth, rowHeight);
    deviceBox.setBounds (margin + labelWidth, rowTop, width - labelWidth, rowHeight);
    rows.take (sectionGap);
    const juce::Rectangle<int> rest { margin, rows.position, width, rows.left };

    if (viewMode == 1)
        layOutMic (rest);
    else if (viewMode == 2)
    {
        layOutLine (1, rest);
        const auto line2Top = juce::jmin (rest.getBottom(), (int) face.line1Area.getBottom() + lineSectionGap);
        layOutLine (2, rest.withTop (line2Top));
    }
    else
    {
        const auto half = juce::jmax (0, (width - sectionGap) / 2);
        layOutMic (rest.withWidth (half));
        layOutLine (1, rest.withX (margin + half + sectionGap).withWidth (half));
        face.micArea = face.micArea.withHeight ((float) rest.getHeight());
        face.line1Area = face.line1Area.withHeight ((float) rest.getHeight());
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
    face.micArea = f ({ x, area.getY(), area.getWidth(), rows.position - area.getY() });
}

// The feedback killer, high-pass and gate columns; returns the row's bottom.
int ExtInputPanel::layOutDynamics (int x, int y, int width, int left)
{
    const auto rowHeight = juce::jlimit (0, 148, left);
    const auto top = y + juce::jmin (8, rowHeight), usable = juce::jmax (0, rowHeight - 16);
    const auto g = juce::jmax (0, width - 24), c = juce::jmax (0, (g - 20) / 3);
    const int columnX[] = { x + 12, x + 12 + c + 10, x + 12 + 2 * (c + 10) };
    const int columnW[] = { juce::jmin (g, c), c, juce::jmax (0, g - 2 * (c + 10)) };

    fbKillButton.setBounds (centredIn (columnX[0], columnW[0], top, juce::jmin (c, 74), juce::jmin (22, usable)));
    const auto under = juce::jmax (0, usable - 26);
    const auto buttonH = juce::jmin ((under - 12) / 3, 20), stack = 3 * juce::jmax (0, buttonH) + 12;
    auto by = top + 26 + juce::jmax (0, (under - stack) / 2);
    for (auto* button : { &fbLowButton, &fbMedButton, &fbHighButton })
    {
        button->setBounds (centredIn (columnX[0], columnW[0], by, juce::jmin (columnW[0], 74), buttonH));
        by += juce::jmax (0, buttonH) + 6;
    }
    const auto column = [&] (int i, juce::Button& button, juce::Slider& knob, juce::Rectangle<float>& caption,
                             juce::Rectangle<float>& value) {
        button.setBounds (centredIn (columnX[i], columnW[i], top, juce::jmin (c, 60), juce::jmin (22, usable)));
        caption = f ({ columnX[i], top + 26, columnW[i], 11 });
        knob.setBounds (centredIn (columnX[i], columnW[i], top + 37, 58, juce::jmin (58, juce::jmax (0, usable - 37))));
        const auto valueTop = knob.getBottom() + 2, room = top + usable - valueTop;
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
    const auto k = juce::jmin (rowHeight, 94), j = juce::jmax (0, juce::jmin ((width - 16 - 24) / 4, 92));
    const auto left = x + 8 + (width - 16 - (4 * j + 24)) / 2;
    KnobComponent* knobs[] = { delaySendKnob.get(), timeKnob.get(), feedbackKnob.get(), reverbSendKnob.get() };
    for (int i = 0; i < 4; ++i)
        knobs[i]->setBounds (left + i * (j + 8), y, j, k);
    delaySendButton.setBounds (centredIn (left, j, y, juce::jmin (j, 60), 16));
    reverbSendButton.setBounds (centredIn (left + 3 * (j + 8), j, y, juce::jmin (j, 60), 16));
    tapButton.setBounds (centredIn (left + (j + 8), j, y + k + 6, juce::jmin (j, 60), 20));
    infButton.setBounds (centredIn (left + 2 * (j + 8), j, y + k + 6, juce::jmin (j, 60), 20));
    face.fxDividerX = (float) (left + 3 * (j + 8) - 4);
}

// ON and MUTE, the gain knob and the meter; returns the row's bottom.
int ExtInputPanel::layOutInputRow (int x, int y, int width, int rowHeight)
{
    const auto block = juce::jmin (width, 268), b = x + (width - block) / 2;
    const auto controlTop = y + 16, z = juce::jmax (0, rowHeight - 16);
    const auto onColumn = juce::jmin (block, 44);
    const auto pairTop = controlTop + juce::jmax (0, (z - 120) / 2);
    micOnButton.setBounds (b + (onColumn - 56) / 2, pairTop, 56, 56);
    muteButton.setBounds (b + (onColumn - 56) / 2, pairTop + 64, 56, 56);
    const auto gainX = b + onColumn + 14, gainW = juce::jlimit (0, 158, block - onColumn - 14);
    micGainSlider.setBounds (centredIn (gainX, gainW, controlTop, juce::jmin (138, gainW), juce::jmin (138, z)));
    const auto meterX = gainX + gainW + 14, meterW = juce::jlimit (0, 38, b + block - meterX);
    face.micMeterArea = f (centredIn (meterX, meterW, controlTop, 24, z - 14));
    // The read-out reaches past the narrow meter column so "-12.3 dB" fits.
    face.micReadoutArea = f (centredIn (meterX, meterW, controlTop + z - 14, juce::jmax (meterW, 56), juce::jmin (14, z)));
    face.micCaptionArea = f ({ b, controlTop - 14, 44, 12 });
    face.gainCaptionArea = f ({ gainX, controlTop - 14, 158, 12 });
    return y + rowHeight;
}

void ExtInputPanel::layOutLine (int line, juce::Rectangle<int> area)
{
    const auto available = line == 1 ? line1Available : line2Available;
    const auto connected = line == 1 ? line1Connected : line2Connected;
    auto& onButton = line == 1 ? line1OnButton : line2OnButton;
    auto& leftBox = line == 1 ? line1LeftBox : line2LeftBox;
    auto& rightBox = line == 1 ? line1RightBox : line2RightBox;
    auto& gainLabel = line == 1 ? line1GainLabel : line2GainLabel;
    auto& gain = line == 1 ? line1GainSlider : line2GainSlider;
    const auto x = area.getX(), b = juce::jmax (0, area.getWidth() - 28), inner = x + 14;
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
    (line == 1 ? face.line1InputTop : face.line2InputTop) = rows.position - 5;
    rows.take (6);
    const auto rowTop = rows.position, rowH = rows.take (116), v = inner + (b - 168) / 2;
    gainLabel.setBounds (v, rowTop, 104, juce::jmin (12, rowH));
    const auto knobH = juce::jlimit (0, 84, rowH - 16);
    gain.setBounds (v + 10, rowTop + 16, 84, knobH);
    (line == 1 ? face.line1MeterLArea : face.line2MeterLArea) = f ({ v + 122, rowTop + 16, 20, knobH });
    (line == 1 ? face.line1MeterRArea : face.line2MeterRArea) = f ({ v + 148, rowTop + 16, 20, knobH });
    (line == 1 ? face.line1ReadoutArea : face.line2ReadoutArea) =
        f ({ v + 122, rowTop + 16 + knobH + 2, 46, juce::jlimit (0, 14, rowH - 18 - knobH) });
    rows.take (8);
    (line == 1 ? face.line1InputBottom : face.line2InputBottom) = rows.position - 4;
    rows.take (6);
    const auto noticeTop = rows.position, noticeH = available && connected ? 0 : rows.take (noticeHeight);
    (line == 1 ? face.line1NoticeArea : face.line2NoticeArea) = f ({ inner, noticeTop, b, noticeH });
    rows.take (12);
    (line == 1 ? face.line1Area : face.line2Area) = f ({ x, area.getY(), area.getWidth(), rows.position - area.getY() });
}
