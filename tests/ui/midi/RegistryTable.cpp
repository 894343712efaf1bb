/*
 * Builds the expected list of control targets as rows of id, label, kind and constant flag. Small
 * functions each append a run of rows to one Builder, and registryTable() calls them in turn, so
 * the order of the calls and of the lines inside them is itself part of the result. Moving a line,
 * or merging two runs, changes what the table claims about registration order. Numbered ids and
 * labels are put together in loops, and their numbering starts at 0 or 1 depending on the group.
 */
#include "RegistryTable.h"

#include <utility>

namespace test
{
namespace
{
// Rows are kept in the order they are added, and nothing here checks for a repeated id, so a
// double entry would stay in the table.
struct Builder
{
    std::vector<RegistryRow> rows;

    void add (const juce::String& id, const juce::String& label, char kind, bool constant = false)
    {
        rows.push_back ({ id, label, kind, constant });
    }

    // One deck row of both decks or of one, labels "Deck N " + label.
    void deck (int n, const char* name, const char* label, char kind, bool constant = false)
    {
        add ("d" + juce::String (n) + "_" + name, "Deck " + juce::String (n) + " " + label, kind, constant);
    }

    // Puts the two decks side by side for one control, 1 before 2. Several such calls in a row
    // therefore alternate between the decks, unlike deckMix(), which finishes one deck first.
    void bothDecks (const char* name, const char* label, char kind, bool constant = false)
    {
        deck (1, name, label, kind, constant);
        deck (2, name, label, kind, constant);
    }
};

// Called once for each deck, so the nine rows of deck 1 stand together before those of deck 2.
void deckMix (Builder& b, int n)
{
    b.deck (n, "vol", "Volume", 'C');
    b.deck (n, "trim", "Trim", 'C');
    b.deck (n, "playstop", "Play/Stop", 'T');
    b.deck (n, "filter", "Filter Cutoff", 'C');
    b.deck (n, "filter_q", "Filter Q", 'C');
    b.deck (n, "filter_on", "Filter On/Off", 'T');
    b.deck (n, "filter_step", "Filter STEP", 'T');
    b.deck (n, "delay_send", "Delay Level", 'C');
    b.deck (n, "reverb_send", "Reverb Level", 'C');
}

void crossover (Builder& b)
{
    // The trims name the upper bands differently from the other groups: index 2 is EQ XOver Mid
    // Trim but Kill Mids, and index 3 is High against Tops. One shared list would give wrong
    // labels.
    const char* trims[] = { "Sub", "Bass", "Mid", "High" };
    const char* bands[] = { "Sub", "Bass", "Mids", "Tops" };
    for (int i = 0; i < 4; ++i)
        b.add ("xover_trim_" + juce::String (i), "EQ XOver " + juce::String (trims[i]) + " Trim", 'C');
    for (int i = 0; i < 4; ++i)
        b.add ("xover_kill_" + juce::String (i), "Kill " + juce::String (bands[i]), 'T');
    for (int i = 0; i < 4; ++i)
        b.add ("xover_solo_" + juce::String (i), "Solo " + juce::String (bands[i]), 'T');
    const char* splits[] = { "Sub/Bass Freq", "Bass/Mid Freq", "Mid/Tops Freq" };
    for (int i = 0; i < 3; ++i)
        b.add ("xover_freq_" + juce::String (i), splits[i], 'C');
    for (int i = 0; i < 4; ++i)
        b.add ("xover_gain_" + juce::String (i), "Crossover " + juce::String (bands[i]) + " Gain", 'C');
}

// The siren rows come in two runs, because the rewind, vinyl stop and sample pad rows stand
// between them.
void sirenFirst (Builder& b)
{
    b.add ("siren_trigger", "Siren Trigger", 'M');
    b.add ("siren_pitch", "Siren Pitch", 'C');
    b.add ("siren_rate", "Siren Rate", 'C');
    b.add ("siren_volume", "Siren Volume", 'C');
    b.add ("siren_mod_depth", "Siren Mod Depth", 'C');
    b.add ("siren_tone", "Siren Tone", 'C');
    b.add ("siren_decay", "Siren Decay", 'C');
    b.add ("siren_wobble", "Siren Wobble Depth", 'C');
    b.add ("siren_manual", "Siren Manual Mode", 'T');
    b.add ("siren_bend", "Siren Bend (momentary)", 'M');
    b.add ("siren_spin", "Siren Spin (momentary)", 'M');
    b.add ("siren_delaysend", "Siren Delay Send", 'T');
    b.add ("siren_reverbsend", "Siren Reverb Send", 'T');
}

void sirenSecond (Builder& b)
{
    b.add ("siren_sub", "Siren Sub On/Off", 'T');
    b.add ("siren_hold", "Siren Hold", 'T');
    b.add ("siren_retrig", "Siren LFO Retrig", 'T');
    b.add ("siren_glide", "Siren Glide", 'C');
    b.add ("siren_wob_rate", "Siren Wobble Rate", 'C');
    // The labels of this row and the next already belong to the toggles siren_delaysend and
    // siren_reverbsend. Only id and kind tell them apart, so a label cannot serve as a unique key.
    b.add ("siren_dly_send", "Siren Delay Send", 'C');
    b.add ("siren_rvb_send", "Siren Reverb Send", 'C');
    b.add ("siren_echo_time", "Siren Echo Time", 'C');
    b.add ("siren_echo_fb", "Siren Echo Feedback", 'C');
    b.add ("siren_echo_inf", "Siren Echo INF", 'T');
    b.add ("siren_echo_sync", "Siren Echo Sync", 'T');
    b.add ("siren_mod_pitch", juce::CharPointer_UTF8 ("Siren Mod\xe2\x86\x92Pitch"), 'T');
    // A hex escape takes in every hex digit that follows, and the A of Amp is one, so the literal
    // is split in front of it. Pitch above does not start with a hex digit and needs no split.
    b.add ("siren_mod_amp", juce::CharPointer_UTF8 ("Siren Mod\xe2\x86\x92"
                                                    "Amp"),
           'T');
    // Id part and title alternate in this array, hence the step of 2 below: i = 2 gives
    // siren_wave_tri with Siren Wave: Triangle. The four wave rows come before the four lfo rows.
    const char* shapes[] = { "sine", "Sine", "tri", "Triangle", "saw", "Saw", "pulse", "Pulse" };
    for (const auto& [kind, title] : { std::pair { "wave", "Wave" }, { "lfo", "LFO" } })
        for (int i = 0; i < 8; i += 2)
            b.add ("siren_" + juce::String (kind) + "_" + shapes[i],
                   "Siren " + juce::String (title) + ": " + shapes[i + 1], 'T');
}

void limiterAndDelayCharacter (Builder& b)
{
    b.add ("limiter_on", "Limiter On/Off", 'T');
    b.add ("limiter_soft", "Limiter Knee: SOFT", 'T');
    b.add ("limiter_medium", "Limiter Knee: MEDIUM", 'T');
    b.add ("limiter_hard", "Limiter Knee: HARD", 'T');
    b.add ("limiter_ceiling", "Limiter Ceiling", 'C');
    b.add ("limiter_attack", "Limiter Attack", 'C');
    b.add ("limiter_release", "Limiter Release", 'C');
    b.add ("delay_tone", "Delay Tone (Damp)", 'C');
    b.add ("delay_wow_rate", "Delay Wow Rate", 'C');
    b.add ("delay_wow_depth", "Delay Wow Depth", 'C');
    b.add ("delay_flutter_rate", "Delay Flutter Rate", 'C');
    b.add ("delay_flutter_depth", "Delay Flutter Depth", 'C');
    b.add ("delay_saturation", "Delay Saturation", 'C');
    b.add ("delay_tape_lp", "Delay Tape LP", 'C');
    b.add ("delay_sh_rate", "Delay S&H Rate", 'C');
    b.add ("delay_sh_depth", "Delay S&H Depth", 'C');
    b.add ("reverb_disp", "Reverb Chirp/Dispersion", 'C');
    b.add ("reverb_filt", "Reverb Send Filter", 'C');
    b.add ("reverb_filt_q", "Reverb Send Filter Q", 'C');
    b.add ("reverb_filt_step", "Reverb Filter STEP", 'T');
    // Ids use the block name in lower case and the short band name, labels the original case: the
    // last delay row is delay_band_top with Delay Band HIGH.
    for (const auto* block : { "Delay", "Reverb" })
        for (const auto& [name, label] : { std::pair { "low", "LOW" }, { "mid", "MID" }, { "top", "HIGH" } })
            b.add (juce::String (block).toLowerCase() + "_band_" + name, juce::String (block) + " Band " + label, 'T');
}

void mixes (Builder& b)
{
    b.add ("reverb_mix", "Reverb Wet", 'C');
    b.add ("delay_mix", "Delay Mix", 'C');
    b.add ("reverb_room", "Reverb Room Size", 'C');
    b.add ("reverb_damp", "Reverb Damping", 'C');
    b.add ("reverb_width", "Reverb Width", 'C');
    b.add ("delay_output", "Delay Output", 'C');
}

void equaliserAndMic (Builder& b)
{
    b.add ("eq_on", "EQ On/Off", 'T');
    // Ids count from 0 and labels from 1, so eq_gain_0 is EQ Band 1 Gain. The four rows of a band
    // stay together, which puts eq_ben_0 before eq_gain_1.
    for (int i = 0; i < 8; ++i)
    {
        const auto band = "EQ Band " + juce::String (i + 1);
        b.add ("eq_gain_" + juce::String (i), band + " Gain", 'C');
        b.add ("eq_freq_" + juce::String (i), band + " Freq", 'C');
        b.add ("eq_q_" + juce::String (i), band + " Q", 'C');
        b.add ("eq_ben_" + juce::String (i), band + " On/Off", 'T');
    }
    // The array holds 31 values to match the loop below; eq_geq_0 is labelled 20Hz and eq_geq_30
    // 20000Hz, without a change to kHz.
    const int centres[] = { 20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
                            800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };
    for (int i = 0; i < 31; ++i)
        b.add ("eq_geq_" + juce::String (i), "EQ Graphic " + juce::String (centres[i]) + "Hz", 'C');
    b.add ("mic_gain", "Mic Gain", 'C');
    b.add ("mic_mute", "Mic Mute (toggle)", 'T');
}

void slotsAndSwitches (Builder& b)
{
    for (int n = 1; n <= 4; ++n)
        b.add ("siren_slot" + juce::String (n),
               "Siren Slot " + juce::String (n) + " (Srn" + juce::String (n) + ")", 'M');
    // The flag marks tap and preset steps as actions with no state to read back, while the
    // momentary slots above are listed without it.
    b.add ("delay_tap", "Delay Tap Tempo", 'M', true);
    b.add ("delay_preset_prev", "Delay Preset Prev", 'M', true);
    b.add ("delay_preset_next", "Delay Preset Next", 'M', true);
    b.add ("reverb_freeze", "Reverb Freeze", 'T');
    b.add ("delay_on", "Delay On/Off", 'T');
    b.add ("reverb_on", "Reverb On/Off", 'T');
    b.add ("delay_hold", "Delay Hold (DUB IT)", 'T');
    b.add ("mic_on", "Mic On/Off", 'T');
}

void playlistAndView (Builder& b)
{
    // Kind T with the constant flag is a one-shot action: a toggle sends 1 while it reads 0, so
    // each press fires again. The views and the two play rows lack the flag because they report a
    // state.
    b.add ("pl_load_next", "Load Next Track to Idle Deck", 'T', true);
    b.add ("view_1deck", "View: Single Deck", 'T');
    b.add ("view_2decks", "View: Two Decks", 'T');
    b.add ("view_playlist", "View: Toggle Playlist", 'T');
    b.add ("pl_play1", "Playlist: Play to Deck 1", 'T');
    b.add ("pl_play2", "Playlist: Play to Deck 2", 'T');
    b.add ("pl_playnext", "Playlist: Play Next", 'T', true);
    b.add ("pl_load1", "Playlist: Load Selected to Deck 1", 'T', true);
    b.add ("pl_load2", "Playlist: Load Selected to Deck 2", 'T', true);
    b.add ("pl_drop1", "Playlist: Drop Selected to Deck 1 (vinyl)", 'T', true);
    b.add ("pl_sel_up", "Playlist: Selection Up", 'T', true);
    b.add ("pl_sel_down", "Playlist: Selection Down", 'T', true);
    b.add ("pl_page_up", "Playlist: Page Up", 'T', true);
    b.add ("pl_page_down", "Playlist: Page Down", 'T', true);
    b.add ("pl_scroll", "Playlist: Scroll Selection", 'C');
}

void gestures (Builder& b)
{
    b.bothDecks ("dub", "DUB IT", 'T');
    b.bothDecks ("throw", "Throw", 'M');
    b.bothDecks ("phase", "Phase (momentary)", 'M');
    b.bothDecks ("pitch", "Pitch/Tempo", 'C');
    b.bothDecks ("loop", "Loop", 'T');
    b.add ("sample_vol", "Sample Master Volume", 'C');
    b.add ("sample_delay", "Sample Delay Send", 'C');
}
}   // namespace

std::vector<RegistryRow> registryTable()
{
    Builder b;
    b.add ("master_gain", "Master Gain", 'C');
    deckMix (b, 1);
    deckMix (b, 2);
    b.bothDecks ("delay_on", "Delay Send On/Off", 'T');
    b.bothDecks ("reverb_on", "Reverb Send On/Off", 'T');
    b.add ("delay_feedback", "Delay Feedback", 'C');
    b.add ("delay_time", "Delay Time", 'C');
    b.add ("delay_sync", "Delay SYNC (BPM)", 'T');
    crossover (b);
    sirenFirst (b);
    b.bothDecks ("rewind", "Rewind", 'M');
    b.bothDecks ("tape_stop", "Vinyl Stop", 'T', true);
    for (int n = 1; n <= 8; ++n)
        b.add ("sample_" + juce::String (n), "Sample Pad " + juce::String (n), 'T', true);
    sirenSecond (b);
    limiterAndDelayCharacter (b);
    // Written out per deck because both phaser rows of deck 1 come before those of deck 2;
    // bothDecks() would put d2_phaser ahead of d1_phaser_rate and break the order.
    b.deck (1, "phaser", "Phaser On/Off", 'T');
    b.deck (1, "phaser_rate", "Phaser Rate", 'C');
    b.deck (2, "phaser", "Phaser On/Off", 'T');
    b.deck (2, "phaser_rate", "Phaser Rate", 'C');
    mixes (b);
    equaliserAndMic (b);
    slotsAndSwitches (b);
    playlistAndView (b);
    gestures (b);
    return b.rows;
}
}   // namespace test
