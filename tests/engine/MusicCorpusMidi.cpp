// The corpus's songs and its beatless MIDI material: written as MIDI here and
// rendered through General MIDI soundfonts with fluidsynth.

#include "engine/MusicCorpusMaking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace corpus
{
namespace
{
constexpr int ticksPerBeat = 480;
constexpr int gmDrumChannel = 10;
const juce::File sf2Folder ("/usr/share/sounds/sf2"), sf3Folder ("/usr/share/sounds/sf3");

// Which soundfonts render a song. The first songs alternate two fonts with
// drums and band from one font; the later ones use two other fonts, and some
// play their drums on a kit sampled from real drums, rendered apart and mixed in.
enum class Sound
{
    classic,      // TimGM6mb or FluidR3
    otherFonts,   // MuseScore General Lite or the csound bank
    sampledKit    // one of those for the band, a real kit (AVL drums) for the drums
};

// How the chord part plays its hits: a chord held to the next hit, or one note
// of the chord at a time, up and down, as a picking hand would.
enum class Chords
{
    stabs,
    arpeggio
};

// Velocity offsets of the parts from a hit's 100 ('x') or 60 ('o').
struct Levels
{
    int kick = 0, snare = 0, hat = -20, chords = -15, bass = 0;
};

// One bar of a groove in steps: 'x' a hit, 'o' a soft one, '.' nothing; an
// empty pattern plays nothing. A bar holds as many steps as its longest pattern;
// stepsPerBeat says how many make a beat (4: sixteenths of a quarter, in 4/4 and
// 3/4; 6: sixteenths of a dotted quarter, in 6/8).
struct Groove
{
    const char* name;
    std::array<double, 3> bpms;   // the full corpus plays each groove at these; the suite the first
    const char* kick;
    const char* snare;
    int snareNote;   // 38 snare, 37 side stick (rim), 39 clap
    const char* hat;
    int hatNote;          // 42 closed, 46 open, 44 pedal, 51 ride
    const char* chords;   // when the chord sounds (held to the next hit or the bar's end)
    const char* bass;
    int chordProgram, bassProgram;
    int stepsPerBeat = 4;
    Chords chordStyle = Chords::stabs;
    Levels levels {};
    int kit = 0;   // the General MIDI drum kit: 0 standard, 32 jazz, 40 brush
    Sound sound = Sound::classic;
    bool inSuite = true;   // whether the suite's share plays it
};

// General MIDI programs (0-based) and drum notes.
constexpr int piano = 0, organ = 16, cleanGuitar = 27, fingerBass = 33, synthBass = 38, strings = 48, warmPad = 89,
              ePiano = 4, mutedGuitar = 28, nylonGuitar = 24, acousticBass = 32, tuba = 58, celesta = 8,
              tubularBells = 14, vibraphone = 11, choir = 52, churchOrgan = 19, slowStrings = 49;
constexpr int kickNote = 36, snareNote = 38, rimNote = 37, clapNote = 39, closedHat = 42, openHat = 46, rideNote = 51,
              brushTap = 38, brushSwirl = 40;
constexpr int jazzKit = 32, brushKit = 40;

constexpr Levels quietHats { 0, -20, -60, -15, 0 }, softDrums { -30, -35, -45, -20, -10 }, sparseDub { 0, 0, -20, -30, 0 };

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
    // The kinds the first grooves lack, in other soundfonts and on a sampled kit:
    // sparse reggae with the kick on the third beat alone, lovers rock, ballads
    // with brushes or a quiet hi-hat, solo instruments whose notes carry the
    // pulse, a breakbeat, waltzes in 3/4 and grooves in 6/8, at tempos between
    // the usual ones.
    { "dub-one-drop", { 70.0, 67.0, 78.0 }, "........x.......", "........x.......", rimNote, "", closedHat, "....x.......x...", "x.......x.....x.", mutedGuitar, fingerBass, 4, Chords::stabs, sparseDub, 0, Sound::otherFonts },
    { "bare-one-drop", { 72.0, 64.0, 76.0 }, "........x.......", "........x.......", rimNote, "", closedHat, "..x...x...x...x.", "x.......x.......", organ, synthBass, 4, Chords::stabs, sparseDub, 0, Sound::sampledKit, false },
    { "lovers-rock", { 78.0, 83.0, 74.0 }, "o.......x.......", "........x.......", rimNote, "x.x.x.x.x.x.x.x.", closedHat, "....x.......x...", "x..x..x.x...x...", ePiano, fingerBass, 4, Chords::stabs, quietHats, 0, Sound::otherFonts, false },
    { "steppers-roots", { 83.0, 97.0, 113.0 }, "x...x...x...x...", "........x.......", rimNote, "..o...o...o...o.", closedHat, "..x...x...x...x.", "x.x.x.x.x.x.x.x.", organ, fingerBass, 4, Chords::stabs, quietHats, 0, Sound::sampledKit, false },
    { "brush-ballad", { 67.0, 83.0, 97.0 }, "x.......x.......", "....x.......x...", brushTap, "x...x...x...x...", brushSwirl, "x.......x.......", "x.......x.......", piano, acousticBass, 4, Chords::stabs, softDrums, brushKit, Sound::otherFonts, false },
    { "soul-ballad", { 97.0, 113.0, 88.0 }, "x......x..x.....", "....x.......x...", snareNote, "x.x.x.x.x.x.x.x.", closedHat, "x.......x.......", "x......x..x.....", ePiano, fingerBass, 4, Chords::stabs, quietHats, 0, Sound::sampledKit },
    { "piano-arpeggio", { 72.0, 113.0, 131.0 }, "", "", snareNote, "", closedHat, "x.x.x.x.x.x.x.x.", "x.......x.......", piano, piano, 4, Chords::arpeggio, {}, 0, Sound::otherFonts },
    { "guitar-arpeggio", { 83.0, 97.0, 147.0 }, "", "", snareNote, "", closedHat, "x.x.x.x.x.x.x.x.", "x.......x.......", nylonGuitar, nylonGuitar, 4, Chords::arpeggio, {}, 0, Sound::otherFonts, false },
    { "breakbeat", { 131.0, 113.0, 97.0 }, "x.x.......x..x..", "....x..o.o..x..o", snareNote, "x.x.x.x.x.x.x.o.", closedHat, "", "x.x.......x.....", piano, synthBass, 4, Chords::stabs, {}, 0, Sound::sampledKit, false },
    { "waltz", { 92.0, 131.0, 147.0 }, "x...........", "", snareNote, "....x...x...", closedHat, "....x...x...", "x...........", piano, tuba, 4, Chords::stabs, softDrums, 0, Sound::otherFonts },
    { "jazz-waltz", { 113.0, 97.0, 150.0 }, "x...........", "........o...", snareNote, "x...x.x.x...", rideNote, "....x.....x.", "x...x...x...", ePiano, acousticBass, 4, Chords::stabs, softDrums, jazzKit, Sound::sampledKit, false },
    { "six-eight-ballad", { 62.0, 66.0, 72.0 }, "x...........", "......x.....", snareNote, "x.x.x.x.x.x.", closedHat, "x.x.x.x.x.x.", "x.....x.....", piano, fingerBass, 6, Chords::arpeggio, quietHats, 0, Sound::otherFonts },
    { "six-eight-folk", { 64.0, 70.0, 76.0 }, "", "", snareNote, "", closedHat, "x.x.x.x.x.x.", "x.....x.....", nylonGuitar, nylonGuitar, 6, Chords::arpeggio, {}, 0, Sound::otherFonts, false },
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
    // One beat is one MIDI quarter note, whatever the meter calls a beat.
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

    bool isEmpty() const { return notes.getNumEvents() == 0; }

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

int stepsOf (const char* pattern) { return static_cast<int> (std::strlen (pattern)); }

int barSteps (const Groove& groove)
{
    return std::max ({ stepsOf (groove.kick), stepsOf (groove.snare), stepsOf (groove.hat), stepsOf (groove.chords), stepsOf (groove.bass) });
}

// The steps of one pattern's hits in one bar.
template <typename Each>
void forHits (const char* pattern, Each each)
{
    for (int step = 0; pattern[step] != 0; ++step)
        if (pattern[step] != '.')
            each (step, pattern[step]);
}

// Where the next hit of a pattern falls after `step` (the bar's length at its end).
int nextHit (const char* pattern, int step, int steps)
{
    for (int next = step + 1; next < steps && pattern[next] != 0; ++next)
        if (pattern[next] != '.')
            return next;
    return steps;
}

// The drums go to `drums` on `drumChannel`, the chords and bass to `band` (the
// same writer, or two for a kit rendered apart).
void writeSong (MidiWriter& drums, int drumChannel, MidiWriter& band, const Groove& groove, int key, int bars, juce::Random& feel)
{
    constexpr int chordChannel = 1, bassChannel = 2;
    band.program (chordChannel, groove.chordProgram);
    band.program (bassChannel, groove.bassProgram);
    if (groove.kit != 0)
        drums.program (drumChannel, groove.kit);
    const auto steps = barSteps (groove);
    const auto perBeat = static_cast<double> (groove.stepsPerBeat);
    const auto barBeats = steps / perBeat;
    const auto& level = groove.levels;
    const auto progressionSteps = progression (key);
    const auto tonic = key % 12;
    int picked = 0;   // the arpeggio's place in its figure
    for (int bar = 0; bar < bars; ++bar)
    {
        const auto barBeat = bar * barBeats;
        const auto& chord = progressionSteps[static_cast<size_t> (bar % 4)];
        const auto root = 48 + (tonic + chord.rootOffset) % 12;   // C3..B3
        const auto third = chord.minor ? 3 : 4;
        const int triad[] = { root + 12, root + 12 + third, root + 19 };
        const int figure[] = { root, root + 7, root + 12, root + 12 + third, root + 19, root + 12 + third, root + 12, root + 7 };
        forHits (groove.kick, [&] (int step, char hit) { drums.note (drumChannel, kickNote, barBeat + step / perBeat, 0.25, velocityOf (hit) + level.kick, feel); });
        forHits (groove.snare, [&] (int step, char hit) { drums.note (drumChannel, groove.snareNote, barBeat + step / perBeat, 0.25, velocityOf (hit) + level.snare, feel); });
        forHits (groove.hat, [&] (int step, char hit) { drums.note (drumChannel, groove.hatNote, barBeat + step / perBeat, 0.2, velocityOf (hit) + level.hat, feel); });
        forHits (groove.chords, [&] (int step, char hit) {
            const auto gap = (nextHit (groove.chords, step, steps) - step) / perBeat;
            if (groove.chordStyle == Chords::arpeggio)   // each note rings on under the next two
            {
                band.note (chordChannel, figure[picked++ % 8], barBeat + step / perBeat, 3.0 * gap, velocityOf (hit) + level.chords, feel);
                return;
            }
            const auto beats = std::min (1.0, gap - 0.05);
            for (const auto note : triad)
                band.note (chordChannel, note, barBeat + step / perBeat, groove.chords[1] == '.' && step == 0 ? barBeats - 0.1 : beats,
                           velocityOf (hit) + level.chords, feel);
        });
        forHits (groove.bass, [&] (int step, char hit) {
            const auto beats = (nextHit (groove.bass, step, steps) - step) / perBeat - 0.05;
            band.note (bassChannel, root - 12, barBeat + step / perBeat, beats, velocityOf (hit) + level.bass, feel);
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

// Chimes in the wind: notes of the key's pentatonic scale struck at random
// times, a few a second at most, each left to ring.
void writeChimes (MidiWriter& midi, int key, double seconds, int program, juce::int64 seed)
{
    constexpr int channel = 1;
    midi.program (channel, program);
    const int scale[] = { 0, 2, 4, 7, 9, 12, 14, 16, 19, 21 };
    juce::Random random (seed);
    for (double at = 0.2; at < seconds; at += 0.12 + 1.5 * -std::log (1.0 - 0.9 * random.nextDouble()) / 2.0)
        midi.note (channel, 72 + key % 12 + scale[random.nextInt (static_cast<int> (std::size (scale)))], at, 2.5,
                   60 + random.nextInt (50), random);
}

// ---- rendering ----

const juce::File timFont = sf2Folder.getChildFile ("TimGM6mb.sf2"), fluidFont = sf2Folder.getChildFile ("FluidR3_GM.sf2"),
                 museFont = sf3Folder.getChildFile ("MuseScore_General_Lite.sf3"), csoundFont = sf2Folder.getChildFile ("sf_GMbank.sf2"),
                 pearlKit = sf2Folder.getChildFile ("Black_Pearl_4_LV2.sf2"), zeppelinKit = sf2Folder.getChildFile ("Red_Zeppelin_4_LV2.sf2");

juce::File classicFont (int index, bool small) { return small || index % 2 == 0 || ! fluidFont.existsAsFile() ? timFont : fluidFont; }

// The suite's share keeps to the small fonts: MuseScore's takes seconds to load.
juce::File otherFont (int index, bool small) { return small || index % 2 == 1 ? csoundFont : museFont; }

juce::File bandFont (Sound sound, int index, bool small)
{
    return sound == Sound::classic ? classicFont (index, small) : otherFont (index, small);
}

juce::String fontTag (const juce::File& font)
{
    const auto name = font.getFileName();
    return name.startsWith ("Tim") ? "tim" : name.startsWith ("Fluid")   ? "fluid"
                                         : name.startsWith ("MuseScore") ? "muse"
                                                                         : "csound";
}

bool renderMidi (const juce::File& midi, const juce::File& font, const juce::File& wav)
{
    // Loading only the samples the song plays gives the same sound, sooner.
    return runTool ({ "nice", "-n", "10", "fluidsynth", "-n", "-i", "-q", "-o", "synth.dynamic-sample-loading=1", "-g", "0.6", "-r",
                      juce::String (renderRate), "-F", wav.getFullPathName(), "-T", "wav", "-O", "s16", font.getFullPathName(),
                      midi.getFullPathName() });
}

// The band through its font and the drums through the kit, mixed at equal gain.
bool renderWithKit (const juce::File& band, const juce::File& font, const juce::File& drums, const juce::File& kit, const juce::File& wav)
{
    const auto bandWav = band.withFileExtension ("band.wav"), drumWav = band.withFileExtension ("drums.wav");
    const auto made = renderMidi (band, font, bandWav) && renderMidi (drums, kit, drumWav)
                      && runFfmpeg ({ "-i", bandWav.getFullPathName(), "-i", drumWav.getFullPathName(), "-filter_complex",
                                      "amix=inputs=2:duration=longest:normalize=0", "-ar", juce::String (renderRate), "-c:a", "pcm_s16le",
                                      wav.getFullPathName() });
    bandWav.deleteFile();
    drumWav.deleteFile();
    return made;
}

Master songOf (const juce::File& folder, const Groove& groove, double bpm, int index, bool small, double seconds)
{
    const auto key = keyFor (index);
    const auto font = bandFont (groove.sound, index, small);
    const auto kit = index % 2 == 0 ? pearlKit : zeppelinKit;
    const auto tag = groove.sound == Sound::sampledKit ? fontTag (font) + (kit == pearlKit ? "-pearl" : "-zeppelin") : fontTag (font);
    Piece piece { juce::String (groove.name) + "-" + juce::String (static_cast<int> (bpm)) + "-" + juce::String (key) + "-" + tag,
                  Kind::song,
                  bpm,
                  key,
                  {},
                  seconds };
    const auto midiFile = folder.getChildFile (piece.name + ".mid");
    return { piece, [=, &groove] (const juce::File& wav) {
                const auto barBeats = barSteps (groove) / static_cast<double> (groove.stepsPerBeat);
                const auto bars = static_cast<int> (std::ceil (seconds * bpm / 60.0 / barBeats)) + 1;
                juce::Random feel (index + 1);
                MidiWriter band (bpm);
                if (groove.sound != Sound::sampledKit)
                {
                    writeSong (band, gmDrumChannel, band, groove, key, bars, feel);
                    return band.write (midiFile) && renderMidi (midiFile, font, wav);
                }
                // The sampled kits are one melodic preset each: the drums play it on a channel of their own.
                MidiWriter drums (bpm);
                writeSong (drums, 1, band, groove, key, bars, feel);
                const auto drumFile = midiFile.withFileExtension ("drums.mid");
                return band.write (midiFile) && drums.write (drumFile) && renderWithKit (midiFile, font, drumFile, kit, wav);
            } };
}
}   // namespace

std::vector<Master> songs (const juce::File& folder, bool small, double seconds)
{
    std::vector<Master> out;
    int index = 0;
    for (const auto& groove : grooves)
        for (size_t take = 0; take < (small ? 1u : groove.bpms.size()); ++take, ++index)
            if (! small || groove.inSuite)
                out.push_back (songOf (folder, groove, groove.bpms[take], index, small, seconds));
    return out;
}

std::vector<Master> midiBeatless (const juce::File& folder, bool small, double seconds)
{
    std::vector<Master> out;
    const auto add = [&] (const juce::String& name, int key, const juce::File& font, std::function<void (MidiWriter&)> write) {
        const auto midiFile = folder.getChildFile (name + ".mid");
        out.push_back ({ Piece { name, Kind::beatless, 0.0, key, {}, seconds }, [=] (const juce::File& wav) {
                            MidiWriter midi (60.0);   // a beat is a second
                            write (midi);
                            return midi.write (midiFile) && renderMidi (midiFile, font, wav);
                        } });
    };
    struct Held
    {
        int key, program;
        bool changing;
        const char* what;
        bool otherFonts;
    };
    const Held helds[] = { { 21, strings, true, "strings", false }, { 0, warmPad, false, "pad", false }, { 19, organ, true, "organ", false }, { 7, piano, true, "piano", false }, { 14, warmPad, true, "pad", false }, { 5, strings, false, "strings", false }, { 16, choir, true, "choir", true }, { 10, churchOrgan, false, "church-organ", true }, { 3, slowStrings, true, "slow-strings", true } };
    for (size_t i = 0; i < (small ? 2u : std::size (helds)); ++i)
    {
        const auto& h = helds[i];
        const auto name = juce::String ("held-") + h.what + (h.changing ? "-changing-" : "-") + juce::String (h.key);
        const auto font = h.otherFonts ? otherFont (h.key, small) : classicFont (h.key, small);
        add (name, h.key, font, [h, seconds] (MidiWriter& midi) { writeHeldChords (midi, h.key, seconds, h.program, h.changing); });
    }
    struct Chime
    {
        int key, program;
        const char* what;
    };
    const Chime chimes[] = { { 2, tubularBells, "bells" }, { 9, celesta, "celesta" }, { 4, vibraphone, "vibraphone" } };
    for (size_t i = 0; i < (small ? 1u : std::size (chimes)); ++i)
    {
        const auto& c = chimes[i];
        // Pentatonic notes at random say little of the key: no key to score.
        add (juce::String ("chimes-") + c.what + "-" + juce::String (c.key), -1, otherFont (static_cast<int> (i), small),
             [c, seconds, i] (MidiWriter& midi) { writeChimes (midi, c.key, seconds, c.program, static_cast<juce::int64> (i + 5)); });
    }
    return out;
}

juce::StringArray missingFonts()
{
    struct Source
    {
        juce::File file;
        const char* package;
    };
    const Source sources[] = { { timFont, "timgm6mb-soundfont" }, { museFont, "musescore-general-soundfont-small" }, { csoundFont, "csound-soundfont" }, { pearlKit, "avldrums.lv2-soundfont" } };
    juce::StringArray missing;
    for (const auto& s : sources)
        if (! s.file.existsAsFile())
            missing.add (s.file.getFileName() + " (" + s.package + ")");
    return missing;
}
}   // namespace corpus
