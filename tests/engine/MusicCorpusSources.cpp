// The corpus's real loops, its speech and its synthesised beatless material.

#include "engine/MusicCorpusMaking.h"

#include "engine/AudioFormats.h"

#include <cmath>
#include <iterator>
#include <string_view>

namespace corpus
{
namespace
{
// Builds lists of masters, each pairing a description with a function that writes its WAV later.
// Loops and short phrases are measured while the lists are built, because their tempo or length
// belongs in the description, so building a list already reads files and runs espeak-ng. Babble
// and crackle are computed in memory and written by writeWav; the other masters come out of
// runFfmpeg, which goes through runTool. The random material has fixed seeds, so the same length
// gives the same sound on each run.
const juce::File sonicPiFolder ("/usr/share/sonic-pi/samples"), lmmsBeatsFolder ("/usr/share/lmms/samples/beats");

double lengthSeconds (const juce::File& file)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    const auto reader = openAudioFileReader (formats, file);
    // Zero stands for a file that cannot be read; realLoops and speech leave out a piece whose
    // length comes back as zero.
    return reader != nullptr ? static_cast<double> (reader->lengthInSamples) / reader->sampleRate : 0.0;
}

// A loop file, with the beats it holds: its length then gives the tempo.
struct Loop
{
    // A folder prefix and a bare name without extension; loopFile turns it into a real path and
    // loopName into a piece's name.
    const char* file;
    int beats;
    // Rows that give no third value play in the full corpus only.
    bool inSuite = false;
};

// Sonic Pi's loops, and LMMS's breaks and beats (their hits counted: break01 is
// a bar at 167 BPM, 909beat01 two bars at 121.5, jungle01 two at 173).
const Loop loops[] = { { "sonic-pi/loop_amen", 4, true }, { "sonic-pi/loop_amen_full", 16 }, { "sonic-pi/loop_breakbeat", 4 }, { "sonic-pi/loop_perc1", 4, true }, { "sonic-pi/loop_perc2", 4 }, { "sonic-pi/loop_mehackit1", 4 }, { "sonic-pi/loop_mehackit2", 4 }, { "sonic-pi/loop_electric", 4 }, { "sonic-pi/loop_weirdo", 8 }, { "sonic-pi/loop_garzul", 16 }, { "sonic-pi/loop_safari", 16 }, { "sonic-pi/loop_mika", 16 }, { "sonic-pi/loop_compus", 16 }, { "sonic-pi/loop_tabla", 16 }, { "sonic-pi/loop_industrial", 2 }, { "lmms/break01", 4 }, { "lmms/break02", 4, true }, { "lmms/break03", 4 }, { "lmms/909beat01", 8 }, { "lmms/electro_beat01", 8 }, { "lmms/electro_beat02", 4 }, { "lmms/house_loop01", 4 }, { "lmms/jungle01", 8 } };

juce::File loopFile (std::string_view path)
{
    const auto lmms = path.substr (0, 5) == "lmms/";
    // A path without a slash would be kept whole, because npos + 1 wraps to 0.
    const auto name = juce::String (std::string (path.substr (path.find ('/') + 1)));
    // The prefix chooses both folder and extension: "lmms/break01" becomes break01.ogg among
    // LMMS's beats, and any other prefix is looked up as a .flac in Sonic Pi's folder.
    return lmms ? lmmsBeatsFolder.getChildFile (name + ".ogg") : sonicPiFolder.getChildFile (name + ".flac");
}

// A piece's name from a loop's: LMMS's carry the program's name, Sonic Pi's
// already start with "loop".
juce::String loopName (std::string_view path)
{
    // "lmms/electro_beat01" becomes "lmms-electro-beat01", and "sonic-pi/loop_amen_full" becomes
    // "loop-amen-full".
    const auto name = juce::String (std::string (path.substr (path.find ('/') + 1))).replace ("_", "-");
    return path.substr (0, 5) == "lmms/" ? "lmms-" + name : name;
}

// The file repeated for `seconds`, as a master WAV.
bool repeatInto (const juce::File& source, double sourceSeconds, double seconds, const juce::File& wav)
{
    // -stream_loop counts the repeats after the first playing, so the rounded-up quotient always
    // gives more than enough and -t cuts the rest. A 1.75 second loop for 30 seconds: 30 / 1.75 =
    // 17.1, so 18 repeats, 19 playings, 33.25 seconds, cut to 30. -ac 2 makes mono loops stereo.
    return runFfmpeg ({ "-stream_loop", juce::String (static_cast<int> (std::ceil (seconds / sourceSeconds))), "-i",
                        source.getFullPathName(), "-t", juce::String (seconds), "-ar", juce::String (renderRate), "-ac", "2",
                        "-c:a", "pcm_s16le", wav.getFullPathName() });
}

// ---- speech ----

// An announcement as a sound system's host would make it, in four languages;
// long enough for half a minute at any speed used here.
const char* const englishText =
    "Good evening everybody, and welcome to the sound system. Tonight we have selectors from all over the city, so stay "
    "close to the speakers and mind the steps by the door. The bar is open until late, water is free at the back, and the "
    "cloakroom closes at two. If you lost a blue jacket, a set of keys or a small black phone, come and see us at the "
    "desk. Before the next set begins, a word for the crew who carried every box in here this afternoon, in the rain, "
    "without a single complaint. Thank you all, and please, look after each other out there.";
const char* const germanText =
    "Guten Abend und herzlich willkommen. Heute Abend spielen hier Gäste aus der ganzen Stadt, also bleibt nah bei den "
    "Lautsprechern und passt auf die Stufen an der Tür auf. Die Bar ist bis spät geöffnet, Wasser gibt es umsonst hinten im "
    "Raum, und die Garderobe schließt um zwei Uhr. Wer eine blaue Jacke oder einen Schlüsselbund verloren hat, kommt bitte "
    "zum Tisch am Eingang. Danke an alle, die heute Nachmittag im Regen jede Kiste hereingetragen haben, ohne ein "
    "einziges Wort der Klage. Passt aufeinander auf.";
const char* const frenchText =
    "Bonsoir à tous et bienvenue. Ce soir, des invités de toute la ville vont jouer ici, alors restez près des enceintes "
    "et faites attention aux marches près de la porte. Le bar reste ouvert tard, l'eau est gratuite au fond de la salle, "
    "et le vestiaire ferme à deux heures. Si vous avez perdu une veste bleue ou des clés, venez nous voir à l'entrée. "
    "Merci à l'équipe qui a porté chaque caisse sous la pluie cet après-midi, sans jamais se plaindre. Prenez soin les "
    "uns des autres.";
const char* const spanishText =
    "Buenas noches a todos y bienvenidos. Esta noche tocan invitados de toda la ciudad, así que quedaos cerca de los "
    "altavoces y cuidado con los escalones de la puerta. El bar abre hasta tarde, el agua es gratis al fondo de la sala y "
    "el guardarropa cierra a las dos. Si habéis perdido una chaqueta azul o unas llaves, venid a la mesa de la entrada. "
    "Gracias al equipo que cargó cada caja bajo la lluvia esta tarde, sin una sola queja. Cuidaos mucho.";
// Far shorter than the announcements, so a voice that says it sets `phrase`, and its piece takes
// the measured length instead of the requested one.
const char* const phraseText = "Testing, testing. This is the sound system calling, loud and clear.";

struct Voice
{
    const char* voice;   // espeak-ng's voice, with a variant after '+'
    int wordsPerMinute;
    const char* text;
    bool phrase = false;   // one short phrase, its own length, not half a minute
    bool inSuite = false;
};

// Type, voice and speed together make the piece's name, so two rows must not share all three. The
// first two rows differ only in text and `phrase`, and the prefix from voiceName keeps them apart.
const Voice voices[] = { { "en-us", 160, englishText, false, true },
                         { "en-us", 160, phraseText, true, true },
                         { "en-029", 150, englishText },
                         { "en-029+m3", 190, englishText },
                         { "en-gb-scotland+f3", 175, englishText },
                         { "en-gb-x-rp+m7", 130, englishText },
                         { "en+whisper", 150, englishText },
                         { "en-029+f4", 140, phraseText, true },
                         { "de+f2", 150, germanText },
                         { "fr+m4", 165, frenchText },
                         { "es+croak", 180, spanishText },
                         { "es", 120, phraseText, true } };

juce::String voiceName (const Voice& v)
{
    // The plus sign of a variant turns into a hyphen: "en-029+m3" at 190 gives
    // "speech-en-029-m3-190".
    return juce::String (v.phrase ? "phrase-" : "speech-") + juce::String (v.voice).replace ("+", "-") + "-" + juce::String (v.wordsPerMinute);
}

// espeak-ng speaks at 22.05 kHz mono; the master is made at the corpus's rate.
bool speak (const Voice& v, double seconds, const juce::File& wav)
{
    // Named after the master, as x.spoken.wav beside x.wav, so that different masters never share
    // an intermediate file.
    const auto spoken = wav.withFileExtension ("spoken.wav");
    // ffmpeg runs only if espeak-ng succeeded. Its -t can only shorten: speech that ends before
    // `seconds` is not padded.
    const auto made = runTool ({ "nice", "-n", "10", "espeak-ng", "-v", v.voice, "-s", juce::String (v.wordsPerMinute), "-w",
                                 spoken.getFullPathName(), v.text })
                      && runFfmpeg ({ "-i", spoken.getFullPathName(), "-t", juce::String (seconds), "-ar", juce::String (renderRate),
                                      "-ac", "2", "-c:a", "pcm_s16le", wav.getFullPathName() });
    spoken.deleteFile();
    return made;
}

// How long espeak-ng takes to say a phrase, from a first telling of it.
double phraseSeconds (const Voice& v)
{
    // The phrase is spoken here to learn its length and again in speak for the master. Voice,
    // speed and text must be the same in both commands, or the piece's stated length would not fit
    // its audio.
    const auto probe = juce::File::createTempFile ("phrase.wav");
    const auto spoken = runTool ({ "espeak-ng", "-v", v.voice, "-s", juce::String (v.wordsPerMinute), "-w", probe.getFullPathName(), v.text });
    // A failed run gives zero, just as an unreadable file does, and speech then drops the voice.
    const auto seconds = spoken ? lengthSeconds (probe) : 0.0;
    probe.deleteFile();
    return seconds;
}

// ---- synthesised material ----

// A speech-like babble: voiced syllables of uneven length on a wandering pitch,
// with pauses between words.
juce::AudioBuffer<float> babble (double seconds)
{
    const auto frames = static_cast<int> (seconds * renderRate);
    juce::AudioBuffer<float> audio (1, frames);
    // A new buffer holds undefined samples, and the gaps between syllables are never written
    // below, so they are silent only because of this.
    audio.clear();
    juce::Random random (11);
    auto* x = audio.getWritePointer (0);
    // Counted in cycles, not radians, and kept from one syllable to the next, so the pulse train
    // resumes where it stopped.
    double phase = 0.0;
    for (int at = 0; at < frames;)
    {
        // Between 80 and 300 ms. The pitch is then drawn from 95 to 175 Hz and the resonance above
        // it from 400 to 2200 Hz, anew for each syllable.
        const auto syllable = static_cast<int> ((0.08 + 0.22 * random.nextDouble()) * renderRate);
        const auto pitch = 95.0 + 80.0 * random.nextDouble();
        const auto formant = 400.0 + 1800.0 * random.nextDouble();
        for (int i = 0; i < syllable && at + i < frames; ++i)
        {
            const auto t = static_cast<double> (i) / syllable;
            // The pitch climbs by a tenth over the syllable, so even a single one has no steady
            // tone.
            phase += pitch * (1.0 + 0.1 * t) / renderRate;
            // The eighth power narrows a raised cosine to one short pulse a cycle: 1 at its peak,
            // but 0.5 to the 8th, about 0.004, a quarter of a cycle later.
            const auto pulse = std::pow (0.5 + 0.5 * std::cos (juce::MathConstants<double>::twoPi * phase), 8.0);
            // Half a sine, zero at the start and near zero at the end, so syllables begin and stop
            // without a click.
            const auto envelope = std::sin (juce::MathConstants<double>::pi * t);
            x[at + i] = static_cast<float> (0.4 * envelope * (pulse * std::sin (juce::MathConstants<double>::twoPi * formant * i / renderRate) + 0.1 * (random.nextDouble() - 0.5)));
        }
        // One time in four a pause of 150 to 550 ms, as between words; otherwise 30 ms, as between
        // syllables.
        at += syllable + (random.nextInt (4) == 0 ? static_cast<int> ((0.15 + 0.4 * random.nextDouble()) * renderRate) : static_cast<int> (0.03 * renderRate));
    }
    return audio;
}

// A worn record between songs: hiss, and crackles of every size at random times,
// about eight a second.
juce::AudioBuffer<float> crackle (double seconds)
{
    const auto frames = static_cast<int> (seconds * renderRate);
    juce::AudioBuffer<float> audio (1, frames);
    juce::Random random (23);
    auto* x = audio.getWritePointer (0);
    // Assigns every sample, which is why the buffer needs no clearing, and must run before the
    // crackles, which are added on top.
    for (int i = 0; i < frames; ++i)
        x[i] = 0.01f * (random.nextFloat() - 0.5f);
    // Exponentially distributed gaps averaging about an eighth of a second, so the crackles fall
    // without a rhythm. A draw of 0.5 gives 0.69 / 8, about 0.087 seconds. The factor 0.999 keeps
    // the logarithm's argument above zero and so limits a gap to about 0.86 seconds.
    for (auto at = 0.0; at < seconds; at += -std::log (1.0 - 0.999 * random.nextDouble()) / 8.0)
    {
        const auto start = static_cast<int> (at * renderRate);
        // Cubing makes most crackles faint and a few loud: a draw of 0.5 gives 0.075, one of 0.9
        // gives 0.44.
        const auto size = 0.6 * std::pow (random.nextDouble(), 3.0);
        // About 7 ms; by then the decay is down to exp(-7.5), under a thousandth, so stopping
        // there is inaudible. Crackles that overlap add up.
        for (int i = 0; i < 300 && start + i < frames; ++i)
            x[start + i] += static_cast<float> (size * std::exp (-i / 40.0) * (random.nextDouble() - 0.5));
    }
    return audio;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    // JUCE's file stream opens an existing file at its end, so without this the new WAV would be
    // appended to the old one.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), renderRate,
                                                                                              static_cast<unsigned int> (audio.getNumChannels()), 16, {}, 0)
                                                                       : nullptr);
    if (writer == nullptr)
        return false;
    // The writer owns the stream once it has been created, so it is let go only after the null
    // check: earlier, a failed creation would leak it; without this, it would be deleted twice.
    // The writer completes the WAV header when it is destroyed on return.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
}   // namespace

