/*
 * Sets up an AudioEngine with its decks, pads, effects and inputs all running, then drives it
 * block by block with no real device. The constructor prepares the engine before starting anything
 * on it, and starts the stems last. Each renderBlock pushes one synthetic capture block into
 * inputCapture and pulls one block of the mix into `output`. captureFrame carries on from block to
 * block, so the input tones run through without a jump.
 */
#include "support/FullScene.h"

#include "engine/DeviceTestSupport.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <cmath>

namespace test
{
namespace
{
// Differs from the engine's rate on purpose of load: at +8 % a deck advances 44100 * 1.08 / 48000
// = 0.992 file frames per output frame, never a whole step.
constexpr double fileRate = 44100.0;
constexpr float deckPitchPercent = 8.0f;
constexpr int micChannel = 4;
// Howls for the feedback killer: one notch each.
constexpr std::array<double, 6> howlHz { 520.0, 910.0, 1480.0, 2230.0, 3170.0, 4410.0 };
// 200 blocks of 512 frames at 48 kHz are 2.13 s of audio.
constexpr int warmUpBlocks = 200;   // about 2 s

juce::AudioBuffer<float> chord (double rootHz, int numFrames, double sampleRate)
{
    auto audio = sine (rootHz, 0.4f, numFrames, sampleRate);
    auto fifth = sine (rootHz * 1.5, 0.3f, numFrames, sampleRate);
    return mix (mix (audio, fifth), whiteNoise (0.05f, numFrames));
}
}   // namespace

FullScene::FullScene (const juce::File& folder, bool recordStems)
{
    engine->prepareToPlay (block, rate);
    startDecks (folder);
    startPads (folder);
    startEffects();
    startInputs();
    if (recordStems)
        engine->startStems (folder.getChildFile ("scene.wav"), rate);
}

FullScene::~FullScene()
{
    engine->stopStems();
    engine->setMicEnabled (false);
    engine->setLineEnabled (false);
    engine->setLine2Enabled (false);
}

void FullScene::startDecks (const juce::File& folder)
{
    // Ten seconds of file last 10 / 1.08 = 9.26 s at this pitch, so a longer run depends on the
    // looping set below.
    const auto fileFrames = static_cast<int> (10.0 * fileRate);
    const std::pair<AudioFilePlayer*, double> decks[] = { { &engine->deck1Player, 110.0 }, { &engine->deck2Player, 147.0 } };
    for (const auto& [player, rootHz] : decks)
    {
        // The root frequency is in the name, which gives each deck a file of its own.
        const auto file = folder.getChildFile ("deck" + juce::String (rootHz) + ".wav");
        writeWav (file, chord (rootHz, fileFrames, fileRate), fileRate, 16);
        player->loadFile (file);
        player->setLooping (true);
        player->pitchPercent = deckPitchPercent;
    }
    engine->playDeck1();
    engine->deck2Player.play();   // both decks at once: playDeck2 would stop deck 1
    for (auto* filter : { &engine->deck1Filter, &engine->deck2Filter })
    {
        filter->setCutoff (2500.0f);
        filter->setResonance (2.0f);
        filter->setEnabled (true);
    }
    engine->deck1Phaser.enabled = true;
    engine->deck2Phaser.enabled = true;
}

void FullScene::startPads (const juce::File& folder)
{
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        const auto file = folder.getChildFile ("pad" + juce::String (pad) + ".wav");
        // Half a second holds a whole number of cycles for each pad's tone, so the loop closes
        // without a step: pad 3 plays 500 Hz, which is 250 cycles in 24000 frames.
        writeWav (file, sine (200.0 + 100.0 * pad, 0.2f, static_cast<int> (0.5 * rate)), rate, 16);
        engine->samplePads.loadPad (pad, file);
        engine->samplePads.setPadLoop (pad, true);
        engine->samplePads.trigger (pad);
    }
}

void FullScene::startEffects()
{
    for (auto* echo : { &engine->delay, &engine->vinylDelay, &engine->sirenEcho, &engine->micEcho })
    {
        echo->enabled = true;
        echo->wowDepth = 1.0f;
        echo->flutterDepth = 0.2f;
    }
    engine->delay.send1 = engine->delay.send2 = true;
    engine->reverb.send1 = engine->reverb.send2 = true;
    engine->sirenReverbSend = 0.3f;
    // Boost and cut alternate, so no band sits at 0 dB while the overall level stays moderate.
    for (int band = 0; band < BandCrossover::numBands; ++band)
        engine->crossover.setBandGain (band, band % 2 == 0 ? 2.0f : -2.0f);
    for (int band = 0; band < ParametricEqualiser::numParametricBands; ++band)
        engine->masterEq.setBandGain (band, band % 2 == 0 ? 3.0f : -3.0f);
    for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
        engine->masterEq.setGraphicGain (band, band % 2 == 0 ? 1.5f : -1.5f);
    engine->siren.mode = 2;   // sweeping
    engine->siren.setTrigger (true);
}

