#pragma once

#include "app/CoreTargets.h"
#include "controls/DeckControls.h"
#include "controls/DeckLoadController.h"
#include "controls/DeckTransport.h"
#include "controls/DelayControls.h"
#include "app/DeviceLossNotices.h"
#include "controls/CrossoverControls.h"
#include "controls/DubGestureController.h"
#include "controls/EchoStripControls.h"
#include "controls/EqControls.h"
#include "controls/InputControls.h"
#include "app/LearnController.h"
#include "controls/MasterControls.h"
#include "platform/Notices.h"
#include "controls/PadBusControls.h"
#include "controls/PadController.h"
#include "controls/PlaylistControls.h"
#include "controls/RadioController.h"
#include "app/RecordingController.h"
#include "controls/ReverbControls.h"
#include "app/SessionController.h"
#include "controls/SirenControls.h"
#include "app/SirenSpinToEcho.h"
#include "app/TempoController.h"
#include "engine/AudioEngine.h"
#include "engine/StationTable.h"
#include "midi/MidiMapper.h"

#include <functional>

// The program without its window: the audio engine, the MIDI and key mapper,
// the radio's stations, the one clock the program times itself by (the
// window's timings too), and the controllers that run the performer's
// operations on them. The application owns it for the whole run and builds
// the window on it; the window and everything in it borrow it and go before
// it, so the sound and the mapper never depend on a component being alive.
//
// Message thread only, except where the engine's and the mapper's own contracts
// allow other threads on their members.
class HubCore
{
public:
    using ClockMs = std::function<double()>;

    // The radio plays `stations`; `clockMs` is now in milliseconds, by default
    // the high-resolution counter. Tests give their own.
    explicit HubCore (StationTable stations = StationTable(), ClockMs clockMs = {});
    ~HubCore();

    // What the performer is told beside standard error (a refused file, a
    // failed save, no audio device), the window shows on both faces. First, so
    // whatever is built below can tell; the program's until the core goes.
    Notices notices;
    ProgramNotices programNotices { notices };

