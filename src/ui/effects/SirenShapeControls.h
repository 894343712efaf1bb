#pragma once

#include "controls/SirenControls.h"
#include "ui/effects/SirenPanelLayout.h"
#include "ui/effects/SirenWaveButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The siren panel's shape section: the oscillator's four waves and its
// sub-octave, the LFO's four shapes, what the LFO modulates (PITCH, AMP),
// RE-TRIGGER, MAN and BEND. Every press calls the siren's controls (BEND's
// press and release reach the panel, which listens to it); show() lights what
// they hold. The panel that holds it adds its buttons (addTo) and places them.
//
// Message thread only.
class SirenShapeControls
{
public:
    // `controls` outlives this.
    explicit SirenShapeControls (SirenControls& controls);

    // Adds the buttons to `host`, in the order they stack.
    void addTo (juce::Component& host);
    // Each button at its place in `r`, through `place`.
    void place (const SirenPanelLayout::Result& r, const std::function<void (juce::Component&, juce::Rectangle<int>)>& place);
    // What `c` holds lit, without notifying; repaints only what changed.
    void show (const SirenControls& c);
    // The glyph buttons, whose learn rings pulse while a learn mode waits.
    void repaintGlyphs();

    std::array<std::unique_ptr<SirenWaveButton>, 4> waveButtons;
    std::unique_ptr<SirenWaveButton> subButton;
    std::array<std::unique_ptr<SirenWaveButton>, 4> lfoShapeButtons;
    juce::TextButton modPitchButton { "PITCH" };
    juce::TextButton modAmpButton { "AMP" };
    juce::TextButton retriggerButton { "RE-TRIGGER" };
    juce::TextButton manualButton { "MAN" };
    juce::TextButton bendButton { "BEND" };

private:
    SirenControls& controls;

    JUCE_DECLARE_NON_COPYABLE (SirenShapeControls)
};
