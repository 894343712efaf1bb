#include "engine/MusicCorpus.h"

#include "engine/AudioFormats.h"

#include <array>
#include <cmath>
#include <ctime>
#include <iterator>
#include <string_view>

namespace corpus
{
namespace
{
constexpr double renderRate = 44100.0;
constexpr double fullSeconds = 30.0;    // as much as the analysis reads
constexpr double smallSeconds = 16.0;   // the suite's share: half the work
constexpr int ticksPerBeat = 480;
constexpr int drumChannel = 10;
const juce::File soundfontFolder ("/usr/share/sounds/sf2");
const juce::File loopFolder ("/usr/share/sonic-pi/samples");

bool runTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    if (! tool.start (command, 0))
        return false;
    // No limit: a loaded machine stretches an encode, and a hung one is the watchdog's.
    tool.waitForProcessToFinish (-1);
    return tool.getExitCode() == 0;
}

bool runFfmpeg (const juce::StringArray& arguments)
{
    juce::StringArray command { "nice", "-n", "10", "ffmpeg", "-y", "-nostdin", "-loglevel", "error" };
    command.addArray (arguments);
    return runTool (command);
}

// ---- songs written as MIDI ----

// One bar of a groove in sixteenths: 'x' a hit, 'o' a soft one, '.' nothing.
struct Groove
{
    const char* name;
    std::array<double, 3> bpms;   // the full corpus plays each groove at these; the suite the first
    const char* kick;
    const char* snare;
    int snareNote;   // 38 snare, 37 side stick (rim), 39 clap
    const char* hat;
    int hatNote;          // 42 closed, 46 open, 44 pedal
    const char* chords;   // when the chord sounds (held to the next hit or the bar's end)
    const char* bass;
    int chordProgram, bassProgram;
};

// General MIDI programs (0-based) and drum notes.
constexpr int piano = 0, organ = 16, cleanGuitar = 27, fingerBass = 33, synthBass = 38, strings = 48, warmPad = 89,
              ePiano = 4, mutedGuitar = 28;
constexpr int kickNote = 36, snareNote = 38, rimNote = 37, clapNote = 39, closedHat = 42, openHat = 46;

const Groove grooves[] = {
    { "one-drop", { 74.0, 70.0, 82.0 }, "........x.......", "........x.......", rimNote, "x.x.x.x.x.x.x.x.", closedHat, "..x...x...x...x.", "x.....x.x.......", organ, fingerBass },
    { "steppers", { 76.0, 84.0, 72.0 }, "x...x...x...x...", "........x.......", rimNote, "..x...x...x...x.", closedHat, "..x...x...x...x.", "x...x...x...x...", organ, fingerBass },
    { "rockers", { 80.0, 88.0, 92.0 }, "x.......x.......", "........x.......", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "..x...x...x...x.", "x..x..x...x..x..", cleanGuitar, fingerBass },
    { "ska", { 160.0, 150.0, 176.0 }, "x.......x.......", "....x.......x...", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "..x...x...x...x.", "x...x...x...x...", mutedGuitar, fingerBass },
    { "dancehall", { 96.0, 90.0, 100.0 }, "x...x...x...x...", "...x..x....x..x.", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "x..x..x.........", "x..x..x...x.....", ePiano, synthBass },
    { "halftime", { 140.0, 150.0, 136.0 }, "x.........x.....", "........x.......", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "x...............", "x.........x.....", strings, synthBass },
    { "drum-and-bass", { 174.0, 170.0, 178.0 }, "x.........x.....", "....x.......x...", snareNote, "xoxoxoxoxoxoxoxo", closedHat, "x...............", "x.........x...x.", warmPad, synthBass },
    { "house", { 124.0, 120.0, 128.0 }, "x...x...x...x...", "....x.......x...", clapNote, "..x...x...x...x.", openHat, "..x..x....x..x..", "..x...x...x...x.", piano, synthBass },
    { "hip-hop", { 90.0, 86.0, 94.0 }, "x......x..x.....", "....x.......x...", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "x.......x.......", "x......x..x.....", ePiano, fingerBass },
    { "rock", { 116.0, 108.0, 132.0 }, "x.......x.x.....", "....x.......x...", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", cleanGuitar, fingerBass },
    { "funk", { 104.0, 112.0, 98.0 }, "x.....x...x.....", "....x..o.o..x...", snareNote, "xoxoxoxoxoxoxoxo", closedHat, "x..x..x...x.x...", "x.....x.x.x...x.", cleanGuitar, fingerBass },
};

// The song's key: tonic and mode, drawn so that the songs cover all 24.
int keyFor (int index) { return (index * 7) % 12 + (index % 2 == 1 ? 12 : 0); }

// Chord roots and qualities of one bar each: I IV V I, or i iv V i (harmonic minor).
struct ChordStep
{
    int rootOffset;
    bool minor;
};

std::array<ChordStep, 4> progression (int key)
{
    if (key >= 12)
        return { { { 0, true }, { 5, true }, { 7, false }, { 0, true } } };
    return { { { 0, false }, { 5, false }, { 7, false }, { 0, false } } };
}

class MidiWriter
{
public:
    explicit MidiWriter (double bpm) : secondsPerTick (60.0 / bpm / ticksPerBeat)
    {
        tempo.addEvent (juce::MidiMessage::tempoMetaEvent (static_cast<int> (std::lround (60.0e6 / bpm))), 0.0);
        tempo.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);
    }

    void program (int channel, int number) { notes.addEvent (juce::MidiMessage::programChange (channel, number), 0.0); }

    // A note from `beat` for `beats`, a few milliseconds early or late as a player would be.
    void note (int channel, int number, double beat, double beats, int velocity, juce::Random& feel)
    {
        const auto jitterTicks = (feel.nextDouble() - 0.5) * 0.008 / secondsPerTick;
        const auto on = std::max (0.0, beat * ticksPerBeat + jitterTicks);
        const auto shade = velocity + feel.nextInt (11) - 5;
        notes.addEvent (juce::MidiMessage::noteOn (channel, number, static_cast<juce::uint8> (juce::jlimit (1, 127, shade))), on);
        notes.addEvent (juce::MidiMessage::noteOff (channel, number), on + beats * ticksPerBeat);
    }

    bool write (const juce::File& file)
    {
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (ticksPerBeat);
        notes.updateMatchedPairs();
        midi.addTrack (tempo);
        midi.addTrack (notes);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && midi.writeTo (out);
    }

private:
    double secondsPerTick;
    juce::MidiMessageSequence tempo, notes;
};

int velocityOf (char hit) { return hit == 'x' ? 100 : 60; }

// Sixteenths of one pattern in one bar; `length` in beats for each hit.
template <typename Each>
void forHits (const char* pattern, Each each)
{
    for (int step = 0; step < 16 && pattern[step] != 0; ++step)
        if (pattern[step] != '.')
            each (step, pattern[step]);
}

// Where the next hit of a pattern falls after `step` (16 at the bar's end).
int nextHit (const char* pattern, int step)
{
    for (int next = step + 1; next < 16; ++next)
        if (pattern[next] != '.')
            return next;
    return 16;
}

void writeSong (MidiWriter& midi, const Groove& groove, int key, int bars, juce::Random& feel)
{
    constexpr int chordChannel = 1, bassChannel = 2;
    midi.program (chordChannel, groove.chordProgram);
    midi.program (bassChannel, groove.bassProgram);
    const auto steps = progression (key);
    const auto tonic = key % 12;
    for (int bar = 0; bar < bars; ++bar)
    {
        const auto barBeat = bar * 4.0;
        const auto& chord = steps[static_cast<size_t> (bar % 4)];
        const auto root = 48 + (tonic + chord.rootOffset) % 12;   // C3..B3
        const int triad[] = { root + 12, root + 12 + (chord.minor ? 3 : 4), root + 19 };
        forHits (groove.kick, [&] (int step, char hit) { midi.note (drumChannel, kickNote, barBeat + step / 4.0, 0.25, velocityOf (hit), feel); });
        forHits (groove.snare, [&] (int step, char hit) { midi.note (drumChannel, groove.snareNote, barBeat + step / 4.0, 0.25, velocityOf (hit), feel); });
        forHits (groove.hat, [&] (int step, char hit) { midi.note (drumChannel, groove.hatNote, barBeat + step / 4.0, 0.2, velocityOf (hit) - 20, feel); });
        forHits (groove.chords, [&] (int step, char hit) {
            const auto beats = std::min (1.0, (nextHit (groove.chords, step) - step) / 4.0 - 0.05);
            for (const auto note : triad)
                midi.note (chordChannel, note, barBeat + step / 4.0, groove.chords[1] == '.' && step == 0 ? 3.9 : beats, velocityOf (hit) - 15, feel);
        });
        forHits (groove.bass, [&] (int step, char hit) {
            const auto beats = (nextHit (groove.bass, step) - step) / 4.0 - 0.05;
            midi.note (bassChannel, root - 12, barBeat + step / 4.0, beats, velocityOf (hit), feel);
        });
    }
}

// Chords held with no beat under them, changing at uneven times (or never).
void writeHeldChords (MidiWriter& midi, int key, double seconds, int program, bool changing)
{
    constexpr int channel = 1;
    midi.program (channel, program);
    const auto steps = progression (key);
    const auto tonic = key % 12;
    // At 60 BPM a beat is a second.
    const double lengths[] = { 5.3, 4.1, 6.7, 3.6, 5.9, 4.4, 7.1 };
    double at = 0.0;
    juce::Random feel (static_cast<juce::int64> (key + 1));
    for (size_t i = 0; at < seconds; ++i)
    {
        const auto length = changing ? lengths[i % std::size (lengths)] : seconds;
        const auto& chord = steps[i % 4];
        const auto root = 48 + (tonic + chord.rootOffset) % 12;
        for (const auto note : { root - 12, root + 12, root + 12 + (chord.minor ? 3 : 4), root + 19 })
            midi.note (channel, note, at, length, 80, feel);
        at += length;
    }
}

// ---- rendering and encoding ----

juce::File soundfont (int index, bool small)
{
    const auto tim = soundfontFolder.getChildFile ("TimGM6mb.sf2");
    const auto fluid = soundfontFolder.getChildFile ("FluidR3_GM.sf2");
    return small || index % 2 == 0 || ! fluid.existsAsFile() ? tim : fluid;
}

bool renderMidi (const juce::File& midi, const juce::File& font, const juce::File& wav)
{
    return runTool ({ "nice", "-n", "10", "fluidsynth", "-n", "-i", "-q", "-g", "0.6", "-r", juce::String (renderRate),
                      "-F", wav.getFullPathName(), "-T", "wav", "-O", "s16", font.getFullPathName(), midi.getFullPathName() });
}

// The master in one container, exactly `seconds` long (silence added when short).
bool encode (const juce::File& master, double seconds, const juce::String& container, const juce::File& out)
{
    juce::StringArray arguments { "-i", master.getFullPathName(), "-af", "apad", "-t", juce::String (seconds), "-ar",
                                  juce::String (renderRate), "-ac", "2" };
    if (container == "mp3")
        arguments.addArray ({ "-c:a", "libmp3lame", "-q:a", "2" });
    else if (container == "ogg")
        arguments.addArray ({ "-c:a", "libvorbis", "-q:a", "5" });
    else if (container == "flac")
        arguments.addArray ({ "-c:a", "flac" });
    else
        arguments.addArray ({ "-c:a", "pcm_s16le" });
    arguments.add (out.getFullPathName());
    return runFfmpeg (arguments);
}

// A speech-like babble: voiced syllables of uneven length on a wandering pitch,
// with pauses between words.
juce::AudioBuffer<float> babble (double seconds)
{
    const auto frames = static_cast<int> (seconds * renderRate);
    juce::AudioBuffer<float> audio (1, frames);
    audio.clear();
    juce::Random random (11);
    auto* x = audio.getWritePointer (0);
    double phase = 0.0;
    for (int at = 0; at < frames;)
    {
        const auto syllable = static_cast<int> ((0.08 + 0.22 * random.nextDouble()) * renderRate);
        const auto pitch = 95.0 + 80.0 * random.nextDouble();
        const auto formant = 400.0 + 1800.0 * random.nextDouble();
        for (int i = 0; i < syllable && at + i < frames; ++i)
        {
            const auto t = static_cast<double> (i) / syllable;
            phase += pitch * (1.0 + 0.1 * t) / renderRate;
            const auto pulse = std::pow (0.5 + 0.5 * std::cos (juce::MathConstants<double>::twoPi * phase), 8.0);
            const auto envelope = std::sin (juce::MathConstants<double>::pi * t);
            x[at + i] = static_cast<float> (0.4 * envelope * (pulse * std::sin (juce::MathConstants<double>::twoPi * formant * i / renderRate) + 0.1 * (random.nextDouble() - 0.5)));
        }
        at += syllable + (random.nextInt (4) == 0 ? static_cast<int> ((0.15 + 0.4 * random.nextDouble()) * renderRate) : static_cast<int> (0.03 * renderRate));
    }
    return audio;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), renderRate,
                                                                                              static_cast<unsigned int> (audio.getNumChannels()), 16, {}, 0)
                                                                       : nullptr);
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// ---- the plan ----