bool runTool (const juce::StringArray& command)
{
    // Flags of 0 ask for neither stdout nor stderr, so the tool cannot stall on a pipe nobody
    // reads.
    juce::ChildProcess tool;
    if (! tool.start (command, 0))
        return false;
    // No limit: a loaded machine stretches an encode, and a hung one is the watchdog's.
    tool.waitForProcessToFinish (-1);
    // For commands run through nice this is still the tool's own result, as nice passes on the
    // exit status.
    return tool.getExitCode() == 0;
}

bool runFfmpeg (const juce::StringArray& arguments)
{
    // -y overwrites an output left from before instead of asking, and -nostdin keeps ffmpeg away
    // from the terminal's input.
    juce::StringArray command { "nice", "-n", "10", "ffmpeg", "-y", "-nostdin", "-loglevel", "error" };
    command.addArray (arguments);
    return runTool (command);
}

juce::StringArray missingSamplesAndTools()
{
    juce::StringArray missing;
    // Only the folder's presence is checked, not the samples in it; realLoops silently leaves out
    // loops it cannot read.
    if (! sonicPiFolder.isDirectory())
        missing.add (sonicPiFolder.getFullPathName() + " (sonic-pi-samples)");
    if (! lmmsBeatsFolder.isDirectory())
        missing.add (lmmsBeatsFolder.getFullPathName() + " (lmms-common)");
    for (const auto* tool : { "fluidsynth", "ffmpeg", "espeak-ng" })   // each the name of its package too
        if (! juce::File ("/usr/bin").getChildFile (tool).existsAsFile())
            missing.add (juce::String (tool) + " (" + tool + ")");
    return missing;
}

