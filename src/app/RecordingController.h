#pragma once

#include "engine/AudioEngine.h"
#include "engine/RecordingFiles.h"
#include "engine/SessionRecorder.h"

#include <optional>
#include <vector>

// The session recording without a window: a take of the master (one file or
// 2 GB parts) or of the three stems started on the engine's recorders at the
// running device's rate, its stop, and the stop of a take whose recorder
// failed. Whoever shows REC asks the questions and reports what ended.
//
// Message thread only. The audio thread and the recorders' writer thread reach
// the recorders through their own lock-free paths.
class RecordingController
{
public:
    enum class Start
    {
        started,
        // The recorders take their audio from the main device's render: with no
        // device running they would write an empty take and call it saved.
        noRunningDevice,
        failed
    };

    // A take as it ended: what it was, why it failed (read after the stop; none
    // when every file is complete) and what it lost to a full queue.
    struct Ended
    {
        juce::File file;
        bool split = false, stems = false;
        std::optional<RecorderStatus> failure;
        juce::String droppedText;
        recordingFiles::Layout layout() const;
        // The first file the take wrote: the file itself, its first part or its master stem.
        juce::File firstFileWritten() const;
    };

    explicit RecordingController (AudioEngine& engine);

    // The layout of a take of the stems (`stems`) or of the master, split into
    // parts when `split`.
    static recordingFiles::Layout layoutOf (bool split, bool stems) noexcept;
    // The file a new take suggests at `now`: "DubSession_<date>_<time>.wav" in
    // the Recordings folder of the documents folder, which is made here.
    static juce::File suggestedFile (juce::Time now);
    // The files of an earlier take that a take on `file` would replace, but for
    // `chosen` (the name the performer picked, which the chooser asked about):
    // parts and stems are written over whatever has their names.
    static juce::Array<juce::File> filesToReplace (const juce::File& file, const juce::File& chosen, bool split, bool stems);

    bool deviceIsRunning() const;
    // The running device's rate, else 48 kHz.
    double currentDeviceRate() const;

    // Starts the stems (`stems`) or the master, split into 2 GB parts when
    // `split`. A refused start leaves nothing running; `whyNot` then holds the
    // recorders' reason when they gave one.
    Start start (const juce::File& file, bool split, bool stems, std::optional<RecorderStatus>& whyNot);
    // Every recorder stops (REC off, a station start, the window closing); the
    // take that ran, if one did.
    std::optional<Ended> stop();
    // A recorder that could not write (disk full, file too large, next part,
    // device rate change) takes no more audio: its take stops here and is given
    // back; nothing happens while every recorder is well.
    std::optional<Ended> stopIfFailed();
    // How long the running take has lasted, on its master recorder (the stems'
    // master stem); none while nothing records.
    std::optional<double> elapsedSeconds() const;

    // The running take: the chosen file (parts and stems take their names from
    // it), whether it is split into parts, whether it is the three stems. Set
    // when it starts; the path is emptied when it stops.
    juce::String path;
    bool split = false;
    bool stems = false;

    // Every recorder stops, the take kept as it was (the reset: REC and the
    // take stay until REC is pressed).
    void stopRecorders();

private:
    std::vector<SessionRecorder*> recordersInUse (bool stemsInUse);
    Ended endTake (const std::vector<SessionRecorder*>& recorders);

    AudioEngine& engine;
};

// The first recorder of `recorders` that is not well, with its status.
std::optional<RecorderStatus> recorderFailure (const std::vector<SessionRecorder*>& recorders);