struct Master
{
    Piece piece;                                    // its file not yet set
    std::function<bool (const juce::File&)> make;   // writes the master WAV
};

std::vector<Master> songs (const juce::File& folder, bool small, double seconds)
{
    std::vector<Master> out;
    int index = 0;
    for (const auto& groove : grooves)
        for (size_t take = 0; take < (small ? 1u : groove.bpms.size()); ++take, ++index)
        {
            const auto bpm = groove.bpms[take];
            const auto key = keyFor (index);
            const auto font = soundfont (index, small);
            Piece piece { juce::String (groove.name) + "-" + juce::String (static_cast<int> (bpm)) + "-" + juce::String (key)
                              + (font.getFileName().startsWith ("Tim") ? "-tim" : "-fluid"),
                          Kind::song,
                          bpm,
                          key,
                          {},
                          seconds };
            const auto midiFile = folder.getChildFile (piece.name + ".mid");
            out.push_back ({ piece, [=, &groove] (const juce::File& wav) {
                                MidiWriter midi (bpm);
                                juce::Random feel (index + 1);
                                writeSong (midi, groove, key, static_cast<int> (std::ceil (seconds * bpm / 240.0)) + 1, feel);
                                return midi.write (midiFile) && renderMidi (midiFile, font, wav);
                            } });
        }
    return out;
}

