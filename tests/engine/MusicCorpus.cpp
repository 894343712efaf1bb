/*
 * Builds a folder of test music with known tempo and key, runs the track analyser over it and
 * scores the answers. build() gathers master recipes, renders those whose files are absent and
 * encodes each into its containers. analyse() turns the resulting pieces into readings that point
 * back at them, and score() compares each reading with its piece through tempoWithin() and
 * keyCredit(). The three run in that order, and the list of pieces has to outlive the readings
 * made from it.
 */
#include "engine/MusicCorpus.h"

#include "engine/AudioFormats.h"
#include "engine/MusicCorpusMaking.h"

#include <cmath>
#include <ctime>

namespace corpus
{
namespace
{
constexpr double fullSeconds = 30.0;    // as much as the analysis reads
constexpr double smallSeconds = 16.0;   // the suite's share: half the work

// The master in one container, exactly `seconds` long (silence added when short).
bool encode (const juce::File& master, double seconds, const juce::String& container, const juce::File& out)
{
    // apad adds silence without end, so it is -t that stops the encoding; without it ffmpeg would
    // never finish.
    juce::StringArray arguments { "-i", master.getFullPathName(), "-af", "apad", "-t", juce::String (seconds), "-ar",
                                  juce::String (renderRate), "-ac", "2" };
    // A name that matches none of these gets 16-bit PCM, which is how "wav" is served; ffmpeg
    // picks the file type from the output's extension.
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

// Counts only the calling thread's processor time, so waiting for the disk and the load of other
// programs stay out of the figure.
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
    auto missing = missingFonts();
    missing.addArray (missingSamplesAndTools());
    if (! missing.isEmpty())
    {
        whyNot = "the corpus's sources are missing: " + missing.joinIntoString (", ") + " (scripts/packages.txt)";
        return {};
    }
    plan.folder.createDirectory();
    auto masters = songs (plan.folder, plan.small, seconds);
    // Each list is taken by value because the elements of an initializer list are const and could
    // not be moved from. The order here also fixes each master's index, which picks its second
    // container in a small plan.
    for (auto more : { realLoops (plan.small, seconds), midiBeatless (plan.folder, plan.small, seconds),
                       synthesisedBeatless (plan.small, seconds), speech (plan.small, seconds) })
        for (auto& m : more)
            masters.push_back (std::move (m));

    std::vector<Piece> pieces;
    for (size_t index = 0; index < masters.size(); ++index)
    {
        auto& master = masters[index];
        const auto masterFile = plan.folder.getChildFile (master.piece.name + ".master.wav");
        // The file's presence is the only test: one left under the same name by an earlier run is
        // used as it is.
        if (! masterFile.existsAsFile() && ! master.make (masterFile))
        {
            whyNot = "could not make " + masterFile.getFileName();
            return {};
        }
        auto containers = plan.containers;
        // With wav, mp3, ogg and flac, master 0 gets wav and mp3, master 1 wav and ogg, master 2
        // wav and flac, and master 3 mp3 again. The size check also keeps the remainder from
        // dividing by zero when there is a single container.
        if (plan.small && containers.size() > 2)   // the first, and one of the others in turn
            containers = { plan.containers[0], plan.containers[1 + static_cast<int> (index) % (plan.containers.size() - 1)] };
        for (const auto& container : containers)
        {
            auto piece = master.piece;
            piece.file = plan.folder.getChildFile (piece.name + "." + container);
            if (! piece.file.existsAsFile() && ! encode (masterFile, piece.seconds, container, piece.file))
            {
                whyNot = "could not encode " + piece.file.getFileName();
                return {};
            }
            pieces.push_back (piece);
        }
    }
    return pieces;
}

juce::String familyOf (const juce::String& pieceName)
{
    // Cuts at the first hyphen that a digit follows, so "lovers-rock-80" gives "lovers-rock"; a
    // name without such a hyphen is its own family.
    for (int i = 0; i + 1 < pieceName.length(); ++i)
        if (pieceName[i] == '-' && juce::CharacterFunctions::isDigit (pieceName[i + 1]))
            return pieceName.substring (0, i);
    return pieceName;
}

// Fixed before the rule was tuned, never to be changed: the 32-bit FNV-1a hash
// of the family's name; a third of the hashes, those divisible by 3, are held out.
Part partOf (const Piece& piece)
{
    juce::uint32 hash = 2166136261u;
    for (const auto* c = familyOf (piece.name).toRawUTF8(); *c != 0; ++c)
        hash = (hash ^ static_cast<juce::uint8> (*c)) * 16777619u;
    return hash % 3 == 0 ? Part::heldOut : Part::tuning;
}

const char* nameOf (Part part) { return part == Part::heldOut ? "held out" : "tuning"; }

std::vector<Reading> analyse (const std::vector<Piece>& pieces)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    std::vector<Reading> readings;
    for (const auto& piece : pieces)
    {
        // Taken before the reader is opened, so the cost of opening the file counts too.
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
    // The tolerance is a share of the true tempo: at 120 BPM and 0.04, 115.2 to 124.8 pass. A
    // truth of 0 never matches.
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
    // A fifth counts in both directions. Against C major (0), G (7) gives 7 in the first test and
    // F (5) gives 7 in the second; the added 12 keeps the remainder from going negative.
    if (foundMinor == truthMinor && ((foundTonic - truthTonic + 12) % 12 == 7 || (truthTonic - foundTonic + 12) % 12 == 7))
        return 0.5;
    // The relative minor lies three semitones below its major.
    if (! truthMinor && foundMinor && foundTonic == (truthTonic + 9) % 12)
        return 0.3;
    // The same relation the other way round: for A minor (21, tonic 9) the relative major is (9 +
    // 3) % 12 = 0, C.
    if (truthMinor && ! foundMinor && foundTonic == (truthTonic + 3) % 12)
        return 0.3;
    // Equal keys have returned already, so a shared tonic here means major against minor.
    if (foundTonic == truthTonic)
        return 0.2;
    return 0.0;
}

Score score (const std::vector<Reading>& readings)
{
    // The share fields hold plain counts during the loop and become fractions only after it.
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
            // The tolerance scales with the factor: for a true 120 BPM, a reading near 60 must lie
            // within 2.4.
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
            // A piece that was not analysed earns nothing but still counts in withKey, so it
            // lowers both key scores.
            const auto credit = r.result.analysed ? keyCredit (r.result.keyIndex, piece.key) : 0.0;
            s.keyExact += credit == 1.0 ? 1.0 : 0.0;
            s.keyWeighted += credit;
        }
    }
    // An empty group scores 0 instead of dividing by zero, so read a 0 together with its count.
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
