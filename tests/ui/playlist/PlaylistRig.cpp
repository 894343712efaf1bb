/*
 * Drives a real playlist panel from tests and reads back what its rows show. Made-up tracks become
 * finished entries that replace the whole list, so sorting and searching can be tested without
 * measuring audio. Selection and search go through the panel's own table and search box, and the
 * panel's callbacks are recorded in vectors for a test to inspect. For tests that do measure
 * files, short WAVs can be written, reader opens counted, and the message loop run until the
 * measuring is over.
 */
#include "ui/playlist/PlaylistRig.h"

#include "engine/AudioFormats.h"
#include "ui/playlist/PlaylistTexts.h"
#include "support/MessageLoop.h"

namespace test
{
PlaylistEntry entryFor (const Track& track)
{
    auto entry = PlaylistEntry::forPath (track.path);
    entry.bpm = track.bpm;
    // A tempo of 0 stands for a track not yet measured, and it blanks the key text too, because
    // key index 0 is a valid key: 120 with key 0 gives "120" and "K0", while 0 with key 0 gives
    // "--" twice.
    entry.bpmText = track.bpm > 0.0f ? juce::String (juce::roundToInt (track.bpm)) : juce::String ("--");
    entry.keyIndex = track.keyIndex;
    entry.keyText = track.bpm > 0.0f ? "K" + juce::String (track.keyIndex) : juce::String ("--");
    entry.seconds = track.seconds;
    entry.durationText = PlaylistTexts::formatDuration (track.seconds);
    return entry;
}

// Two tracks share the tempo 120, which gives a tempo sort a tie to keep in order, and "Roots" has
// no tempo, key or length.
std::vector<Track> sixTracks()
{
    return { { "/m/Zion Gate.wav", 140.0f, 9, 300.0 }, { "/m/awake.flac", 120.0f, 0, 200.0 }, { "/m/Dub Plate.mp3", 120.0f, 21, 250.0 }, { "/m/Subdub.wav", 90.0f, 5, 180.0 }, { "/m/dub/Roots.wav", 0.0f, 0, 0.0 }, { "/m/Echo.ogg", 160.0f, 14, 400.0 } };
}

namespace
{
struct WatchedWavFormat final : juce::WavAudioFormat
{
    // Held by reference, so the counts must outlive the format and the panel that owns it.
    ReaderOpens& opens;

    explicit WatchedWavFormat (ReaderOpens& counts) : opens (counts) {}

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override
    {
        // Counted before the open is tried, so a failed one counts as well.
        ++opens.count;
        // The flag is only ever set here, so one open on the message thread stays visible after
        // later ones on a worker.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            opens.onMessageThread = true;
        return juce::WavAudioFormat::createReaderFor (stream, deleteStreamIfOpeningFails);
    }
};
}   // namespace

std::vector<juce::File> writeShortWavs (const juce::String& name, int count)
{
    constexpr double rate = 8000.0;
    const auto tone = toneFile (440.0, 0.2, 0.5f, rate);
    std::vector<juce::File> files;
    for (int i = 0; i < count; ++i)
        files.push_back (writeWavFile (name + "-" + juce::String (i) + ".wav", tone, rate));
    return files;
}

juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, {}, now, 1, false);
}

PlaylistRig::PlaylistRig()
    : dialogs ([this]() -> ScriptedRecordingDialogs& {
          // The panel takes ownership of the scripted dialogs, so the reference is taken before
          // the move; it stays valid only while the panel keeps that object. The panel must
          // already exist when this initialiser runs.
          auto scripted = std::make_unique<ScriptedRecordingDialogs>();
          auto& ref = *scripted;
          panel.dialogs = std::move (scripted);
          return ref;
      }())
{
    panel.setSize (1000, 400);
    panel.onDropToDeck1 = [this] (const juce::File& f) { droppedToDeck1.push_back (f); };
    panel.onCuePreview = [this] (const juce::File& f, bool) { cuePreviews.push_back (f); };
    panel.onTrackLoaded = [this] (const juce::File& f, int) { loadedTracks.push_back (f); };
    panel.onBpmChanged = [this] (float bpm) { bpms.push_back (bpm); };
}

void PlaylistRig::setTracks (const std::vector<Track>& tracks)
{
    juce::Array<PlaylistEntry> entries;
    for (const auto& t : tracks)
        entries.add (entryFor (t));
    panel.replaceEntries (entries);
}

std::vector<juce::String> PlaylistRig::rowNames()
{
    std::vector<juce::String> names;
    // Rows are not entry indices once a search hides entries, so each row is mapped to its entry
    // first.
    for (int row = 0; row < panel.getNumRows(); ++row)
        names.push_back (panel.getEntry (panel.rows.entryIndexForRow (row)).displayName);
    return names;
}

juce::String PlaylistRig::currentName()
{
    return panel.list.currentIndex < 0 ? juce::String() : panel.getEntry (panel.list.currentIndex).displayName;
}

void PlaylistRig::selectRows (std::initializer_list<int> rows)
{
    panel.table.deselectAllRows();
    // The last argument keeps the rows already selected, which is why the old selection is cleared
    // first.
    for (const auto row : rows)
        panel.table.selectRow (row, false, false);
}

std::vector<int> PlaylistRig::selectedRows()
{
    std::vector<int> rows;
    const auto selected = panel.table.getSelectedRows();
    for (int i = 0; i < selected.size(); ++i)
        rows.push_back (selected[i]);
    return rows;
}

void PlaylistRig::search (const juce::String& text)
{
    // What typing does; the box's own change message would arrive later.
    panel.searchBox.setText (text, false);
    panel.applySearchFilter();
}
}   // namespace test

namespace test
{
void PlaylistRig::watchWavReaders (ReaderOpens& opens)
{
    panel.measurements.formatManager.clearFormats();
    // The format manager takes ownership of the new format.
    panel.measurements.formatManager.registerFormat (new WatchedWavFormat (opens), true);
    registerAudioFormats (panel.measurements.formatManager);   // the rest; WAV goes to the watched one first
}

bool PlaylistRig::waitUntilMeasured (int timeoutMs)
{
    // Idle takes all three: nothing being analysed, no worker still busy, and no entry still
    // waiting to be asked for.
    return runMessageLoopUntil (
        [this] { return ! panel.measurements.isAnalyzing() && ! panel.measurements.analyser.isBusy() && ! panel.measurements.hasUnasked(); }, timeoutMs);
}

juce::String PlaylistRig::textsOf (int entry)
{
    const auto e = panel.getEntry (entry);
    return e.durationText + " " + e.bpmText + " " + e.keyText;
}
}   // namespace test