// Sonic Pi's loops, with the beats each holds: its length then gives the tempo.
struct Loop
{
    const char* name;
    int beats;
};
const Loop loops[] = { { "loop_amen", 4 }, { "loop_amen_full", 16 }, { "loop_breakbeat", 4 }, { "loop_perc1", 4 }, { "loop_perc2", 4 }, { "loop_mehackit1", 4 }, { "loop_mehackit2", 4 }, { "loop_electric", 4 }, { "loop_weirdo", 8 }, { "loop_garzul", 16 }, { "loop_safari", 16 }, { "loop_mika", 16 }, { "loop_compus", 16 }, { "loop_tabla", 16 } };

double lengthSeconds (const juce::File& file)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    const auto reader = openAudioFileReader (formats, file);
    return reader != nullptr ? static_cast<double> (reader->lengthInSamples) / reader->sampleRate : 0.0;
}

std::vector<Master> realLoops (bool small, double seconds)
{
    std::vector<Master> out;
    for (const auto& loop : loops)
    {
        if (small && std::string_view (loop.name) != "loop_amen" && std::string_view (loop.name) != "loop_perc1")
            continue;
        const auto source = loopFolder.getChildFile (juce::String (loop.name) + ".flac");
        const auto loopSeconds = lengthSeconds (source);
        if (loopSeconds <= 0.0)
            continue;
        Piece piece { juce::String (loop.name).replace ("_", "-"), Kind::loop, loop.beats * 60.0 / loopSeconds, -1, {}, seconds };
        out.push_back ({ piece, [=] (const juce::File& wav) {
                            return runFfmpeg ({ "-stream_loop", juce::String (static_cast<int> (std::ceil (seconds / loopSeconds))),
                                                "-i", source.getFullPathName(), "-t", juce::String (seconds), "-ar",
                                                juce::String (renderRate), "-c:a", "pcm_s16le", wav.getFullPathName() });
                        } });
    }
    return out;
}

