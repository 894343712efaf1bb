// What the input panel paints around the microphone's controls (section and
// group boxes, value cells, captions, the meter and its read-out), the line
// strips' faces in their turn, and the meters' side of its 16 ms timer.
#include "ui/effects/ExtInputPanel.h"

#include "ui/effects/ExtInputPainters.h"
#include "ui/effects/ExtInputPanelStyle.h"

#include <cmath>

using namespace extinput;

// Moves the three inputs' levels by the time passed since the last tick, then repaints only the
// meters and read-outs.
void ExtInputPanel::moveMeters()
{
    const auto now = clockMs();
    // The first tick, and the first after the drawer was closed, has no earlier time and counts as
    // 1/60 s. Otherwise the step is held to 1..100 ms: a stall of 2 s moves the meters by 0.1 s,
    // and a clock that stood still by 1 ms.
    const auto dt = (float) juce::jlimit (0.001, 0.1, lastTickMs > 0.0 ? (now - lastTickMs) / 1000.0 : 1.0 / 60.0);
    lastTickMs = now;
    auto moved = applyMeterBallistics (micLevel, engine.micLevel.load(), dt);
    // The call stands left of the || on purpose: the other way round, a moving microphone level
    // would skip the line's step.
    moved = line1.followLevels (dt) || moved;
    moved = line2.followLevels (dt) || moved;
    if (! moved)
        return;
    // Areas of a view that is not shown are empty and skipped. The integer container rounds
    // outwards, so fractional edges are repainted too.
    for (auto area : { face.micMeterArea, line1.face.meterLArea, line1.face.meterRArea, face.micReadoutArea,
                       line1.face.readoutArea, line2.face.meterLArea, line2.face.meterRArea, line2.face.readoutArea })
        if (! area.isEmpty())
            repaint (area.getSmallestIntegerContainer());
}

void ExtInputPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff141414));
    paintSectionBox (g, face.micArea);
    paintSectionBox (g, line1.face.area);
    paintMicFace (g);
    line1.paint (g, false);
    line2.paint (g, true);
}

// The three boxes share their edges: the top of FX is the bottom of DYNAMICS, and the top of INPUT
// is the bottom of FX.
void ExtInputPanel::paintMicFace (juce::Graphics& g)
{
    if (face.micArea.isEmpty())
        return;
    const auto x0 = face.micArea.getX() + 7.0f, x1 = face.micArea.getRight() - 7.0f;
    paintGroupBox (g, x0, x1, face.dynamicsTop, face.fxTop, "DYNAMICS");
    paintGroupBox (g, x0, x1, face.fxTop, face.inputTop, "FX");
    paintGroupBox (g, x0, x1, face.inputTop, (int) face.micArea.getBottom() - 6, "INPUT");
    // layOutMic() sets the divider, and a zeroed face has none. The line stops 8 px short of the
    // box at both ends, hence the 16.
    if (face.fxDividerX > 0.0f)
    {
        g.setColour (palette (Palette::border).withMultipliedAlpha (0.5f));
        g.fillRect (face.fxDividerX - 0.5f, (float) face.fxTop + 8.0f, 1.0f, (float) (face.inputTop - face.fxTop - 16));
    }
    // The floor keeps log10 away from zero, so the cell never reads below -80 dB; a threshold of
    // 0.05 reads -26 dB.
    const auto threshold = juce::jmax (controls.gateThreshold(), 0.0001f);
    paintValueCell (g, face.threshCaptionArea, face.threshValueArea, "THRESH",
                    juce::String (juce::roundToInt (20.0f * std::log10 (threshold))) + " dB", gateButton.getToggleState());
    paintValueCell (g, face.freqCaptionArea, face.freqValueArea, "FREQ",
                    juce::String (juce::roundToInt (engine.getMicHighPassFrequency())) + " Hz", hpfButton.getToggleState());
    g.setFont (makeUiFont (10.0f, true));
    g.setColour (palette (Palette::textdim));
    const auto meter = face.micMeterArea;
    g.drawText ("METER", meter.getX() - 6.0f, meter.getY() - 14.0f, meter.getWidth() + 12.0f, 12.0f,
                juce::Justification::centred, false);
    g.drawText ("GAIN", face.gainCaptionArea, juce::Justification::centred, false);
    g.drawText ("MIC", face.micCaptionArea, juce::Justification::centred, false);
    if (! meter.isEmpty())
    {
        g.setColour (juce::Colour (0xff020604));
        g.fillRoundedRectangle (meter, 3.0f);
        paintSegmentMeter (g, meter, micLevel);
    }
    // The level stays the metered one while ON is off; only the colour is told about the switch.
    paintReadout (g, face.micReadoutArea, micLevel, micOnButton.getToggleState(), true);
    paintGainSlot (g, micGainSlider);
}
