// The source and input sections of a session: siren, microphone and lines,
// deck phasers, feedback killer, limiter, sample pads, decks and cue routing.
#include "app/SessionEngineSections.h"

#include "app/SessionFields.h"
#include "platform/PathBytes.h"

namespace sessionSections
{
namespace
{
// Takes the whole engine because the two sends at the end are its own members and not the siren's.
// The writer and the reader both use this list, so an entry added here is saved and restored at
// once.
SessionFields sirenFields (AudioEngine& engine)
{
    auto& s = engine.siren;
    return { { "pitch", &s.pitch, 280.0f, 30.0f, 3000.0f },
             { "modRate", &s.modRate, 0.5f, 0.01f, 30.0f },
             { "modDepth", &s.modDepth, 24.0f, 0.0f, 48.0f },
             { "tone", &s.tone, 0.5f, 0.0f, 1.0f },
             { "volume", &s.volume, 0.7f, 0.0f, 1.0f },
             { "waveform", &s.waveform, 3 },
             { "modDestFlags", &s.modDestFlags, 1 },
             { "mode", &s.mode, 0 },
             { "dubFxOn", &s.dubFxOn, 0 },
             { "tremRate", &s.tremRate, 0.0f, 0.0f, 30.0f },
             { "tremDepth", &s.tremDepth, 0.0f, 0.0f, 1.0f },
             { "porta", &s.porta, 0.08f },
             { "decay", &s.decay, 0.3f, 0.01f, 5.0f },
             { "subOn", &s.subOn, 0 },
             { "lfoWave", &s.lfoWave, 0 },
             { "lfo2On", &s.lfo2On, 1 },
             { "lfo2Rate", &s.lfo2Rate, 5.0f, 0.1f, 30.0f },
             { "lfo2Depth", &s.lfo2Depth, 0.0f, 0.0f, 12.0f },
             { "lfoRetrig", &s.lfoRetrig, 1 },
             { "lfoStartPh", &s.lfoStartPh, 0.0f, 0.0f, 2.0f },
             { "delaySend", &engine.sirenDelaySend, 0.5f, 0.0f, 1.0f },
             { "reverbSend", &engine.sirenReverbSend, 0.0f, 0.0f, 1.0f } };
}

// Shared by the microphone and both lines: a stored gain of 10 reads as 4.
constexpr float maxInputGain = 4.0f;

// The microphone's attributes up to its high-pass corner, which has a setter.
SessionFields micFieldsBeforeHighPass (AudioEngine& e)
{
    // The three enabled flags are saved as they stand, although readMic turns them off at its end.
    // Missing channel attributes fall back to 0 and 1 for the first line, 2 and 3 for the second,
    // and 0 for the microphone.
    return { { "gain", &e.micGain, 1.0f, 0.0f, maxInputGain },
             { "enabled", &e.micEnabled, 0 },
             { "muted", &e.micMuted, 0 },
             { "lineGain", &e.lineGain, 1.0f, 0.0f, maxInputGain },
             { "lineEnabled", &e.lineEnabled, 0 },
             { "line2Gain", &e.line2Gain, 1.0f, 0.0f, maxInputGain },
             { "line2Enabled", &e.line2Enabled, 0 },
             { "lineChL", &e.lineChL, 0 },
             { "lineChR", &e.lineChR, 1 },
             { "micCh", &e.micCh, 0 },
             { "line2ChL", &e.line2ChL, 2 },
             { "line2ChR", &e.line2ChR, 3 },
             { "gateEnabled", &e.gateEnabled, 0 },
             { "gateThreshold", &e.gateThreshold, 0.02f, 0.0f, 1.0f },
             { "hpfEnabled", &e.hpfEnabled, 0 },
             { "hpfFreq", &e.hpfFreq, 120.0f } };
}

SessionFields micFieldsAfterHighPass (AudioEngine& e)
{
    // The siren echo's time and feedback use their current values as fallbacks, unlike the
    // microphone echo's fixed 375 and 0.3. With the siren echo at 500 ms, a session without
    // sirenDelayMs leaves it at 500. Those values are captured when the list is built, so build it
    // afresh for each read.
    const auto& ms = TapeDelay::delayMsRange;
    return { { "delaySend", &e.micDelaySend, 0.0f, 0.0f, 1.0f },
             { "reverbSend", &e.micReverbSend, 0.0f, 0.0f, 1.0f },
             { "sirenDelayMs", &e.sirenEcho.delayMs, e.sirenEcho.delayMs.load(), ms.minimum, ms.maximum },
             { "sirenDelayFb", &e.sirenEcho.feedback, e.sirenEcho.feedback.load() },
             { "sirenDelayOn", &e.sirenEcho.enabled, 1 },
             { "micDelayMs", &e.micEcho.delayMs, 375.0f, ms.minimum, ms.maximum },
             { "micDelayFb", &e.micEcho.feedback, 0.3f },
             { "micDelayOn", &e.micEcho.enabled, 0 } };
}

// Run this after the fields are read: the table stores time and feedback directly in the echo,
// without its setters. Damp is not stored for these echoes, so no tone filter update is made.
void applyInputEcho (TapeDelay& echo)
{
    echo.updateDelayTime();
    echo.setFeedback (echo.feedback.load());
}

SessionFields phaserFields (AudioEngine& e)
{
    // Both decks share one section, told apart by the 1 or 2 that ends each name. A missing rate
    // returns to the default and does not keep the deck's current rate.
    return { { "enabled1", &e.deck1Phaser.enabled, 0 },
             { "rate1", &e.deck1Phaser.rate, Phaser::defaultRateHz, Phaser::minRateHz, Phaser::maxRateHz },
             { "enabled2", &e.deck2Phaser.enabled, 0 },
             { "rate2", &e.deck2Phaser.rate, Phaser::defaultRateHz, Phaser::minRateHz, Phaser::maxRateHz } };
}

SessionFields limiterFields (MasterLimiter& l)
{
    return { { "enabled", &l.enabled, 1 },
             { "ceiling", &l.ceiling, 0.98f, MasterLimiter::minCeiling, MasterLimiter::maxCeiling },
             { "attackMs", &l.attackMs, MasterLimiter::defaultAttackMs, MasterLimiter::minAttackMs,
               MasterLimiter::maxAttackMs },
             { "releaseMs", &l.releaseMs, MasterLimiter::defaultReleaseMs } };
}

// A section without attributes sets the mode and the deck entries to 0 and the volume to 0.7.
SessionFields cueFields (AudioEngine& e)
{
    return { { "mode", &e.cueMode, 0 },
             { "deck1", &e.cueDeck1, 0 },
             { "deck2", &e.cueDeck2, 0 },
             { "deckPL", &e.cueDeckPL, 0 },
             { "volume", &e.cueVolume, 0.7f, 0.0f, 1.0f } };
}
}   // namespace

void writeSiren (juce::XmlElement& root, AudioEngine& engine)
{
    writeSessionFields (addSection (root, "Siren"), sirenFields (engine));
}

void readSiren (const juce::XmlElement& section, AudioEngine& engine)
{
    readSessionFields (section, sirenFields (engine));
    // The render owns the sweep state; it restarts the sweep at its next block.
    engine.siren.clearSweepState();
}

void writeMic (juce::XmlElement& root, AudioEngine& engine)
{
    auto& section = addSection (root, "Mic");
    writeSessionFields (section, micFieldsBeforeHighPass (engine));
    writeSessionFields (section, micFieldsAfterHighPass (engine));
}

void readMic (const juce::XmlElement& section, AudioEngine& engine)
{
    readSessionFields (section, micFieldsBeforeHighPass (engine));
    // The first list has stored the frequency in the member only; this call passes it through the
    // engine's setter.
    engine.setMicHighPassFrequency (engine.hpfFreq.load());
    readSessionFields (section, micFieldsAfterHighPass (engine));
    // Both echoes get their values from the second list, so these calls cannot move above it.
    applyInputEcho (engine.sirenEcho);
    applyInputEcho (engine.micEcho);
    // A session leaves every input disarmed; the performer arms them again. The
    // capture device is left as it is.
    engine.micEnabled.store (false);
    // These stores must stay below the first list, which has put the session's own flags in place:
    // a file with lineEnabled set to 1 still ends with the line off.
    engine.lineEnabled.store (false);
    engine.line2Enabled.store (false);
}

void writePhaser (juce::XmlElement& root, AudioEngine& engine)
{
    writeSessionFields (addSection (root, "Phaser"), phaserFields (engine));
}

void readPhaser (const juce::XmlElement& section, AudioEngine& engine)
{
    readSessionFields (section, phaserFields (engine));
}

void writeFeedbackKiller (juce::XmlElement& root, AudioEngine& engine)
{
    auto& section = addSection (root, "FeedbackKiller");
    writeSessionFlag (section, "enabled", engine.feedbackKiller.enabled.load());
    section.setAttribute ("sensitivity", engine.feedbackKiller.sensitivity.load());
}

void readFeedbackKiller (const juce::XmlElement& section, AudioEngine& engine)
{
    engine.feedbackKiller.enabled.store (readSessionFlag (section, "enabled", true));
    const auto sensitivity = readSessionInt (section, "sensitivity", 1);
    // Just 0, 1 and 2 get through; a missing attribute or another number, such as 7 or -1, becomes
    // 1.
    engine.feedbackKiller.sensitivity.store (sensitivity == 0 || sensitivity == 2 ? sensitivity : 1);
}

void writeLimiter (juce::XmlElement& root, AudioEngine& engine)
{
    writeSessionFields (addSection (root, "Limiter"), limiterFields (engine.limiter));
}

void readLimiter (const juce::XmlElement& section, AudioEngine& engine)
{
    readSessionFields (section, limiterFields (engine.limiter));
    // Release is the one limiter value that also goes through a setter once the table has stored
    // it.
    engine.limiter.setReleaseMs (engine.limiter.releaseMs.load());
}

void writeSamples (juce::XmlElement& root, AudioEngine& engine)
{
    auto& section = addSection (root, "Samples");
    for (int index = 0; index < SamplePadBank::numPads; ++index)
    {
        const auto& pad = engine.samplePads.pads[static_cast<size_t> (index)];
        // Pads without a path are left out, so the indices can have gaps: with pads 0 and 5
        // filled, two children are written, indexed 0 and 5.
        if (pad.path.isEmpty())
            continue;
        auto& child = *section.createNewChildElement ("Pad");
        child.setAttribute ("index", index);
        writeSessionPath (child, pad.path);
        writeSessionFloat (child, "volume", pad.volume.load());
        writeSessionFloat (child, "pitch", pad.rate.load());
        writeSessionFlag (child, "loop", pad.loop.load());
    }
}

// Changes just the pads the section names; a pad without a child keeps its sample and settings.
// With a repeated index, the later child's settings win.
void readSamples (const juce::XmlElement& section, AudioEngine& engine)
{
    auto& bank = engine.samplePads;
    for (const auto* child : section.getChildIterator())
    {
        const auto index = readSessionIndex (*child, SamplePadBank::numPads);
        if (index < 0)
            continue;
        // Empty when no regular file is found at the stored path. The load is then skipped, but
        // volume, rate and loop are still applied to whatever the pad already holds.
        const auto path = readSessionFilePath (*child);
        if (path.isNotEmpty())
            bank.loadPad (index, fileAtPath (path));   // a pad that fails keeps its sample
        bank.setPadVolume (index, readSessionFloat (*child, "volume", SamplePadBank::defaultVolume, 0.0f, 1.0f));
        // The pitch attribute carries the pad's rate, so the neutral fallback is 1.0 and not 0.
        bank.setPadRate (index, readSessionFloat (*child, "pitch", 1.0f, SamplePadBank::minRate, SamplePadBank::maxRate));
        bank.setPadLoop (index, readSessionFlag (*child, "loop", false));
    }
}

void writeCue (juce::XmlElement& root, AudioEngine& engine)
{
    writeSessionFields (addSection (root, "Cue"), cueFields (engine));
}

void readCue (const juce::XmlElement& section, AudioEngine& engine)
{
    readSessionFields (section, cueFields (engine));
}
}   // namespace sessionSections
