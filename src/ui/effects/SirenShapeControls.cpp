/*
 * Builds the siren's wave, sub, LFO shape and switch buttons and connects them to SirenControls. A
 * click goes out as a call on the controls, and show brings the resulting state back by asking
 * them what is lit, so the buttons' own state is only a display of it. The constructor fills every
 * button pointer, which is why addTo, place, show and repaintGlyphs use them unchecked. The click
 * handlers capture this, so the object must stay at its address while its buttons can be clicked.
 */
#include "ui/effects/SirenShapeControls.h"

#include "ui/effects/SirenPanelStyle.h"

using namespace sirenstyle;

namespace
{
void showLit (SirenWaveButton& button, bool lit)
{
    // Without this test every call of show would repaint all nine buttons, changed or not.
    if (button.selected == lit)
        return;
    button.selected = lit;
    button.repaint();
}
}   // namespace

SirenShapeControls::SirenShapeControls (SirenControls& sirenControls)
    : controls (sirenControls)
{
    static const char* const waveIds[] { "siren_wave_sine", "siren_wave_tri", "siren_wave_saw", "siren_wave_pulse" };
    static const char* const lfoIds[] { "siren_lfo_sine", "siren_lfo_tri", "siren_lfo_saw", "siren_lfo_pulse" };
    // The index is at once the shape the button is made with, its place in the id table and the
    // number sent to the controls, so the orders must agree. The handler captures i by value
    // because the loop is over when a click comes. Pulse (3) starts lit, until show says
    // otherwise.
    for (int i = 0; i < 4; ++i)
    {
        auto& wave = waveButtons[(size_t) i];
        wave = std::make_unique<SirenWaveButton> (i, juce::Colour (paletteArgb (Palette::knobRing)));
        wave->setComponentID (waveIds[i]);
        wave->selected = i == 3;
        wave->onClick = [this, i] { controls.selectWave (i, false); };
    }
    subButton = std::make_unique<SirenWaveButton> (4, juce::Colour (0xffcc2020u));
    subButton->setComponentID ("siren_sub");
    // The second argument tells the sub from the waves; the 0 with it is not a choice of sine.
    subButton->onClick = [this] { controls.selectWave (0, true); };
    for (int i = 0; i < 4; ++i)
    {
        auto& shape = lfoShapeButtons[(size_t) i];
        shape = std::make_unique<SirenWaveButton> (i, juce::Colour (0xff3a9aaau));
        shape->setComponentID (lfoIds[i]);
        shape->onClick = [this, i] { controls.selectLfoShape (i); };
    }

    styleButton (modPitchButton, "siren_mod_pitch", "LFO modulates pitch (vibrato / siren sweep)",
                 { 0xff0f1a0a, paletteArgb (Palette::knobRing), paletteArgb (Palette::knobRing), 0xff0a140a });
    styleButton (modAmpButton, "siren_mod_amp", "LFO modulates amplitude (tremolo / gating)",
                 { 0xff0a1618, 0xff3a9aaa, 0xff3a9aaa, 0xff08120f });
    // The shared 66 puts both in one radio group, with pitch lit at first.
    makeToggle (modPitchButton, true, 66);
    makeToggle (modAmpButton, false, 66);
    // Either button sends both states, so the controls get the complete pair of targets whichever
    // was clicked.
    modPitchButton.onClick = modAmpButton.onClick = [this] {
        controls.clickModTargets (modPitchButton.getToggleState(), modAmpButton.getToggleState());
    };

    styleButton (retriggerButton, "siren_retrig",
                 "Restart the LFO sweep from the same point on every trigger (tight, rhythmic)",
                 { 0xff1a140a, 0xff5a4010, 0xffaaaaaa, 0xffff9800 });
    makeToggle (retriggerButton, true);
    retriggerButton.onClick = [this] { controls.setRetrigger (retriggerButton.getToggleState()); };

    styleButton (manualButton, "siren_manual",
                 "Manual mode: stops the LFO; pitch knob sets a steady tone, BEND bends it up",
                 { 0xff3a9aaa, 0xff3a9aaa, 0xff3a9aaa, 0xff000000 });
    makeToggle (manualButton, false);
    manualButton.onClick = [this] { controls.setManual (manualButton.getToggleState()); };

    styleButton (bendButton, "siren_bend", "Hold to bend the pitch up (manual mode)", { 0xff9a5fd8, keep, 0xff9a5fd8, keep });
    // Reacts to the press instead of the release, as the bend lasts while the button is held. It
    // is not made a toggle; show sets its light.
    bendButton.setTriggeredOnMouseDown (true);
}

// The host gets the buttons as children but does not own them; they still belong to this object.
void SirenShapeControls::addTo (juce::Component& host)
{
    for (auto& wave : waveButtons)
        host.addAndMakeVisible (*wave);
    host.addAndMakeVisible (*subButton);
    for (auto& shape : lfoShapeButtons)
        host.addAndMakeVisible (*shape);
    for (auto* b : { &modPitchButton, &modAmpButton, &retriggerButton, &manualButton, &bendButton })
        host.addAndMakeVisible (*b);
}

// Only pairs each button with its rectangle from the layout; placeOne decides how it is applied.
void SirenShapeControls::place (const SirenPanelLayout::Result& r,
                                const std::function<void (juce::Component&, juce::Rectangle<int>)>& placeOne)
{
    placeOne (retriggerButton, r.retrigger);
    placeOne (manualButton, r.manual);
    placeOne (bendButton, r.bend);
    for (int i = 0; i < 4; ++i)
    {
        placeOne (*waveButtons[(size_t) i], r.waveButtons[(size_t) i]);
        placeOne (*lfoShapeButtons[(size_t) i], r.lfoShapeButtons[(size_t) i]);
    }
    placeOne (*subButton, r.sub);
    placeOne (modPitchButton, r.modPitch);
    placeOne (modAmpButton, r.modAmp);
}

void SirenShapeControls::show (const SirenControls& c)
{
    for (int i = 0; i < 4; ++i)
    {
        showLit (*waveButtons[(size_t) i], c.waveLit (i));
        // The LFO has one lit index, so at most one shape lights up, and none for an index outside
        // 0..3. The waves are asked one by one.
        showLit (*lfoShapeButtons[(size_t) i], c.lfoShapeLit() == i);
    }
    showLit (*subButton, c.subLit());
    // PITCH and AMP share a radio group: the one going dark first.
    for (auto* b : { &modPitchButton, &modAmpButton })
        if (b->getToggleState() && ! (b == &modPitchButton ? c.modPitchLit() : c.modAmpLit()))
            showQuietly (*b, false);
    // When the target moves from PITCH to AMP, the loop has already put PITCH out and only AMP
    // still changes here; on the way back AMP goes out first.
    showQuietly (modPitchButton, c.modPitchLit());
    showQuietly (modAmpButton, c.modAmpLit());
    showQuietly (retriggerButton, c.retriggerLit());
    showQuietly (manualButton, c.manualLit());
    showQuietly (bendButton, c.bendLit());
}

// Redraws the buttons even when their lit state is unchanged, which showLit would skip.
void SirenShapeControls::repaintGlyphs()
{
    for (auto& wave : waveButtons)
        wave->repaint();
    subButton->repaint();
    for (auto& shape : lfoShapeButtons)
        shape->repaint();
}
