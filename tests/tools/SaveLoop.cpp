// Saves one kind of file over and over through the program's own save paths,
// until it is killed: scripts/kill-saves.sh kills it with SIGKILL at random
// moments and checks that every file is whole and nothing is left beside it.
//   twh_save_loop session|playlist|mapping|recent
//   twh_save_loop companion SESSION_FILE
// HOME names where the files go (the script gives it a folder of its own).
// "companion" saves nothing: it prints "taken" when a load of the session would
// take the companion beside it as the session's mappings, else "left".
// Each save writes a generation number the checker reads back: every file must
// hold one generation whole, never a mix or a cut.
// Prints "saving" once the first save has begun.

#include "platform/AppFolders.h"
#include "platform/FileReplace.h"
#include "platform/FileWorker.h"
#include "app/RecentSessions.h"
#include "app/SessionController.h"
#include "app/SessionDocument.h"
#include "midi/MappingDocument.h"
#include "midi/MidiMapper.h"
#include "ui/playlist/PlaylistFile.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <utility>

namespace
{
constexpr int numTracks = 5000, numSessions = 12;

juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

// Real files, since a session keeps only tracks whose files are there.
juce::StringArray trackPaths()
{
    const auto folder = home().getChildFile ("tracks");
    folder.createDirectory();
    juce::StringArray paths;
    for (int i = 0; i < numTracks; ++i)
    {
        const auto file = folder.getChildFile ("track " + juce::String (i) + ".wav");
        if (! file.existsAsFile())
            file.create();
        paths.add (file.getFullPathName());
    }
    return paths;
}

// The generation decides how many tracks or mappings a save holds, so a file cut
// short or mixed from two saves cannot pass for a whole one.
int countFor (int generation, int most) { return most / 2 + generation % (most / 2); }

void saveSession (AudioEngine& engine, const juce::StringArray& paths, int generation)
{
    SessionSnapshot snapshot;
    snapshot.document = buildSessionDocument (engine);
    snapshot.document->setAttribute ("generation", generation);
    snapshot.document->createNewChildElement ("Playlist");
    for (int i = 0; i < countFor (generation, numTracks); ++i)
        snapshot.tracks.push_back ({ paths[i], i % 2 == 0 });
    snapshot.mappings = std::make_unique<juce::XmlElement> (MappingDocument::rootTag);
    snapshot.mappings->setAttribute ("generation", generation);
    const auto file = getSessionsFolder().getChildFile ("set.twh");
    if (writeSessionFiles (file, snapshot))
        addRecentSession (file);
}

void savePlaylist (FileWorker& worker, const juce::StringArray& paths, int generation)
{
    juce::Array<PlaylistEntry> entries;
    for (int i = 0; i < countFor (generation, numTracks); ++i)
    {
        auto entry = PlaylistEntry::forPath (paths[i]);
        entry.bpm = static_cast<float> (generation % 900 + 1);
        entries.add (entry);
    }
    const auto target = home().getChildFile ("set.twhpl");
    worker.run (target.getFullPathName(), [target, entries] { return (bool) PlaylistFile::write (target, entries); });
    worker.waitUntilIdle();
}

void saveMappings (MidiMapper& mapper, int generation)
{
    mapper.midiMappings.clear();
    for (int i = 0; i < countFor (generation, 4352); ++i)
    {
        auto& m = mapper.midiMappings[midiMappingKey (i % 256, i / 256 - 1)];
        m.number = i % 256;
        m.channel = i / 256 - 1;
        m.param = "d1_filter_step";
    }
    replaceFileWithXml (getMidiMappingsFile(), *makeMappingDocument (mapper));
}

void saveRecent (int generation)
{
    const auto session = getSessionsFolder().getChildFile ("recent " + juce::String (generation % numSessions) + ".twh");
    if (! session.existsAsFile())
        session.replaceWithText ("<TarnWickHubSession/>");
    addRecentSession (session);
}
}   // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String kind = argc > 1 ? argv[1] : "";
    if (kind == "companion" && argc > 2)
    {
        const juce::File session (argv[2]);
        const auto document = readSessionDocument (session);
        const auto taken = document != nullptr && SessionController::readCompanion (session, *document) != nullptr;
        std::printf ("%s\n", taken ? "taken" : "left");
        return 0;
    }
    if (kind != "session" && kind != "playlist" && kind != "mapping" && kind != "recent")
    {
        std::fprintf (stderr, "usage: twh_save_loop session|playlist|mapping|recent, or companion SESSION_FILE\n");
        return 2;
    }
    const auto paths = trackPaths();
    AudioEngine engine;
    MidiMapper mapper (nullptr);
    FileWorker worker;
    for (int generation = juce::Random::getSystemRandom().nextInt (100000);; ++generation)
    {
        if (kind == "session")
            saveSession (engine, paths, generation);
        else if (kind == "playlist")
            savePlaylist (worker, paths, generation);
        else if (kind == "mapping")
            saveMappings (mapper, generation);
        else
            saveRecent (generation);
        static bool told = false;
        if (! std::exchange (told, true))
        {
            std::printf ("saving\n");
            std::fflush (stdout);
        }
    }
}
