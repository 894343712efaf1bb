#include "ui/midi/DelayReverbTargets.h"

#include "midi/TargetRows.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"

namespace
{
using namespace midiTargets;
using EchoParts = DelayReverbParts;
using Step = std::function<void()>;

void syncDelay (const EchoParts& p)
{
    if (p.delayPanel != nullptr)
        p.delayPanel->syncFromEngine();
}

void syncReverb (const EchoParts& p)
{
    if (p.reverbPanel != nullptr)
        p.reverbPanel->syncFromEngine();
}

void refreshDecks (const EchoParts& p)
{
    for (const auto* panel : { &p.deck1Panel, &p.deck2Panel })
        if (*panel != nullptr)
            (*panel)->refreshDelayKnob();
}

// An engine value spread linearly over low..high, then the block's own
// recompute and refresh steps.
Pair linear (std::atomic<float>& field, float low, float high, Step after = {})
{
    return { [&field, low, high, after] (float x) {
                field.store (juce::jlimit (low, high, low + (high - low) * x));
                if (after)
                    after();
            },
             [&field, low, high] { return juce::jlimit (0.0f, 1.0f, (field.load() - low) / (high - low)); } };
}

Pair engineSwitch (std::atomic<bool>& field, Step after)
{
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
    const auto sliderOf = [p, knob]() -> juce::Slider* {
        if (p.reverbPanel == nullptr || (*p.reverbPanel.*knob) == nullptr)
            return nullptr;
        return &(*p.reverbPanel.*knob)->getSlider();
    };
    return { [sliderOf, low, high] (float x) {
                if (auto* slider = sliderOf())
                    slider->setValue (low + (high - low) * x, juce::sendNotificationAsync);
            },
             [sliderOf, low, high, fallback] {
                 auto* slider = sliderOf();
                 return slider != nullptr ? (float) ((slider->getValue() - low) / (high - low)) : fallback;
             } };
}

//==============================================================================
// The delay.
Pair feedback (const EchoParts& p)
{
    return { [p] (float x) {
                p.delay.setFeedback (TapeDelay::feedbackRange.maximum * x);
                syncDelay (p);
                refreshDecks (p);
            },
             [p] { return p.delay.feedback.load() / TapeDelay::feedbackRange.maximum; } };
}

// Through the TIME knob's own range and skew, so the controller's travel feels
// like the knob's; in SYNC mode the knob picks the division.
Pair delayTime (const EchoParts& p)
{
    const auto sliderOf = [p]() -> juce::Slider* {
        if (p.delayPanel == nullptr || p.delayPanel->timeKnob == nullptr)
            return nullptr;
        return &p.delayPanel->timeKnob->getSlider();
    };
    return { [p, sliderOf] (float x) {
                if (auto* slider = sliderOf())
                    slider->setValue (slider->proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double) x)),
                                      juce::sendNotificationSync);
                refreshDecks (p);
            },
             [sliderOf] {
                 auto* slider = sliderOf();
                 return slider != nullptr ? (float) slider->valueToProportionOfLength (slider->getValue()) : 0.0f;
             } };
}

Pair delaySync (const EchoParts& p)
{
    return clickedButton ([p]() -> juce::Button* {
        return p.delayPanel != nullptr ? &p.delayPanel->syncButton : nullptr;
    });
}

Pair tone (const EchoParts& p)
{
    return linear (p.delay.damp, 0.0f, 1.0f, [p] {
        p.delay.updateToneFilter();
        syncDelay (p);
    });
}

// The tape character: the echo hears it at its next block; the panel shows it
// the next time it re-reads the engine.
Pair wowRate (const EchoParts& p) { return linear (p.delay.wowRate, 0.0f, 3.0f); }
Pair wowDepth (const EchoParts& p) { return linear (p.delay.wowDepth, 0.0f, 2.0f); }
Pair flutterRate (const EchoParts& p) { return linear (p.delay.flutterRate, 0.0f, 15.0f); }
Pair flutterDepth (const EchoParts& p) { return linear (p.delay.flutterDepth, 0.0f, 0.5f); }
Pair saturation (const EchoParts& p) { return linear (p.delay.saturation, 0.0f, 4.0f); }
Pair sandHRate (const EchoParts& p) { return linear (p.delay.sandHRate, 0.1f, 20.0f); }
Pair sandHDepth (const EchoParts& p) { return linear (p.delay.sandHDepth, 0.0f, 500.0f); }

Pair tapeLowPass (const EchoParts& p)
{
    return linear (p.delay.tapeLPFreq, 1000.0f, 20000.0f, [p] { p.delay.updateTapeFilters(); });
}

Pair delayBand (const EchoParts& p, std::atomic<bool>& band)
{
    return engineSwitch (band, [p] {
        p.delay.updateBandRouting();
        syncDelay (p);
    });
}

