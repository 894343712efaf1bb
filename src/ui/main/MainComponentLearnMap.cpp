/*
 * Fills learnOverlay.learnControlMap, which resolveControlParamId uses to turn a clicked component
 * into a parameter id. Most panels are asked for a control by a short name, and the id is that
 * name behind the panel's prefix; crossover, master and siren echo controls are entered directly.
 * The helpers only add entries, so rebuildLearnControlMap has to clear the map before it calls
 * them.
 */
#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"

namespace
{
// Each name is both the panel's look-up key and the tail of the id: "vol" on deck 1 gives
// "d1_vol". Changing one therefore changes the id that mappings are looked up by.
const char* const deckSuffixes[] = { "vol",    "trim",        "playstop", "filter",    "filter_q",   "delay_send",
                                     "reverb_send", "rewind", "phaser",   "filter_on", "filter_step" };
const char* const delaySuffixes[] = { "time", "feedback", "mix", "output", "sync", "tone", "band_low", "band_mid", "band_top" };
const char* const reverbSuffixes[] = { "mix",  "room", "damp",      "width",    "disp",    "filt",
                                       "filtq", "filt_step", "band_low", "band_mid", "band_top" };
const char* const limiterSuffixes[] = { "ceiling", "attack", "release", "on", "soft", "medium", "hard" };
} // namespace

// Cleared and refilled in a fixed order; panels not built yet (the limiter
// before the master drawer first opens) are skipped.
void MainComponent::rebuildLearnControlMap()
{
    // The keys are component pointers, so entries for controls that no longer exist must not stay
    // behind.
    learnOverlay.learnControlMap.clear();
    // A null control is skipped; a component entered twice keeps the later id.
    const auto enter = [this] (juce::Component* control, const juce::String& id) {
        if (control != nullptr)
            learnOverlay.learnControlMap[control] = { control, id };
    };
    addDeckPanelControls (deck1Panel.get(), "d1_");
    addDeckPanelControls (deck2Panel.get(), "d2_");
    for (auto* deck : { deck1Panel.get(), deck2Panel.get() })
        if (deck != nullptr)
        {
            // These two stand apart from deckSuffixes because their ids differ from the look-up
            // names: "send_delay" on deck 2 becomes "d2_delay_on".
            const juce::String prefix = deck == deck1Panel.get() ? "d1_" : "d2_";
            enter (deck->findControlForParam ("send_delay"), prefix + "delay_on");
            enter (deck->findControlForParam ("send_reverb"), prefix + "reverb_on");
        }
    if (delayPanel != nullptr)
        for (const auto* suffix : delaySuffixes)
            enter (delayPanel->findControlForParam (suffix), juce::String ("delay_") + suffix);
    // The loop variable is a juce::String so that == compares text and + joins it. "room" becomes
    // "reverb_room"; only "filtq" gets an id spelled differently, "reverb_filt_q".
    if (reverbPanel != nullptr)
        for (const juce::String suffix : reverbSuffixes)
            enter (reverbPanel->findControlForParam (suffix), suffix == "filtq" ? "reverb_filt_q" : "reverb_" + suffix);
    addEqualiserControls();
    if (drawers.limiterTargetPanel != nullptr)
        for (const auto* suffix : limiterSuffixes)
            enter (drawers.limiterTargetPanel->findControlForParam (suffix), juce::String ("limiter_") + suffix);
    addCrossoverAndSirenControls();
}

void MainComponent::addDeckPanelControls (PlayerPanel* deck, const juce::String& prefix)
{
    if (deck == nullptr)
        return;
    for (const auto* suffix : deckSuffixes)
        if (auto* control = deck->findControlForParam (suffix))
            learnOverlay.learnControlMap[control] = { control, prefix + suffix };
}

void MainComponent::addEqualiserControls()
{
    if (eqPanel == nullptr)
        return;
    // Takes the panel's name and the id separately, as "enable" is entered as "eq_on"; names the
    // panel has no control for are skipped.
    const auto enter = [this] (const juce::String& suffix, const juce::String& id) {
        if (auto* control = eqPanel->findControlForParam (suffix))
            learnOverlay.learnControlMap[control] = { control, id };
    };
    enter ("enable", "eq_on");
    // Four kinds for each n from 0 to 7 make 32 names, such as "gain_3" with the id "eq_gain_3".
    for (int n = 0; n < 8; ++n)
        for (const juce::String kind : { "gain_", "freq_", "q_", "ben_" })
            enter (kind + juce::String (n), "eq_" + kind + juce::String (n));
    // The upper bound is included: 31 names, "geq_0" to "geq_30".
    for (int n = 0; n <= 30; ++n)
        enter ("geq_" + juce::String (n), "eq_geq_" + juce::String (n));
}

void MainComponent::addCrossoverAndSirenControls()
{
    const auto enter = [this] (juce::Component* control, const juce::String& id) {
        if (control != nullptr)
            learnOverlay.learnControlMap[control] = { control, id };
    };
    if (crossoverPanel != nullptr)
        for (int n = 0; n < CrossoverPanel::numBands; ++n)
        {
            auto& band = crossoverPanel->bands[(size_t) n];
            // The fader and both labels share one id, so a click on any of them picks the band's
            // gain. The casts give the list one common pointer type.
            for (juce::Component* part : { (juce::Component*) &band.fader, (juce::Component*) &band.nameLabel,
                                           (juce::Component*) &band.gainLabel })
                enter (part, "xover_gain_" + juce::String (n));
            enter (&band.killButton, "xover_kill_" + juce::String (n));
            enter (&band.soloButton, "xover_solo_" + juce::String (n));
        }
    if (drawers.masterTargetPanel != nullptr)
        enter (&drawers.masterTargetPanel->masterKnob, "master_gain");
    if (sirenPanel != nullptr && sirenPanel->echoStrip != nullptr)
    {
        auto& echo = *sirenPanel->echoStrip;
        // The knobs are held by pointer and may be null, which enter skips; the button and the
        // switch are members of the strip.
        enter (echo.timeKnob.get(), "siren_echo_time");
        enter (echo.feedbackKnob.get(), "siren_echo_fb");
        enter (&echo.infButton, "siren_echo_inf");
        enter (&echo.modeSwitch, "siren_echo_sync");
    }
}
