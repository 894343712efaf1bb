// The engine's four tape echoes: the main echo fed by the decks (and the pads),
// the vinyl echo fed while a vinyl stop or rewind runs, the siren's echo and the
// microphone's echo, the last two following the main echo's character.
// Set-up runs on the message thread from prepareToPlay(); the rest is render steps.

#include "engine/AudioEngine.h"

namespace
{
// The vinyl echo always sounds the same, whatever a session or a panel left in it.
constexpr float vinylEchoMs = 375.0f;
constexpr float vinylEchoFeedback = 0.31f;

// Start-up character of the siren and microphone echoes, until a session takes over.
constexpr float sirenEchoFeedback = 0.62f;
constexpr float sirenEchoMix = 0.85f;
constexpr float sirenEchoShortestMs = 330.0f;
constexpr float sirenEchoShareOfMainTime = 0.75f;
constexpr float micEchoMs = 375.0f;
constexpr float micEchoFeedback = 0.3f;
constexpr float micEchoMix = 0.85f;

// The microphone enters its echo a little below its own level.
constexpr float micEchoInputGain = 0.8f;
constexpr TapeDelayRange sirenSendRange { 0.0f, 1.0f, 0.5f };
constexpr TapeDelayRange padSendRange { 0.0f, 1.0f, 0.5f };

float enabledSendLevel (const std::atomic<bool>& on, const std::atomic<float>& level) noexcept
{
    return on.load() ? TapeDelay::levelRange.sanitise (level.load()) : 0.0f;
}

juce::dsp::AudioBlock<float> firstFrames (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    return juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, static_cast<size_t> (n));
}
}   // namespace

void AudioEngine::prepareEchoes (double rate)
{
    // Settings first, so each echo starts at its time without gliding there.
    applyVinylDelaySettings();
    if (! echoSettingsFromSession)
        applyEchoStartUpSettings();
    for (auto* echo : { &delay, &vinylDelay, &sirenEcho, &micEcho })
        echo->prepare (rate);
}

void AudioEngine::applyVinylDelaySettings()
{
    vinylDelay.setDelayMs (vinylEchoMs);
    vinylDelay.setFeedback (vinylEchoFeedback);
    vinylDelay.setMix (1.0f);
    vinylDelay.setDamp (0.0f);
    vinylDelay.output = 1.0f;
    vinylDelay.bandLow = false;
    vinylDelay.bandMid = true;
    vinylDelay.bandTop = true;
    vinylDelay.updateBandRouting();
    vinylDelay.enabled = true;
}

void AudioEngine::applyEchoStartUpSettings()
{
    sirenEcho.enabled = true;
    sirenEcho.setFeedback (sirenEchoFeedback);
    sirenEcho.setMix (sirenEchoMix);
    const auto mainMs = TapeDelay::delayMsRange.sanitise (delay.delayMs.load());
    sirenEcho.setDelayMs (juce::jmax (sirenEchoShortestMs, sirenEchoShareOfMainTime * mainMs));

    micEcho.enabled = false;
    micEcho.setDelayMs (micEchoMs);
    micEcho.setFeedback (micEchoFeedback);
    micEcho.setMix (micEchoMix);
}

void AudioEngine::sendDecksToEchoes (int n, bool preCrossoverActive) noexcept
{
    // Both decks go to the echo together at the larger enabled send; while a band
    // is killed or soloed they go from before the crossover, so a killed band still echoes.
    const auto deckSend = juce::jmax (enabledSendLevel (delay.send1, delay.deck1SendLevel),
                                      enabledSendLevel (delay.send2, delay.deck2SendLevel));
    if (deckSend > 0.0f)
        delay.sendIn (firstFrames (preCrossoverActive ? preCrossoverBuffer : mixBuffer, n), deckSend, true);

    const auto stopping = (deck1VinylStopActive.load() || deck2VinylStopActive.load()) && stopDelayOn.load();
    const auto rewinding = (deck1RewindActive.load() || deck2RewindActive.load()) && rewindDelayOn.load();
    if (stopping || rewinding)
        vinylDelay.sendIn (firstFrames (mixBuffer, n), 1.0f, false);
}

void AudioEngine::sendPadsToEcho (int n) noexcept
{
    // The pads reach the main echo whole, without its band filters.
    delay.sendIn (firstFrames (padBuffer, n), padSendRange.sanitise (sampleDelaySend.load()), false);
}

void AudioEngine::sendSirenToEcho (int n) noexcept
{
    sirenEcho.copySettingsFrom (delay);
    if (sirenEcho.enabled.load())
        sirenEcho.sendIn (firstFrames (sirenBuffer, n), sirenSendRange.sanitise (sirenDelaySend.load()), false);
}

void AudioEngine::mixMicEcho (int n, float echoSend) noexcept
{
    micEcho.copySettingsFrom (delay);
    if (! micEcho.enabled.load())
        return;
    micEchoBuffer.clear (0, n);
    micEcho.processWithInput (firstFrames (micBuffer, n), firstFrames (micEchoBuffer, n), n, micEchoInputGain);
    if (echoSend > 0.0f)
        for (int ch = 0; ch < juce::jmin (mixBuffer.getNumChannels(), micEchoBuffer.getNumChannels()); ++ch)
            mixBuffer.addFrom (ch, 0, micEchoBuffer, ch, 0, n, echoSend);
}

void AudioEngine::runEchoes (int n) noexcept
{
    const auto mix = firstFrames (mixBuffer, n);
    delay.process (mix);
    vinylDelay.process (mix);
    if (sirenEcho.enabled.load())
        sirenEcho.process (mix);
    const auto level = delay.outputLevel.load();
    delayLevel = std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;
}
