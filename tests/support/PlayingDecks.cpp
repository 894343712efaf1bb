/*
 * Brings a main component to the point where two decks play generated tracks, then renders its
 * engine on demand. The constructor writes the tracks, loads them through a session file, prepares
 * the engine, starts both players and waits for the waveforms. isReady becomes true only if all of
 * that worked and both positions moved. render takes the place of the audio device and carries
 * leftover frames from one call to the next.
 */
#include "support/PlayingDecks.h"

#include "support/MessageLoop.h"
#include "ui/main/MainComponent.h"

namespace test
{
namespace
{
constexpr double rate = 48000.0, deckFileRate = 44100.0;
constexpr int block = 512;

// Writes the same mono signal to both channels of a 16-bit file. The fixed seed makes the noise
// identical on every run.
juce::File writeTrack (const juce::File& file, double toneHz, double seconds, juce::uint32 seed)
{
    const auto frames = (int) (seconds * deckFileRate);
    juce::AudioBuffer<float> audio (2, frames);
    juce::Random noise ((juce::int64) seed);
    for (int i = 0; i < frames; ++i)
    {
        const auto t = (double) i / deckFileRate;
        // Swings between 1.0 and 0.3 three times a second, so the waveform has a visible shape.
        // Tone and noise together peak at 0.55 at most, well clear of clipping.
        const auto tremolo = 1.0 - 0.35 * (1.0 + std::sin (juce::MathConstants<double>::twoPi * 3.0 * t));
        const auto sample = (0.45 * std::sin (juce::MathConstants<double>::twoPi * toneHz * t)
                             + 0.1 * (noise.nextDouble() * 2.0 - 1.0))
                            * tremolo;
        audio.setSample (0, i, (float) sample);
        audio.setSample (1, i, (float) sample);
    }
    file.deleteFile();
    juce::WavAudioFormat wav;
    if (auto writer = std::unique_ptr<juce::AudioFormatWriter> (
            wav.createWriterFor (file.createOutputStream().release(), deckFileRate, 2, 16, {}, 0)))
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
    return file;
}

bool deckReady (PlayerPanel& deck)
{
    return deck.thumbnail.get().isFullyLoaded() && deck.waveformDisplay->hasAnalysis();
}
}   // namespace

PlayingDecks::PlayingDecks (MainComponent& mainToPlay, const juce::File& folder, double trackSeconds) : main (mainToPlay)
{
    main.setSize (1440, 800);
    main.header.twoDecksButton.setToggleState (true, juce::dontSendNotification);
    // The state was set without a notification, so the handler is called by hand and runs exactly
    // once.
    main.header.twoDecksButton.onClick();
    const auto track1 = writeTrack (folder.getChildFile ("deck1.wav"), 220.0, trackSeconds, 1);
    const auto track2 = writeTrack (folder.getChildFile ("deck2.wav"), 330.0, trackSeconds, 2);
    const auto session = folder.getChildFile ("two decks.twh");
    session.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarnWickHubSession version=\"1\"><Decks>"
                             "<Deck index=\"0\" path=\""
                             + track1.getFullPathName() + "\"/>"
                                                          "<Deck index=\"1\" path=\""
                             + track2.getFullPathName() + "\"/></Decks>"
                                                          "<Cue mode=\"1\" deck1=\"1\"/></TarnWickHubSession>\n");
    // The session is read on a worker and applied later: the decks play once it is.
    bool loaded = false;
    // A refused or late load ends the setup here, before anything plays.
    if (! main.core.sessions.load (session, [&loaded] (bool) { loaded = true; }) || ! runMessageLoopUntil ([&loaded] { return loaded; }, 20000))
        return;
    main.engine.prepareToPlay (block, rate);
    main.engine.deck1Player.play();
    main.engine.deck2Player.play();
    for (auto* deck : { main.deck1Panel.get(), main.deck2Panel.get() })
        deck->tick();
    isReady = runMessageLoopUntil ([this] { return deckReady (*main.deck1Panel) && deckReady (*main.deck2Panel); }, 20000);
    // Positions advance only as audio is pulled, so some has to be rendered before they are
    // checked.
    render (100.0);
    isReady = isReady && main.engine.deck1Player.isPlaying() && main.engine.deck2Player.isPlaying()
              && main.engine.deck1Player.getPositionSeconds() > 0.0 && main.engine.deck2Player.getPositionSeconds() > 0.0;
}

void PlayingDecks::render (double ms)
{
    // Whole blocks only: with nothing owed, 100 ms is 4800 frames, which renders 9 blocks (4608
    // frames) and leaves 192 for the next call. Many short calls therefore add up to the right
    // length.
    owedFrames += ms * rate / 1000.0;
    juce::AudioBuffer<float> out (2, block);
    for (; owedFrames >= block; owedFrames -= block)
    {
        // This loop asks for blocks as fast as it can rather than at a device's pace, so each
        // player gets time to read ahead before every block.
        for (auto* player : { &main.engine.deck1Player, &main.engine.deck2Player })
            player->waitForReadAhead (1000);
        main.engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
    }
}
}   // namespace test