    AudioEngine engine;
    // After the engine: its targets (below) reach into it.
    MidiMapper midiMapper;
    const StationTable stations;
    const ClockMs clockMs;
    // The clock above as a wrapping 32-bit millisecond count, for the views
    // that time themselves on differences of one.
    std::function<juce::uint32()> wrappingMilliseconds() const
    {
        return [this] { return static_cast<juce::uint32> (static_cast<juce::int64> (clockMs())); };
    }
    // Deck 1's radio, on the engine, the stations and the clock above.
    RadioController radio { engine, stations, clockMs };
    // "Audio device lost" and "Audio device back", and the radio stopped with the decks.
    DeviceLossNotices deviceLoss { engine, radio, notices };
    // The session recording on the engine's recorders.
    RecordingController recording { engine };
    // Loads into the decks by the view's rules.
    DeckLoadController loads { engine, radio };
    // Each deck's VOLUME, TRIM, filter, sends, phaser, pitch and REWIND.
    DeckControls deck1Controls { 0, engine.deck1Player, engine.deck1Filter, engine.deck1Phaser, engine.delay, engine.reverb };
    DeckControls deck2Controls { 1, engine.deck2Player, engine.deck2Filter, engine.deck2Phaser, engine.delay, engine.reverb };
    DeckControls& deckControls (int index) noexcept { return index == 0 ? deck1Controls : deck2Controls; }
    // The pad bus's VOLUME, echo send and DELAY that both decks show.
    PadBusControls padBus { engine };
    // MASTER and the limiter, with its knees.
    MasterControls master { engine };
    // The main echo's controls; SYNC asks the tempo below, which tells them its
    // answers (the constructor wires both ways).
    DelayControls delay { engine.delay, engine.tapTempo };
    // The spring reverb's controls: its sound, output filter, rows and files.
    ReverbControls reverb { engine.reverb };
    // The crossover's controls; a split carries the main echo's band corner with it.
    CrossoverControls crossover { engine.crossover, [this] (int split, float hz) { setEchoBandCorner (engine, split, hz); } };
    // The master equaliser's controls and the crossover trims on its face.
    EqControls equaliser { engine.masterEq, crossover };
    // The microphone's and the line inputs' controls and their capture device.
    InputControls inputs { engine };
    // The dub siren's controls, its slots, rows and files; the decks' slot
    // buttons play through them (the constructor makes them the gestures' host).
    SirenControls siren { engine.siren, engine.sirenDelaySend, engine.sirenReverbSend, wrappingMilliseconds() };
    // The siren echo's strip: ON, INF, the lever, TIME, FDBK; the siren's SPIN
    // from a controller throws it (below).
    EchoStripControls sirenEcho { engine.sirenEcho };
    // KILL, THROW, DUB IT, the siren's slots, the cue preview and the vinyl
    // stop settings, through the crossover's, the echo's and the siren's
    // controls above; DUB IT's steps are timed on the clock above.
    DubGestureController gestures { engine, { crossover, delay, siren }, clockMs };
    // Each deck's PLAY, stop, vinyl stop, CUE, seek and loads, in the
    // gestures' vinyl stop mode.
    DeckTransport deck1Transport { 0, engine.deck1Player, loads, gestures.vinylStopMode };
    DeckTransport deck2Transport { 1, engine.deck2Player, loads, gestures.vinylStopMode };
    DeckTransport& transport (int index) noexcept { return index == 0 ? deck1Transport : deck2Transport; }
    // The sample pads and the pad file.
    PadController pads { engine.samplePads };
    // Whole sessions, "Load Last Session" and the reset of the engine.
    SessionController sessions { engine, midiMapper, recording, padBus, master, delay, reverb, inputs,
                                 siren, sirenEcho, gestures, equaliser, pads, deck1Transport, deck2Transport };
    // The playlist's controls: PLAY NEXT hands the decks over through the loads
    // above in the gestures' vinyl stop mode; the rest acts on the list the window gives.
    PlaylistControls playlist { [this] { loads.swapPlayingDeck (gestures.vinylStopMode); } };
    // The engine's tempo from the playlist and the delay's SYNC.
    TempoController tempo { engine };
    // MIDI learn, key assignment, the mapping file and the MIDI devices' timed
    // openings, on the mapper and the clock above.
    LearnController learn { midiMapper, clockMs };
    // Every target the mapper drives, on the controls above; a window adds its
    // view and its playlist to them.
    CoreTargets targets { *this };

private:
    // The tempo's news reach the echo's controls (a running SYNC follows it).
    struct TempoToDelay final : TempoController::Listener
    {
        explicit TempoToDelay (DelayControls& d) : controls (d) {}
        void tempoChanged() override { controls.tempoChanged(); }
        DelayControls& controls;
    };
    TempoToDelay tempoToDelay { delay };

    SirenSpinToEcho spinToEcho { siren, sirenEcho };

    // DUB IT and THROW carried on into the controls they move, so every view
    // of those follows with or without a window: DUB IT opens the deck's echo
    // send at full and its delay knob sweeps the echo's time while it holds
    // (the time given back when it lets go), THROW's wash and the room's
    // return show on the reverb.
    struct GesturesToControls final : DubGestureController::Listener
    {
        explicit GesturesToControls (HubCore& c) : core (c) {}
        void dubItOpenedSend (int deck) override { core.deckControls (deck).setDelaySendLevel (1.0f); }
        void dubItChanged (int deck) override { core.delay.setSweep (deck, core.gestures.dubItOn (deck)); }
        void reverbChangedByGesture() override { core.reverb.engineChanged(); }
        HubCore& core;
    };
    GesturesToControls gesturesToControls { *this };

    // Every opening of the audio device gives the siren's echo its start-up
    // settings (until a session was loaded): the strip shows them.
    struct DeviceToEcho final : juce::ChangeListener
    {
        explicit DeviceToEcho (EchoStripControls& e) : echo (e) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { echo.engineChanged(); }
        EchoStripControls& echo;
    };
    DeviceToEcho deviceToEcho { sirenEcho };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubCore)
};
