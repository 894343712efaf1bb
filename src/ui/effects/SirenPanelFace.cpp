// The siren panel's two faces: layout, the expand box and the scope's menu,
// the press and release of TRIGGER, BEND and SPIN, and the 50 ms timer.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/SirenPanelLayout.h"
#include "ui/effects/SirenScope.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int toggleTextHeight = 20;
}   // namespace

void SirenPanel::resized()
{
    // The kept faces are kept per size: they show where the controls stand at it.
    const auto r = SirenPanelLayout::compute (layoutInput (getWidth(), getHeight(), expanded));
    if (! r.laidOut)
        return;
    placeControls (r, [] (juce::Component& c, juce::Rectangle<int> bounds) { c.setBounds (bounds); });
    scope.area = r.scope;
    miniScopeArea = r.miniScope;
    oscillatorBox = r.oscillatorBox;
    lfoBox = r.lfoBox;
    echoBox = r.echoBox;
    effectsBox = r.effectsBox;
    // SPIN stands where the strip's own ON button would be.
    echoStrip->onButton.setVisible (false);
}

std::vector<BuildAhead::Place> SirenPanel::placesWhenOpen (int width, int height)
{
    std::vector<BuildAhead::Place> places;
    const auto r = SirenPanelLayout::compute (layoutInput (width, height, true));
    if (r.laidOut)
        placeControls (r, [&places] (juce::Component& c, juce::Rectangle<int> bounds) { places.push_back ({ &c, bounds }); });
    return places;
}

SirenPanelLayout::Input SirenPanel::layoutInput (int width, int height, bool open) const
{
    SirenPanelLayout::Input in;
    in.width = width;
    in.height = height;
    in.expanded = open;
    in.delayToggleWidth = buttonWidthForText (delaySendButton.getButtonText(), toggleTextHeight);
    in.reverbToggleWidth = buttonWidthForText (reverbSendButton.getButtonText(), toggleTextHeight);
    return in;
}

void SirenPanel::placeControls (const SirenPanelLayout::Result& r,
                                const std::function<void (juce::Component&, juce::Rectangle<int>)>& place)
{
    for (auto* c : std::initializer_list<juce::Component*> { &presets.saveButton, &presets.loadButton, &presets.initButton,
                                                             &presets.factoryPresetButton, &vuMeter })
        place (*c, {});
    for (auto& quick : presets.quickPresetButtons)
        place (quick, {});

    place (presets.presetDisplay, r.presetDisplay);
    place (presets.prevPresetArrow, r.prevArrow);
    place (presets.nextPresetArrow, r.nextArrow);
    place (triggerButton, r.trigger);
    place (holdButton, r.hold);
    for (int i = 0; i < numSlots; ++i)
        place (setSlotButtons[(size_t) i], r.setSlots[(size_t) i]);

    shapes.place (r, place);

    const std::array<KnobComponent*, 4> oscillatorKnobs { pitchKnob.get(), glideKnob.get(), toneKnob.get(), decayKnob.get() };
    const std::array<KnobComponent*, 4> lfoKnobs { modRateKnob.get(), modDepthKnob.get(), wobRateKnob.get(), wobbleKnob.get() };
    const std::array<KnobComponent*, 3> effectKnobs { delaySendKnob.get(), reverbSendKnob.get(), outputKnob.get() };
    for (size_t i = 0; i < 4; ++i)
    {
        place (*oscillatorKnobs[i], r.oscillatorKnobs[i]);
        place (*lfoKnobs[i], r.lfoKnobs[i]);
    }
    for (size_t i = 0; i < 3; ++i)
        place (*effectKnobs[i], r.effectKnobs[i]);
    place (delaySendButton, r.delaySendToggle);
    place (reverbSendButton, r.reverbSendToggle);
    place (outputLabel, r.outputLabel);

    place (*echoStrip, r.echoStrip);
    place (spinButton, r.spin);
}

void SirenPanel::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the three held buttons reach the panel as their listener.
    if (e.eventComponent == &triggerButton)
        return controls.pressTrigger();
    if (e.eventComponent == &shapes.bendButton)
        return controls.holdBend (true);
    if (e.eventComponent == &spinButton)
        return pressSpin();
    if (e.eventComponent != this)
        return;

    const auto at = e.getPosition();
    if (SirenPanelLayout::toggleBox (getWidth(), getHeight(), expanded).contains (at))
    {
        expanded = ! expanded;
        if (onExpandToggled)
            onExpandToggled();
        resized();
        repaint();
        return;
    }
    if (! scope.badgeArea.isEmpty() && scope.badgeArea.contains (at))
        showScopeMenu();
}

void SirenPanel::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == &triggerButton)
        controls.releaseTrigger();
    else if (e.eventComponent == &shapes.bendButton)
        controls.holdBend (false);
    else if (e.eventComponent == &spinButton)
        releaseSpin();
}

void SirenPanel::handleScopeMenuResult (int id)
{
    if (scope.chooseFromMenu (id))
        repaint();
}

void SirenPanel::showScopeMenu()
{
    const auto badgeOnScreen = localAreaToGlobal (scope.badgeArea);
    juce::Component::SafePointer<SirenPanel> safe (this);
    scope.buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (badgeOnScreen),
                                     [safe] (int id) {
                                         if (safe != nullptr)
                                             safe->handleScopeMenuResult (id);
                                     });
}

void SirenPanel::timerCallback()
{
    const auto d = readSirenDisplay (siren);
    scope.tick (d);
    repaintWhatChanged ({ d.gateOpen, controls.holdLatched, d.sounding, controls.flashingSlot() >= 0, midiLearnModeOn || keyAssignModeOn,
                          d.waveform, d.lfoWave });
}

// The gate lights the lamps, the border, the stripe and the knob glows: a
// change repaints the panel. Otherwise only what moves: the scope while the
// siren sounds or, silent, when the sound its preview draws changed (a preset,
// a slot, a session or a controller), the stored-slot flash while it runs, the glyph buttons' learn
// rings while a learn mode waits.
void SirenPanel::repaintWhatChanged (const TickState& now)
{
    if (now.gateOpen != lastTick.gateOpen || now.holdLatched != lastTick.holdLatched)
    {
        repaint();
    }
    else
    {
        const auto previewChanged = now.previewWave != lastTick.previewWave || now.previewLfoWave != lastTick.previewLfoWave;
        if (now.sounding || lastTick.sounding || previewChanged)
            repaint (expanded ? scope.area.expanded (2) : miniScopeArea);
        if (now.flashing || lastTick.flashing)
        {
            for (auto& set : setSlotButtons)
                repaint (set.getBounds().expanded (2));
            repaint (toastArea());
        }
        if (now.learning || lastTick.learning)
            shapes.repaintGlyphs();
    }
    lastTick = now;
}

// Where the stored-slot toast can appear: centred, its top 38 px above the bottom.
juce::Rectangle<int> SirenPanel::toastArea() const
{
    return { 0, getHeight() - 40, getWidth(), 32 };
}
