#include "ui/midi/DeckTargets.h"

#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"
#include "ui/decks/PlayerPanel.h"

#include <cmath>
#include <cstring>

using namespace midiTargets;

namespace
{

// The deck's volume is written before the slider moves: the slider's handler
// runs later from the message queue, and until then a getter reading the old
// volume would make soft takeover drop its pickup on the next event.
Pair volume (const DeckTargetParts& p)
{
    return { [p] (float x) {
                p.player.volume.exchange (juce::jlimit (0.0f, 1.0f, x));
                if (p.panel != nullptr)
                    p.panel->volumeSlider.setValue (x, juce::sendNotificationAsync);
            },
             [p] { return p.player.volume.load(); } };
}

Pair trim (const DeckTargetParts& p)
{
    return { [p] (float x) {
                p.player.trimGain.exchange (PlayerPanel::trimGainFor (24.0f * (x - 0.5f)));
                if (p.panel != nullptr && p.panel->trimKnob != nullptr)
                    p.panel->trimKnob->getSlider().setValue (24.0 * x - 12.0, juce::sendNotificationAsync);
            },
             [p] {
                 const auto gain = p.player.trimGain.load();
                 return gain < 0.0001f ? 0.0f : (20.0f * std::log10 (gain) + 12.0f) / 24.0f;
             } };
}

// Compared with what the deck really does, so "on" for a playing deck or
// "off" for a stopped one changes nothing.
Pair playStop (const DeckTargetParts& p)
{
    return { [p] (float x) {
                const auto playing = p.player.isPlaying();
                if (on (x) && ! playing && p.play)
                    p.play();
                else if (! on (x) && playing)
                {
                    if (p.vinylStopMode && p.vinylStopMode() && p.startVinylStop)
                        p.startVinylStop();
                    else
                        p.player.stop();
                }
            },
             [p] { return flag (p.player.isPlaying()); } };
}

using SliderOf = juce::Slider* (*) (PlayerPanel&);

// A control moved as the mouse would move it: its own handler does the rest.
Pair slider (const DeckTargetParts& p, SliderOf sliderOf, double low, double high, float fallback)
{
    return { [p, sliderOf, low, high] (float x) {
                if (auto* s = p.panel != nullptr ? sliderOf (*p.panel) : nullptr)
                    s->setValue (low + (high - low) * x, juce::sendNotificationSync);
            },
             [p, sliderOf, low, high, fallback] {
                 auto* s = p.panel != nullptr ? sliderOf (*p.panel) : nullptr;
                 return s != nullptr ? (float) ((s->getValue() - low) / (high - low)) : fallback;
             } };
}

juce::Slider* knobSlider (const std::unique_ptr<KnobComponent>& knob)
{
    return knob != nullptr ? &knob->getSlider() : nullptr;
}

// The Q knob's travel, the deck filter's whole resonance range.
constexpr float resonanceSpan = DeckFilter::maxResonance - DeckFilter::minResonance;

Pair filterQ (const DeckTargetParts& p)
{
    return { [p] (float x) {
                const auto q = DeckFilter::minResonance + resonanceSpan * x;
                p.filter.setResonance (q);
                if (p.panel != nullptr && p.panel->qKnob != nullptr)
                    p.panel->qKnob->getSlider().setValue (q, juce::sendNotificationAsync);
            },
             [p] { return (p.filter.resonance - DeckFilter::minResonance) / resonanceSpan; } };
}

using ButtonOf = juce::Button& (*) (PlayerPanel&);

// A button clicked as the mouse would click it, only when its state changes.
Pair clickedButton (const DeckTargetParts& p, ButtonOf buttonOf)
{
    return { [p, buttonOf] (float x) {
                if (p.panel != nullptr && on (x) != buttonOf (*p.panel).getToggleState())
                    buttonOf (*p.panel).setToggleState (on (x), juce::sendNotificationSync);
            },
             [p, buttonOf] { return p.panel != nullptr ? flag (buttonOf (*p.panel).getToggleState()) : 0.0f; } };
}

using KnobOf = std::unique_ptr<KnobComponent>& (*) (PlayerPanel&);

// An engine level written at once, then the knob brought in line; its handler
// writes the same level again.
Pair sendLevel (const DeckTargetParts& p, std::atomic<float>& level, KnobOf knobOf)
{
    return { [p, &level, knobOf] (float x) {
                level.exchange (juce::jlimit (0.0f, 1.0f, x));
                if (p.panel != nullptr && knobOf (*p.panel) != nullptr)
                    knobOf (*p.panel)->getSlider().setValue (x, juce::sendNotificationAsync);
            },
             [&level] { return level.load(); } };
}

// An engine switch written at once; the button only shows it.
Pair sendSwitch (const DeckTargetParts& p, std::atomic<bool>& sendOn, ButtonOf buttonOf)
{
    return { [p, &sendOn, buttonOf] (float x) {
                sendOn.exchange (on (x));
                if (p.panel != nullptr)
                {
                    buttonOf (*p.panel).setToggleState (on (x), juce::dontSendNotification);
                    buttonOf (*p.panel).repaint();
                }
            },
             [&sendOn] { return flag (sendOn.load()); } };
}

using PanelCall = void (PlayerPanel::*) (bool);
using ButtonState = bool (*) (const PlayerPanel&);

// A panel gesture (REWIND, DUB IT, THROW, PHASE) called as its button would.
Pair gesture (const DeckTargetParts& p, PanelCall call, Getter getter)
{
    return { [p, call] (float x) {
                if (p.panel != nullptr)
                    (p.panel->*call) (on (x));
            },
             std::move (getter) };
}

Pair buttonGesture (const DeckTargetParts& p, PanelCall call, ButtonState state)
{
    return gesture (p, call, [p, state] { return p.panel != nullptr ? flag (state (*p.panel)) : 0.0f; });
}

Pair phaser (const DeckTargetParts& p)
{
    return { [p] (float x) {
                p.phaser.enabled.exchange (on (x));
                if (p.panel != nullptr)
                    p.panel->setPhaserOn (on (x));
            },
             [p] { return flag (p.phaser.enabled.load()); } };
}

Pair phaserRate (const DeckTargetParts& p)
{
    auto pair = slider (p, [] (PlayerPanel& panel) { return knobSlider (panel.phaserKnob); }, 0.1, 3.0, 0.0f);
    pair.get = [p] { return juce::jlimit (0.0f, 1.0f, (p.phaser.rate.load() - 0.1f) / 2.9f); };
    return pair;
}

Pair pitch (const DeckTargetParts& p)
{
    auto pair = slider (p, [] (PlayerPanel& panel) { return &panel.pitchSlider; }, -18.0, 18.0, 0.5f);
    // The fader shows the pitch negated: its top is the fastest.
    pair.get = [p] { return juce::jlimit (0.0f, 1.0f, (18.0f - p.player.pitchPercent.load()) / 36.0f); };
    return pair;
}

Pair tapeStop (const DeckTargetParts& p)
{
    return { [p] (float x) {
                if (on (x) && p.startVinylStop)
                    p.startVinylStop();
            },
             [] { return 0.0f; } };
}

Pair loop (const DeckTargetParts& p)
{
    return { [p] (float x) { p.player.setLooping (on (x)); }, [p] { return flag (p.player.isLooping()); } };
}

Pair filterCutoff (const DeckTargetParts& p)
{
    return slider (p, [] (PlayerPanel& panel) { return knobSlider (panel.filterKnob); }, -1.0, 1.0, 0.5f);
}

Pair filterOn (const DeckTargetParts& p)
{
    return clickedButton (p, [] (PlayerPanel& panel) -> juce::Button& { return panel.filterOnButton; });
}

Pair filterStep (const DeckTargetParts& p)
{
    return clickedButton (p, [] (PlayerPanel& panel) -> juce::Button& { return panel.stepButton; });
}

Pair delaySend (const DeckTargetParts& p)
{
    return sendLevel (p, p.deck == 1 ? p.delay.deck1SendLevel : p.delay.deck2SendLevel,
                      [] (PlayerPanel& panel) -> std::unique_ptr<KnobComponent>& { return panel.delaySendKnob; });
}

Pair reverbSend (const DeckTargetParts& p)
{
    return sendLevel (p, p.deck == 1 ? p.reverb.deck1SendLevel : p.reverb.deck2SendLevel,
                      [] (PlayerPanel& panel) -> std::unique_ptr<KnobComponent>& { return panel.reverbSendKnob; });
}

Pair delayOn (const DeckTargetParts& p)
{
    return sendSwitch (p, p.deck == 1 ? p.delay.send1 : p.delay.send2,
                       [] (PlayerPanel& panel) -> juce::Button& { return panel.delaySendButton; });
}

Pair reverbOn (const DeckTargetParts& p)
{
    return sendSwitch (p, p.deck == 1 ? p.reverb.send1 : p.reverb.send2,
                       [] (PlayerPanel& panel) -> juce::Button& { return panel.reverbSendButton; });
}

Pair rewind (const DeckTargetParts& p)
{
    return gesture (p, &PlayerPanel::setRewind, [p] { return flag (p.rewind.active.load() != 0); });
}

Pair dub (const DeckTargetParts& p)
{
    return buttonGesture (p, &PlayerPanel::setDubIt, [] (const PlayerPanel& panel) { return panel.dubItButton.getToggleState(); });
}

Pair throwWash (const DeckTargetParts& p)
{
    return buttonGesture (p, &PlayerPanel::setThrow, [] (const PlayerPanel& panel) { return panel.throwButton.getToggleState(); });
}

Pair phase (const DeckTargetParts& p)
{
    return buttonGesture (p, &PlayerPanel::setPhase, [] (const PlayerPanel& panel) { return panel.phaseButton.getToggleState(); });
}

struct DeckTarget
{
    const char* name;
    const char* label;
    Kind kind;
    Pair (*make) (const DeckTargetParts&);
};

const DeckTarget deckTargets[] = {
    { "vol", "Volume", Kind::continuous, volume },
    { "trim", "Trim", Kind::continuous, trim },
    { "playstop", "Play/Stop", Kind::toggle, playStop },
    { "filter", "Filter Cutoff", Kind::continuous, filterCutoff },
    { "filter_q", "Filter Q", Kind::continuous, filterQ },
    { "filter_on", "Filter On/Off", Kind::toggle, filterOn },
    { "filter_step", "Filter STEP", Kind::toggle, filterStep },
    { "delay_send", "Delay Level", Kind::continuous, delaySend },
    { "reverb_send", "Reverb Level", Kind::continuous, reverbSend },
    { "delay_on", "Delay Send On/Off", Kind::toggle, delayOn },
    { "reverb_on", "Reverb Send On/Off", Kind::toggle, reverbOn },
    { "rewind", "Rewind", Kind::momentary, rewind },
    { "tape_stop", "Vinyl Stop", Kind::toggle, tapeStop },
    { "phaser", "Phaser On/Off", Kind::toggle, phaser },
    { "phaser_rate", "Phaser Rate", Kind::continuous, phaserRate },
    { "dub", "DUB IT", Kind::toggle, dub },
    { "throw", "Throw", Kind::momentary, throwWash },
    { "phase", "Phase (momentary)", Kind::momentary, phase },
    { "pitch", "Pitch/Tempo", Kind::continuous, pitch },
    { "loop", "Loop", Kind::toggle, loop },
};
} // namespace

void registerDeckTarget (MidiMapper& mapper, const DeckTargetParts& parts, const char* name)
{
    for (const auto& target : deckTargets)
        if (std::strcmp (target.name, name) == 0)
        {
            const auto deck = juce::String (parts.deck);
            registerPair (mapper, "d" + deck + "_" + name, "Deck " + deck + " " + target.label, target.kind,
                          target.make (parts));
            return;
        }
}