void FullScene::startInputs()
{
    // The fake device offers as many channels as captureBlock has, and its name is the one the
    // engine is told to use.
    useFakeDevices (engine->inputCapture, { { "interface", rate, block, captureBlock.getNumChannels(), 0 } });
    engine->inputDeviceName = "interface";
    engine->micCh = micChannel;
    engine->setMicEnabled (true);
    engine->setLineEnabled (true);
    engine->setLine2Enabled (true);
    engine->hpfEnabled = true;
    engine->gateEnabled = true;
    engine->feedbackKiller.enabled = true;
    engine->micDelaySendOn = engine->micReverbSendOn = true;
    engine->micDelaySend = 0.4f;
    engine->micReverbSend = 0.3f;
    // The capture plays once a block waits on each side.
    deliverCapture();
    deliverCapture();
}

void FullScene::deliverCapture() noexcept
{
    const auto twoPi = juce::MathConstants<double>::twoPi;
    for (int i = 0; i < block; ++i, ++captureFrame)
    {
        const auto t = static_cast<double> (captureFrame) / rate;
        // Channels 0 to 3 carry 330, 440, 550 and 660 Hz, so each line input channel can be told
        // apart.
        for (int ch = 0; ch < 4; ++ch)
            captureBlock.setSample (ch, i, 0.3f * static_cast<float> (std::sin (twoPi * (330.0 + 110.0 * ch) * t)));
        double howl = 0.0;
        for (auto hz : howlHz)
            howl += std::sin (twoPi * hz * t);
        // Six sines of amplitude 1 sum to 6 at most, so the microphone channel stays within 0.6.
        captureBlock.setSample (micChannel, i, 0.1f * static_cast<float> (howl));
    }
    // Calls the callback as a capture device would, with no output channels.
    engine->inputCapture.audioDeviceIOCallbackWithContext (captureBlock.getArrayOfReadPointers(), captureBlock.getNumChannels(),
                                                           nullptr, 0, block, {});
}

void FullScene::renderBlock() noexcept
{
    // Capture goes first, so each render is matched by a block newly delivered.
    deliverCapture();
    renderOutput();
}

void FullScene::renderOutput() noexcept
{
    engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&output, 0, block));
}

void FullScene::warmUp()
{
    for (int b = 0; b < warmUpBlocks; ++b)
    {
        waitForPlayers();
        renderBlock();
    }
}

bool FullScene::waitForPlayers (int timeoutMs)
{
    // Stored before the second wait, so deck 2 is waited for even when deck 1 timed out. The waits
    // follow one another and can take twice timeoutMs together.
    const auto deck1 = engine->deck1Player.waitForReadAhead (timeoutMs);
    return engine->deck2Player.waitForReadAhead (timeoutMs) && deck1;
}

void FullScene::switchFeature (int index, bool on) noexcept
{
    auto& e = *engine;
    // The remainder of a negative int is negative in C++, hence the second step: -1 gives -1, then
    // 23, the last feature.
    switch (((index % numFeatures) + numFeatures) % numFeatures)
    {
        case 0: e.deck1Filter.setEnabled (on); break;
        case 1: e.deck2Filter.setHighPass (on); break;
        case 2: e.deck1Phaser.enabled = on; break;
        case 3: e.deck2Phaser.phaseHeld = on; break;
        case 4: e.delay.send1 = on; break;
        case 5: e.reverb.send2 = on; break;
        case 6: e.crossover.bandKill[1] = on; break;
        case 7: e.crossover.bandSolo[2] = on; break;
        case 8: e.crossover.enabled = on; break;
        case 9: e.masterEq.enabled = on; break;
        case 10: e.reverb.enabled = on; break;
        case 11: e.reverb.freeze = on; break;
        case 12: e.siren.trigger = on; break;
        case 13: e.samplePads.pads[3].loop = on; break;
        case 14: e.micEnabled = on; break;
        case 15: e.lineEnabled = on; break;
        case 16: e.line2Enabled = on; break;
        case 17: e.micMuted = on; break;
        case 18: e.gateEnabled = on; break;
        case 19: e.micEcho.enabled = on; break;
        case 20:
            e.cueMode = on ? 2 : 0;
            e.cueDeck1 = on;
            break;   // the cue bus, not on the main output
        case 21: e.delay.hold = on; break;
        case 22: e.hpfEnabled = on; break;
        // Only 23 arrives here; a feature added to the switch needs numFeatures raised with it.
        default: e.deck1VinylStopActive = on; break;   // feeds the vinyl echo
    }
}
}   // namespace test