Pair delayBandLow (const EchoParts& p) { return delayBand (p, p.delay.bandLow); }
Pair delayBandMid (const EchoParts& p) { return delayBand (p, p.delay.bandMid); }
Pair delayBandTop (const EchoParts& p) { return delayBand (p, p.delay.bandTop); }
Pair delayMix (const EchoParts& p) { return linear (p.delay.mix, 0.0f, 1.0f, [p] { syncDelay (p); }); }
Pair delayOutput (const EchoParts& p) { return linear (p.delay.output, 0.0f, 1.0f, [p] { syncDelay (p); }); }
Pair delayOn (const EchoParts& p) { return engineSwitch (p.delay.enabled, [p] { syncDelay (p); }); }

// DUB IT: the loop holds within 50 ms and lets go over 2.2 s; meanwhile the
// decks' delay knobs sweep the echo time. A release with no hold held leaves
// the glide alone, but the knobs still go back to FEEDBACK.
Pair hold (const EchoParts& p)
{
    return { [p] (float x) {
                p.delay.setHold (on (x));
                for (const auto* panel : { &p.deck1Panel, &p.deck2Panel })
                    if (*panel != nullptr)
                        (*panel)->setDelayKnobMode (on (x));
            },
             [p] { return flag (p.delay.hold.load()); } };
}

// The panel's own preset arrows: from no preset, back gives the last row and
// on gives the second.
Pair presetStep (const EchoParts& p, int delta)
{
    return { [p, delta] (float x) {
                if (on (x) && p.delayPanel != nullptr)
                    p.delayPanel->stepFactoryPreset (delta);
            },
             [] { return 0.0f; } };
}

Pair presetPrev (const EchoParts& p) { return presetStep (p, -1); }
Pair presetNext (const EchoParts& p) { return presetStep (p, 1); }

//==============================================================================
// The reverb.
Pair dispersion (const EchoParts& p) { return reverbKnob (p, &ReverbPanel::chirpKnob, 0.0, 0.9, 0.0f); }
Pair sendFilter (const EchoParts& p) { return reverbKnob (p, &ReverbPanel::filterKnob, -1.0, 1.0, 0.5f); }
Pair sendFilterQ (const EchoParts& p) { return reverbKnob (p, &ReverbPanel::qKnob, 0.1, 10.0, 0.0f); }

Pair filterStep (const EchoParts& p)
{
    return clickedButton ([p]() -> juce::Button* {
        return p.reverbPanel != nullptr ? &p.reverbPanel->stepButton : nullptr;
    });
}

Pair reverbBand (const EchoParts& p, std::atomic<bool>& band)
{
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
    return linear (field, 0.0f, 1.0f, [p] {
        p.reverb.updateCombs();
        syncReverb (p);
    });
}

Pair wet (const EchoParts& p) { return linear (p.reverb.wetLevel, 0.0f, 1.0f, [p] { syncReverb (p); }); }
Pair room (const EchoParts& p) { return combs (p, p.reverb.roomSize); }
Pair damping (const EchoParts& p) { return combs (p, p.reverb.damping); }
Pair width (const EchoParts& p) { return linear (p.reverb.width, 0.0f, 1.0f, [p] { syncReverb (p); }); }

Pair freeze (const EchoParts& p)
{
    return engineSwitch (p.reverb.freeze, [p] {
        p.reverb.updateCombs();
        syncReverb (p);
    });
}

Pair reverbOn (const EchoParts& p) { return engineSwitch (p.reverb.enabled, [p] { syncReverb (p); }); }

const Row<EchoParts> echoRows[] = {
    { "delay_feedback", "Delay Feedback", Kind::continuous, feedback },
    { "delay_time", "Delay Time", Kind::continuous, delayTime },
    { "delay_sync", "Delay SYNC (BPM)", Kind::toggle, delaySync },
    { "delay_tone", "Delay Tone (Damp)", Kind::continuous, tone },
    { "delay_wow_rate", "Delay Wow Rate", Kind::continuous, wowRate },
    { "delay_wow_depth", "Delay Wow Depth", Kind::continuous, wowDepth },
    { "delay_flutter_rate", "Delay Flutter Rate", Kind::continuous, flutterRate },
    { "delay_flutter_depth", "Delay Flutter Depth", Kind::continuous, flutterDepth },
    { "delay_saturation", "Delay Saturation", Kind::continuous, saturation },
    { "delay_tape_lp", "Delay Tape LP", Kind::continuous, tapeLowPass },
    { "delay_sh_rate", "Delay S&H Rate", Kind::continuous, sandHRate },
    { "delay_sh_depth", "Delay S&H Depth", Kind::continuous, sandHDepth },
    { "delay_band_low", "Delay Band LOW", Kind::toggle, delayBandLow },
    { "delay_band_mid", "Delay Band MID", Kind::toggle, delayBandMid },
    { "delay_band_top", "Delay Band HIGH", Kind::toggle, delayBandTop },
    { "delay_mix", "Delay Mix", Kind::continuous, delayMix },
    { "delay_output", "Delay Output", Kind::continuous, delayOutput },
    { "delay_on", "Delay On/Off", Kind::toggle, delayOn },
    { "delay_hold", "Delay Hold (DUB IT)", Kind::toggle, hold },
    { "delay_preset_prev", "Delay Preset Prev", Kind::momentary, presetPrev },
    { "delay_preset_next", "Delay Preset Next", Kind::momentary, presetNext },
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