std::vector<Master> beatless (const juce::File& folder, bool small, double seconds)
{
    std::vector<Master> out;
    const auto add = [&] (const juce::String& name, int key, std::function<bool (const juce::File&)> make) {
        out.push_back ({ Piece { name, Kind::beatless, 0.0, key, {}, seconds }, std::move (make) });
    };
    const auto lavfi = [=] (const juce::String& source) {
        return [=] (const juce::File& wav) {
            return runFfmpeg ({ "-f", "lavfi", "-i", source, "-t", juce::String (seconds), "-ar", juce::String (renderRate),
                                "-c:a", "pcm_s16le", wav.getFullPathName() });
        };
    };
    const auto held = [=] (int key, int program, bool changing, const juce::String& name) {
        return [=] (const juce::File& wav) {
            MidiWriter midi (60.0);
            writeHeldChords (midi, key, seconds, program, changing);
            const auto midiFile = folder.getChildFile (name + ".mid");
            return midi.write (midiFile) && renderMidi (midiFile, soundfont (key, small), wav);
        };
    };
    struct Held
    {
        int key, program;
        bool changing;
        const char* what;
    };
    const Held helds[] = { { 21, strings, true, "strings" }, { 0, warmPad, false, "pad" }, { 19, organ, true, "organ" }, { 7, piano, true, "piano" }, { 14, warmPad, true, "pad" }, { 5, strings, false, "strings" } };
    for (size_t i = 0; i < (small ? 2u : std::size (helds)); ++i)
    {
        const auto& h = helds[i];
        const auto name = juce::String ("held-") + h.what + (h.changing ? "-changing-" : "-") + juce::String (h.key);
        add (name, h.key, held (h.key, h.program, h.changing, name));
    }
    add ("tone-440", -1, lavfi ("sine=f=440:r=44100"));
    add ("noise-white", -1, lavfi ("anoisesrc=c=white:r=44100:a=0.3:seed=1"));
    add ("silence", -1, lavfi ("anullsrc=r=44100:cl=stereo"));
    add ("babble", -1, [=] (const juce::File& wav) { return writeWav (wav, babble (seconds)); });
    if (! small)
    {
        add ("tone-55", -1, lavfi ("sine=f=55:r=44100"));
        add ("tone-3187", -1, lavfi ("sine=f=3187.6:r=44100"));
        add ("noise-pink", -1, lavfi ("anoisesrc=c=pink:r=44100:a=0.3:seed=2"));
        add ("noise-brown", -1, lavfi ("anoisesrc=c=brown:r=44100:a=0.3:seed=3"));
        add ("chord-tones-a-minor", 21, lavfi ("aevalsrc=0.15*sin(2*PI*220*t)+0.15*sin(2*PI*261.63*t)+0.15*sin(2*PI*329.63*t):s=44100"));
    }
    return out;
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + now.tv_nsec * 1.0e-9;
}
}   // namespace

