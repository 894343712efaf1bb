/*
 * Builds the spring reverb's MIDI targets as setter and getter pairs, listed by id in echoRows and
 * registered through registerRows. Targets made with linear and engineSwitch store into the
 * engine's atomics, then run a step that recomputes what depends on the value and refreshes the
 * panel. Targets made with reverbKnob and clickedButton move a panel control instead and read
 * their state back from it. The pairs copy DelayReverbParts, which holds only references, so the
 * reverb and the panel's owning pointer must outlive them.
 */
#include "ui/midi/DelayReverbTargets.h"

#include "midi/TargetRows.h"
#include "ui/effects/ReverbPanel.h"

namespace
{
using namespace midiTargets;
using EchoParts = DelayReverbParts;
using Step = std::function<void()>;

void syncReverb (const EchoParts& p)
{
    // Engine-side targets end here, so with no panel they still take effect and only the refresh
    // is skipped.
    if (p.reverbPanel != nullptr)
        p.reverbPanel->syncFromEngine();
}

// An engine value spread linearly over low..high, then the block's own
// recompute and refresh steps.
Pair linear (std::atomic<float>& field, float low, float high, Step after = {})
{
    // The field is captured by reference and must outlive the pair. Both directions are clamped,
    // so with 0..1 an x of 1.2 stores 1 and a stored 1.2 reads as 1.
    return { [&field, low, high, after] (float x) {
                field.store (juce::jlimit (low, high, low + (high - low) * x));
                if (after)
                    after();
            },
             [&field, low, high] { return juce::jlimit (0.0f, 1.0f, (field.load() - low) / (high - low)); } };
}

Pair engineSwitch (std::atomic<bool>& field, Step after)
{
    // The step is called without a check, unlike in linear, so callers must pass one that is not
    // empty. It runs after the store and therefore sees the new state.
    return { [&field, after] (float x) {
                field.store (on (x));
                after();
            },
             [&field] { return flag (field.load()); } };
}

// A button clicked as the mouse would click it, only when its state changes;
// `buttonOf` gives none while its panel is absent.
Pair clickedButton (std::function<juce::Button*()> buttonOf)
{
    return { [buttonOf] (float x) {
                // A controller that repeats the same value leaves the button alone, so its handler
                // does not run again.
                if (auto* button = buttonOf(); button != nullptr && on (x) != button->getToggleState())
                    button->setToggleState (on (x), juce::sendNotificationSync);
            },
             [buttonOf] {
                 auto* button = buttonOf();
                 return button != nullptr ? flag (button->getToggleState()) : 0.0f;
             } };
}

// A reverb knob set to low + (high - low) * x; its handler runs from the
// message queue, as after a mouse drag.
Pair reverbKnob (const EchoParts& p, std::unique_ptr<KnobComponent> ReverbPanel::*knob, double low, double high,
                 float fallback)
{
    // Looked up at every call through the reference to the owner, so a panel made, replaced or
    // removed later is noticed. The knob is tested too, since a panel may exist without it.
    const auto sliderOf = [p, knob]() -> juce::Slider* {
        if (p.reverbPanel == nullptr || (*p.reverbPanel.*knob) == nullptr)
            return nullptr;
        return &(*p.reverbPanel.*knob)->getSlider();
    };
    return { [sliderOf, low, high] (float x) {
                // The slider's value changes at once and only the notification is queued, so the
                // getter already returns the new position before the engine has been written.
                if (auto* slider = sliderOf())
                    slider->setValue (low + (high - low) * x, juce::sendNotificationAsync);
            },
             [sliderOf, low, high, fallback] {
                 auto* slider = sliderOf();
                 return slider != nullptr ? (float) ((slider->getValue() - low) / (high - low)) : fallback;
             } };
}

//==============================================================================
// The reverb.
Pair dispersion (const EchoParts& p) { return reverbKnob (p, &ReverbPanel::chirpKnob, 0.0, 0.9, 0.0f); }
// The range is centred on zero: x = 0.5 sets 0, and the fallback of 0.5 reports that same centre
// when there is no panel.
Pair sendFilter (const EchoParts& p) { return reverbKnob (p, &ReverbPanel::filterKnob, -1.0, 1.0, 0.5f); }
// Linear in the value itself: x = 0.5 sets 0.1 + 9.9 * 0.5 = 5.05.
Pair sendFilterQ (const EchoParts& p) { return reverbKnob (p, &ReverbPanel::qKnob, 0.1, 10.0, 0.0f); }

Pair filterStep (const EchoParts& p)
{
    return clickedButton ([p]() -> juce::Button* {
        return p.reverbPanel != nullptr ? &p.reverbPanel->stepButton : nullptr;
    });
}

Pair reverbBand (const EchoParts& p, std::atomic<bool>& band)
{
    // The filter is updated between the store and the panel refresh, so it is worked out from the
    // new band switch.
    return engineSwitch (band, [p] {
        p.reverb.updateSendBandFilter();
        syncReverb (p);
    });
}

Pair reverbBandLow (const EchoParts& p) { return reverbBand (p, p.reverb.bandLow); }
Pair reverbBandMid (const EchoParts& p) { return reverbBand (p, p.reverb.bandMid); }
Pair reverbBandTop (const EchoParts& p) { return reverbBand (p, p.reverb.bandTop); }

Pair combs (const EchoParts& p, std::atomic<float>& field)
{
    // Room size and damping share this step because a change to either must be followed by
    // updateCombs.
    return linear (field, 0.0f, 1.0f, [p] {
        p.reverb.updateCombs();
        syncReverb (p);
    });
}

// Wet level, like width and the on/off switch, has no recompute step; only the panel has to catch
// up.
Pair wet (const EchoParts& p) { return linear (p.reverb.wetLevel, 0.0f, 1.0f, [p] { syncReverb (p); }); }
Pair room (const EchoParts& p) { return combs (p, p.reverb.roomSize); }
Pair damping (const EchoParts& p) { return combs (p, p.reverb.damping); }
Pair width (const EchoParts& p) { return linear (p.reverb.width, 0.0f, 1.0f, [p] { syncReverb (p); }); }

Pair freeze (const EchoParts& p)
{
    // Freeze is a switch, yet it needs the same comb update as room size and damping.
    return engineSwitch (p.reverb.freeze, [p] {
        p.reverb.updateCombs();
        syncReverb (p);
    });
}

Pair reverbOn (const EchoParts& p) { return engineSwitch (p.reverb.enabled, [p] { syncReverb (p); }); }

// Each make function must match the kind beside it: the continuous rows return knob or linear
// pairs, the toggle rows switch or button pairs.
const Row<EchoParts> echoRows[] = {
    { "reverb_disp", "Reverb Chirp/Dispersion", Kind::continuous, dispersion },
    { "reverb_filt", "Reverb Send Filter", Kind::continuous, sendFilter },
    { "reverb_filt_q", "Reverb Send Filter Q", Kind::continuous, sendFilterQ },
    { "reverb_filt_step", "Reverb Filter STEP", Kind::toggle, filterStep },
    { "reverb_band_low", "Reverb Band LOW", Kind::toggle, reverbBandLow },
    { "reverb_band_mid", "Reverb Band MID", Kind::toggle, reverbBandMid },
    { "reverb_band_top", "Reverb Band HIGH", Kind::toggle, reverbBandTop },
    { "reverb_mix", "Reverb Wet", Kind::continuous, wet },
    { "reverb_room", "Reverb Room Size", Kind::continuous, room },
    { "reverb_damp", "Reverb Damping", Kind::continuous, damping },
    { "reverb_width", "Reverb Width", Kind::continuous, width },
    { "reverb_freeze", "Reverb Freeze", Kind::toggle, freeze },
    { "reverb_on", "Reverb On/Off", Kind::toggle, reverbOn },
};
} // namespace

void registerDelayReverbTargets (MidiMapper& mapper, const DelayReverbParts& parts,
                                 std::initializer_list<const char*> ids)
{
    registerRows (mapper, echoRows, parts, ids);
}
