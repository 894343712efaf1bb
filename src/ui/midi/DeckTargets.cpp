/*
 * Builds the MIDI targets of one deck as pairs of a setter, which takes a control position x, and
 * a getter, which reports the present state on the same scale. registerDeckTarget offers a name to
 * the deck controls first, then looks it up in deckTargets and registers the pair its make
 * function returns. Some targets act on the engine or the transport calls, others go through the
 * panel so that its own code does the work. The pairs hold copies of DeckTargetParts, whose
 * references and panel pointer must stay valid while the pairs are in use.
 */
#include "ui/midi/DeckTargets.h"

#include "midi/DeckControlTargets.h"
#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"
#include "ui/decks/PlayerPanel.h"

#include <cmath>
#include <cstring>

using namespace midiTargets;

namespace
{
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
                    // The slow stop needs the mode to be on and both calls to be supplied;
                    // otherwise the player stops at once.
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
    // The getter undoes the setter's linear mapping: over -18..18, x = 0.75 sets 9, and 9 reads
    // back as 27 / 36 = 0.75. low and high must differ, since the getter divides by their
    // distance.
    return { [p, sliderOf, low, high] (float x) {
                // The synchronous notification means the control's handler has run by the time the
                // setter returns.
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
    // A knob that has not been made gives a null slider, which the setter skips and the getter
    // answers with its fallback.
    return knob != nullptr ? &knob->getSlider() : nullptr;
}

using PanelCall = void (PlayerPanel::*) (bool);
using ButtonState = bool (*) (const PlayerPanel&);

// A panel gesture (REWIND, DUB IT, THROW, PHASE) called as its button would.
Pair gesture (const DeckTargetParts& p, PanelCall call, Getter getter)
{
    // Both edges are passed on: a release calls the panel with false, which is what ends a
    // momentary gesture.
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
                // The engine switch is stored before the panel is told, so the target also works
                // with no panel.
                p.phaser.enabled.exchange (on (x));
                if (p.panel != nullptr)
                    p.panel->setPhaserOn (on (x));
            },
             [p] { return flag (p.phaser.enabled.load()); } };
}

Pair phaserRate (const DeckTargetParts& p)
{
    // The slider's getter is replaced by one that reads the engine, so the fallback passed here is
    // never used. A rate of 1.55 reads (1.55 - 0.1) / 2.9 = 0.5.
    auto pair = slider (p, [] (PlayerPanel& panel) { return knobSlider (panel.phaserKnob); }, 0.1, 3.0, 0.0f);
    pair.get = [p] { return juce::jlimit (0.0f, 1.0f, (p.phaser.rate.load() - 0.1f) / 2.9f); };
    return pair;
}

Pair pitch (const DeckTargetParts& p)
{
    // Only the setter of this pair is kept. x = 0.25 puts the fader at -9, which stands for a
    // pitch of +9 percent, and the getter returns (18 - 9) / 36 = 0.25 for it.
    auto pair = slider (p, [] (PlayerPanel& panel) { return &panel.pitchSlider; }, -18.0, 18.0, 0.5f);
    // The fader shows the pitch negated: its top is the fastest.
    pair.get = [p] { return juce::jlimit (0.0f, 1.0f, (18.0f - p.player.pitchPercent.load()) / 36.0f); };
    return pair;
}

Pair tapeStop (const DeckTargetParts& p)
{
    // Acts on the "on" value only. The getter reads 0 even while the deck slows down, because this
    // target keeps no state of its own.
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

Pair rewind (const DeckTargetParts& p)
{
    // The reading comes from the engine and needs no panel, unlike the button gestures below; the
    // setter still does.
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

// The order here does not set the registration order, because each call registers one name. A name
// the deck controls already claim would never be reached in this table.
const DeckTarget deckTargets[] = {
    { "playstop", "Play/Stop", Kind::toggle, playStop },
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
    // True means the deck controls knew the name and have registered it, so the table must not be
    // searched as well.
    if (registerDeckControlTarget (mapper, parts.controls, name))
        return;
    for (const auto& target : deckTargets)
        if (std::strcmp (target.name, name) == 0)
        {
            // For deck 2 and "loop" this gives the id "d2_loop" and the label "Deck 2 Loop".
            const auto deck = juce::String (parts.deck);
            registerPair (mapper, "d" + deck + "_" + name, "Deck " + deck + " " + target.label, target.kind,
                          target.make (parts));
            return;
        }
}
