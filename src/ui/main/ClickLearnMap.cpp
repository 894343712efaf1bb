// The controls a click may learn on the full-control face and the target id
// each stands for.
#include "ui/main/ClickLearn.h"

#include "ui/decks/PlayerPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/DrawerHost.h"

namespace
{
// Each suffix serves twice: as the name the panel looks its control up by, and as the tail of the
// target id, so "vol" on the first deck gives "d1_vol". Controls whose two names differ cannot go
// in this list.
const char* const deckSuffixes[] = { "vol", "trim", "playstop", "filter", "filter_q", "delay_send",
                                     "reverb_send", "rewind", "phaser", "filter_on", "filter_step" };
const char* const delaySuffixes[] = { "time", "feedback", "mix", "output", "sync", "tone", "band_low", "band_mid", "band_top" };
const char* const reverbSuffixes[] = { "mix", "room", "damp", "width", "disp", "filt",
                                       "filtq", "filt_step", "band_low", "band_mid", "band_top" };
const char* const limiterSuffixes[] = { "ceiling", "attack", "release", "on", "soft", "medium", "hard" };
}   // namespace

// Cleared and refilled in a fixed order; panels not built yet (the limiter
// before the master drawer first opens) are skipped.
void ClickLearn::rebuildLearnControlMap()
{
    // The keys are plain component pointers, so nothing from an earlier fill may stay: a panel may
    // have been built or replaced since.
    controlMap().clear();
    // A control the panel does not have comes back null and gets no entry. One control entered
    // twice keeps the later id, so the order of the calls below matters.
    const auto enter = [this] (juce::Component* control, const juce::String& id) {
        if (control != nullptr)
            controlMap()[control] = { control, id };
    };
    addDeckPanelControls (face.panels.deck1.get(), "d1_");
    addDeckPanelControls (face.panels.deck2.get(), "d2_");
    for (auto* deck : { face.panels.deck1.get(), face.panels.deck2.get() })
        if (deck != nullptr)
        {
            // The send switches have a different name in the panel than in the target id:
            // "send_delay" on the second deck becomes "d2_delay_on". That is why they are entered
            // here and not through deckSuffixes.
            const juce::String prefix = deck == face.panels.deck1.get() ? "d1_" : "d2_";
            enter (deck->findControlForParam ("send_delay"), prefix + "delay_on");
            enter (deck->findControlForParam ("send_reverb"), prefix + "reverb_on");
        }
    if (face.panels.delay != nullptr)
        for (const auto* suffix : delaySuffixes)
            enter (face.panels.delay->findControlForParam (suffix), juce::String ("delay_") + suffix);
    // The suffix is a juce::String here so that it can be compared and joined by value. Only
    // "filtq" changes its spelling, to "reverb_filt_q"; the others just gain the prefix, as "room"
    // gives "reverb_room".
    if (face.panels.reverb != nullptr)
        for (const juce::String suffix : reverbSuffixes)
            enter (face.panels.reverb->findControlForParam (suffix), suffix == "filtq" ? "reverb_filt_q" : "reverb_" + suffix);
    addEqualiserControls();
    if (drawers.limiterTargetPanel != nullptr)
        for (const auto* suffix : limiterSuffixes)
            enter (drawers.limiterTargetPanel->findControlForParam (suffix), juce::String ("limiter_") + suffix);
    addCrossoverAndSirenControls();
    // Comes last, so the badges are drawn from the full map and not from a half-filled one.
    overlay.refreshBadges();
}

// Adds to the map without clearing it, so both decks can be entered one after the other; the
// prefix alone keeps their ids apart.
void ClickLearn::addDeckPanelControls (PlayerPanel* deck, const juce::String& prefix)
{
    if (deck == nullptr)
        return;
    for (const auto* suffix : deckSuffixes)
        if (auto* control = deck->findControlForParam (suffix))
            controlMap()[control] = { control, prefix + suffix };
}

void ClickLearn::addEqualiserControls()
{
    if (face.panels.eq == nullptr)
        return;
    const auto enter = [this] (const juce::String& suffix, const juce::String& id) {
        if (auto* control = face.panels.eq->findControlForParam (suffix))
            controlMap()[control] = { control, id };
    };
    enter ("enable", "eq_on");
    // Eight bands with four kinds each, 32 lookups; "gain_3" in the panel stands for "eq_gain_3".
    // A name the panel doesn't know is left out.
    for (int n = 0; n < 8; ++n)
        for (const juce::String kind : { "gain_", "freq_", "q_", "ben_" })
            enter (kind + juce::String (n), "eq_" + kind + juce::String (n));
    // Runs to 30 inclusive, so 31 names, "geq_0" to "geq_30".
    for (int n = 0; n <= 30; ++n)
        enter ("geq_" + juce::String (n), "eq_geq_" + juce::String (n));
}

void ClickLearn::addCrossoverAndSirenControls()
{
    const auto enter = [this] (juce::Component* control, const juce::String& id) {
        if (control != nullptr)
            controlMap()[control] = { control, id };
    };
    if (face.panels.crossover != nullptr)
        for (int n = 0; n < CrossoverPanel::numBands; ++n)
        {
            auto& band = face.panels.crossover->bands[(size_t) n];
            // The fader and both labels share one id, so a click on a band's name or gain reading
            // learns its fader's target. The casts give the list a single pointer type.
            for (juce::Component* part : { (juce::Component*) &band.fader, (juce::Component*) &band.nameLabel,
                                           (juce::Component*) &band.gainLabel })
                enter (part, "xover_gain_" + juce::String (n));
            enter (&band.killButton, "xover_kill_" + juce::String (n));
            enter (&band.soloButton, "xover_solo_" + juce::String (n));
        }
    if (drawers.masterTargetPanel != nullptr)
        enter (&drawers.masterTargetPanel->masterKnob, "master_gain");
    // The siren panel can exist without its echo strip, so both are tested before the strip is
    // used.
    if (face.panels.siren != nullptr && face.panels.siren->echoStrip != nullptr)
    {
        auto& echo = *face.panels.siren->echoStrip;
        // The two knobs are held by pointer and may be null, which enter skips; the button and the
        // switch are members of the strip and always have an address.
        enter (echo.timeKnob.get(), "siren_echo_time");
        enter (echo.feedbackKnob.get(), "siren_echo_fb");
        enter (&echo.infButton, "siren_echo_inf");
        enter (&echo.modeSwitch, "siren_echo_sync");
    }
}