std::vector<Master> realLoops (bool small, double seconds)
{
    std::vector<Master> out;
    for (const auto& loop : loops)
    {
        if (small && ! loop.inSuite)
            continue;
        const auto source = loopFile (loop.file);
        const auto loopSeconds = lengthSeconds (source);
        // Both the tempo and the repeat count divide by this length, so an unreadable file has to
        // be skipped here.
        if (loopSeconds <= 0.0)
            continue;
        // Four beats in 1.5 seconds give 4 * 60 / 1.5 = 160 BPM. This is the piece's stated tempo,
        // so a miscounted row in `loops` would mislabel it. The -1 means no key to score.
        Piece piece { loopName (loop.file), Kind::loop, loop.beats * 60.0 / loopSeconds, -1, {}, seconds };
        // Captured by value, since the function is called after this loop's locals are gone.
        out.push_back ({ piece, [=] (const juce::File& wav) { return repeatInto (source, loopSeconds, seconds, wav); } });
    }
    return out;
}

std::vector<Master> speech (bool small, double seconds)
{
    std::vector<Master> out;
    for (const auto& v : voices)
    {
        if (small && ! v.inSuite)
            continue;
        // Known before the piece is listed, because it goes into both the description and the call
        // to speak.
        const auto length = v.phrase ? phraseSeconds (v) : seconds;
        if (length <= 0.0)
            continue;
        out.push_back ({ Piece { voiceName (v), Kind::beatless, 0.0, -1, {}, length }, [v, length] (const juce::File& wav) { return speak (v, length, wav); } });
    }
    return out;
}

