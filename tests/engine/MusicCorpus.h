#pragma once

#include "engine/TrackAnalyser.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <vector>

// Music with known answers for the tempo and key analysis, built from Debian
// packages (scripts/packages.txt): songs this code writes as MIDI in a known
// tempo and key, rendered through fluidsynth with General MIDI soundfonts and a
// kit sampled from real drums (reggae one-drops, steppers, rockers, lovers rock
// and sparse dub, ska, dancehall, halftime, drum-and-bass, house, hip-hop, rock,
// funk, breakbeat, ballads with brushes or a quiet hi-hat, solo piano and guitar
// arpeggios, waltzes in 3/4 and grooves in 6/8; 62..178 BPM); real drum loops
// from sonic-pi-samples and lmms-common, repeated, whose length gives their
// tempo; and material without a beat, which must read no tempo: held chords and
// pads, chimes struck at random, steady tones, noise, crackle, ambient hums,
// silence, a speech-like babble, and speech from espeak-ng in several voices,
// languages and speeds. Each is encoded into the containers the program reads.
//
// The corpus is split once into a part the analysis may be tuned on and a part
// it never is (partOf), so that a rule which only fits the first shows.
//
// Any thread; builds into the folder it is given and starts command-line tools
// (fluidsynth, ffmpeg, espeak-ng). What exists already in the folder is reused.
namespace corpus
{
enum class Kind
{
    song,
    loop,
    beatless
};

struct Piece
{
    juce::String name;   // also the file's name without its extension
    Kind kind = Kind::song;
    double bpm = 0.0;   // the tempo the music was written in; 0 for beatless material
    int key = -1;       // 0..11 major C..B, 12..23 minor; -1 unknown (loops, noise)
    juce::File file;
    double seconds = 0.0;   // how much of it the analysis hears (at most 30 s)
};

struct Plan
{
    juce::File folder;
    bool small = false;                       // the suite's share: a few of each kind, shorter, each in the
                                              // first container and one other in turn
    juce::StringArray containers { "wav" };   // "wav", "mp3", "ogg", "flac"
};

// Every piece of the plan, or none and why (a tool or a package is missing).
std::vector<Piece> build (const Plan& plan, juce::String& whyNot);

// The two parts of the corpus. A piece's part follows from its family (its name
// up to the first number: the groove, the loop, the voice, the kind of beatless
// material), so every take of one groove lies in one part, and the held-out part
// holds grooves, loops and voices the tuning never heard.
enum class Part
{
    tuning,
    heldOut
};
juce::String familyOf (const juce::String& pieceName);
Part partOf (const Piece& piece);
const char* nameOf (Part part);

// Scores, as fractions of the pieces counted.
struct Score
{
    int withBeat = 0, beatless = 0, withKey = 0;
    double tempoWithin4Percent = 0.0;   // of the pieces with a beat
    double tempoOctaveOrThird = 0.0;    // within 4 % of 1, 2, 3, 1/2 or 1/3 times the tempo
    double tempoGiven = 0.0;            // of the pieces with a beat: any tempo at all
    double beatlessWithout = 0.0;       // of the beatless pieces: no tempo ("--")
    double keyExact = 0.0;
    double keyWeighted = 0.0;   // exact 1, fifth 0.5, relative 0.3, parallel 0.2
    double cpuSecondsPerAudioMinute = 0.0;
};

struct Reading
{
    const Piece* piece = nullptr;
    TrackAnalyser::Result result;
    double cpuSeconds = 0.0;
};

// Analyses every piece as the playlist does (a reader of its own, the thread's
// CPU time measured around it), and scores the readings.
std::vector<Reading> analyse (const std::vector<Piece>& pieces);
Score score (const std::vector<Reading>& readings);

bool tempoWithin (double found, double truth, double tolerance = 0.04);
double keyCredit (int found, int truth);
}   // namespace corpus