std::vector<Piece> build (const Plan& plan, juce::String& whyNot)
{
    const auto seconds = plan.small ? smallSeconds : fullSeconds;
    if (! soundfont (0, true).existsAsFile() || ! loopFolder.isDirectory())
    {
        whyNot = "the soundfont or the loops are missing (scripts/packages.txt: timgm6mb-soundfont, sonic-pi-samples)";
        return {};
    }
    plan.folder.createDirectory();
    auto masters = songs (plan.folder, plan.small, seconds);
    for (auto more : { realLoops (plan.small, seconds), beatless (plan.folder, plan.small, seconds) })
        for (auto& m : more)
            masters.push_back (std::move (m));

    std::vector<Piece> pieces;
    for (size_t index = 0; index < masters.size(); ++index)
    {
        auto& master = masters[index];
        const auto masterFile = plan.folder.getChildFile (master.piece.name + ".master.wav");
        if (! masterFile.existsAsFile() && ! master.make (masterFile))
        {
            whyNot = "could not make " + masterFile.getFileName();
            return {};
        }
        auto containers = plan.containers;
        if (plan.small && containers.size() > 2)   // the first, and one of the others in turn
            containers = { plan.containers[0], plan.containers[1 + static_cast<int> (index) % (plan.containers.size() - 1)] };
        for (const auto& container : containers)
        {
            auto piece = master.piece;
            piece.file = plan.folder.getChildFile (piece.name + "." + container);
            if (! piece.file.existsAsFile() && ! encode (masterFile, seconds, container, piece.file))
            {
                whyNot = "could not encode " + piece.file.getFileName();
                return {};
            }
            pieces.push_back (piece);
        }
    }
    return pieces;
}