std::vector<Master> synthesisedBeatless (bool small, double seconds)
{
    std::vector<Master> out;
    const auto add = [&] (const juce::String& name, int key, std::function<bool (const juce::File&)> make) {
        out.push_back ({ Piece { name, Kind::beatless, 0.0, key, {}, seconds }, std::move (make) });
    };
    // Makes a master from a generator inside ffmpeg. These generators have no end of their own, so
    // -t is what stops them.
    const auto lavfi = [=] (const juce::String& source) {
        return [=] (const juce::File& wav) {
            return runFfmpeg ({ "-f", "lavfi", "-i", source, "-t", juce::String (seconds), "-ar", juce::String (renderRate),
                                "-c:a", "pcm_s16le", wav.getFullPathName() });
        };
    };
    // The sample is measured when the master is made, not when it is listed as in realLoops,
    // because nothing in the description depends on its length.
    const auto repeated = [=] (const char* sample) {
        return [=] (const juce::File& wav) {
            const auto source = sonicPiFolder.getChildFile (juce::String (sample) + ".flac");
            return repeatInto (source, lengthSeconds (source), seconds, wav);
        };
    };
    add ("tone-440", -1, lavfi ("sine=f=440:r=44100"));
    add ("noise-white", -1, lavfi ("anoisesrc=c=white:r=44100:a=0.3:seed=1"));
    add ("silence", -1, lavfi ("anullsrc=r=44100:cl=stereo"));
    add ("babble", -1, [=] (const juce::File& wav) { return writeWav (wav, babble (seconds)); });
    add ("crackle", -1, [=] (const juce::File& wav) { return writeWav (wav, crackle (seconds)); });
    // What is added above this line is the suite's share, so the order of the calls matters: a
    // piece moved above it joins the suite.
    if (small)
        return out;
    add ("tone-55", -1, lavfi ("sine=f=55:r=44100"));
    add ("tone-3187", -1, lavfi ("sine=f=3187.6:r=44100"));
    add ("noise-pink", -1, lavfi ("anoisesrc=c=pink:r=44100:a=0.3:seed=2"));
    add ("noise-brown", -1, lavfi ("anoisesrc=c=brown:r=44100:a=0.3:seed=3"));
    // The notes A, C and E. Key 21 is A minor in the numbering of the MIDI songs: 12 and above are
    // minor, and 21 - 12 = 9 semitones above C is A. It is the one piece here with a key.
    add ("chord-tones-a-minor", 21, lavfi ("aevalsrc=0.15*sin(2*PI*220*t)+0.15*sin(2*PI*261.63*t)+0.15*sin(2*PI*329.63*t):s=44100"));
    // The frequency is the derivative of the phase 100t + 30t², that is 100 + 60t: 100 Hz at the
    // start and 1900 Hz after 30 seconds.
    add ("tone-sweep", -1, lavfi ("aevalsrc=0.3*sin(2*PI*(100*t+30*t*t)):s=44100"));
    add ("vinyl-hiss", -1, repeated ("vinyl_hiss"));
    add ("ambient-glass-hum", -1, repeated ("ambi_glass_hum"));
    add ("ambient-haunted-hum", -1, repeated ("ambi_haunted_hum"));
    add ("ambient-drone", -1, repeated ("ambi_drone"));
    return out;
}
}   // namespace corpus