std::vector<Reading> analyse (const std::vector<Piece>& pieces)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    std::vector<Reading> readings;
    for (const auto& piece : pieces)
    {
        const auto before = threadCpuSeconds();
        const auto reader = openAudioFileReader (formats, piece.file);
        Reading reading { &piece, TrackAnalyser::analyse (reader.get()), 0.0 };
        reading.cpuSeconds = threadCpuSeconds() - before;
        readings.push_back (reading);
    }
    return readings;
}

bool tempoWithin (double found, double truth, double tolerance)
{
    return truth > 0.0 && std::abs (found - truth) <= tolerance * truth;
}

double keyCredit (int found, int truth)
{
    if (found < 0 || truth < 0)
        return 0.0;
    const bool foundMinor = found >= 12, truthMinor = truth >= 12;
    const auto foundTonic = found % 12, truthTonic = truth % 12;
    if (found == truth)
        return 1.0;
    if (foundMinor == truthMinor && ((foundTonic - truthTonic + 12) % 12 == 7 || (truthTonic - foundTonic + 12) % 12 == 7))
        return 0.5;
    // The relative minor lies three semitones below its major.
    if (! truthMinor && foundMinor && foundTonic == (truthTonic + 9) % 12)
        return 0.3;
    if (truthMinor && ! foundMinor && foundTonic == (truthTonic + 3) % 12)
        return 0.3;
    if (foundTonic == truthTonic)
        return 0.2;
    return 0.0;
}

Score score (const std::vector<Reading>& readings)
{
    Score s;
    double audioMinutes = 0.0, cpu = 0.0;
    for (const auto& r : readings)
    {
        const auto& piece = *r.piece;
        audioMinutes += piece.seconds / 60.0;
        cpu += r.cpuSeconds;
        const auto found = static_cast<double> (r.result.bpm);
        if (piece.bpm > 0.0)
        {
            ++s.withBeat;
            s.tempoGiven += found > 0.0 ? 1.0 : 0.0;
            s.tempoWithin4Percent += tempoWithin (found, piece.bpm) ? 1.0 : 0.0;
            bool related = false;
            for (const auto factor : { 1.0, 2.0, 3.0, 0.5, 1.0 / 3.0 })
                related = related || tempoWithin (found, piece.bpm * factor);
            s.tempoOctaveOrThird += related ? 1.0 : 0.0;
        }
        else
        {
            ++s.beatless;
            s.beatlessWithout += found > 0.0 ? 0.0 : 1.0;
        }
        if (piece.key >= 0)
        {
            ++s.withKey;
            const auto credit = r.result.analysed ? keyCredit (r.result.keyIndex, piece.key) : 0.0;
            s.keyExact += credit == 1.0 ? 1.0 : 0.0;
            s.keyWeighted += credit;
        }
    }
    const auto share = [] (double count, int of) { return of > 0 ? count / of : 0.0; };
    s.tempoGiven = share (s.tempoGiven, s.withBeat);
    s.tempoWithin4Percent = share (s.tempoWithin4Percent, s.withBeat);
    s.tempoOctaveOrThird = share (s.tempoOctaveOrThird, s.withBeat);
    s.beatlessWithout = share (s.beatlessWithout, s.beatless);
    s.keyExact = share (s.keyExact, s.withKey);
    s.keyWeighted = share (s.keyWeighted, s.withKey);
    s.cpuSecondsPerAudioMinute = audioMinutes > 0.0 ? cpu / audioMinutes : 0.0;
    return s;
}
}   // namespace corpus
