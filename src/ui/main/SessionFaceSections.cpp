// The panels' sections of a session: the siren's four deck slots, the playlist
// and the vinyl-stop settings with the radio station and the filter step modes.
#include "ui/main/SessionFace.h"

#include "app/HubCore.h"
#include "app/SessionDocument.h"
#include "app/SessionFields.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/DrawerHost.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/HeaderMenus.h"
#include "ui/main/RecordingControl.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
// Slot values are kept as read (finite only): recalling a slot limits them.
SessionFields slotFields (SirenSlot& slot)
{
    return { { "pitch", &slot.pitch, 150.0f }, { "rate", &slot.rate, 0.35f }, { "depth", &slot.depth, 24.0f }, { "tone", &slot.tone, 0.3f }, { "porta", &slot.porta, 0.08f }, { "decay", &slot.decay, 0.3f }, { "delaySend", &slot.delaySend, 0.5f }, { "reverbSend", &slot.reverbSend, 0.0f }, { "volume", &slot.volume, 0.75f }, { "modFlags", &slot.modFlags, 1 }, { "wave", &slot.wave, 3 }, { "lfoWave", &slot.lfoWave, 1 }, { "mode", &slot.mode, 2 }, { "subOn", &slot.subOn, 0 }, { "tremRate", &slot.tremRate, 0.0f }, { "tremDepth", &slot.tremDepth, 0.0f }, { "lfo2On", &slot.lfo2On, 1 }, { "lfo2Rate", &slot.lfo2Rate, 5.0f }, { "lfo2Depth", &slot.lfo2Depth, 0.0f }, { "lfoRetrig", &slot.lfoRetrig, 1 }, { "lfoStartPh", &slot.lfoStartPh, 0.0f } };
}

void replaceSection (juce::XmlElement& document, juce::XmlElement* section)
{
    while (auto* old = document.getChildByName (section->getTagName()))
        document.removeChildElement (old, true);
    document.addChildElement (section);
}
}   // namespace

std::vector<SessionSnapshot::Track> SessionFace::writeFaceSections (juce::XmlElement& document)
{
    auto* slots = new juce::XmlElement ("DeckSlots");
    replaceSection (document, slots);
    for (int index = 0; index < static_cast<int> (face.core.siren.slots.size()); ++index)
    {
        auto& slot = face.core.siren.slots[static_cast<size_t> (index)];
        if (! slot.valid)
            continue;
        auto* child = slots->createNewChildElement ("Slot");
        child->setAttribute ("index", index);
        writeSessionFields (*child, slotFields (slot));
    }

    auto* playlist = new juce::XmlElement ("Playlist");
    replaceSection (document, playlist);
    writeSessionFlag (*playlist, "autoPlay", face.panels.playlist->autoPlay);
    writeSessionFlag (*playlist, "autoSiren", face.panels.playlist->sirenBetweenTracks);
    // Every entry, whatever a search shows and whether its file is there, only
    // copied: the worker's thread makes the elements.
    std::vector<SessionSnapshot::Track> tracks;
    tracks.reserve (static_cast<size_t> (face.panels.playlist->getNumEntries()));
    for (int index = 0; index < face.panels.playlist->getNumEntries(); ++index)
        tracks.push_back ({ face.panels.playlist->getTrackPath (index), face.panels.playlist->isPlayed (index) });

    auto* vinyl = new juce::XmlElement ("VinylSettings");
    replaceSection (document, vinyl);
    vinyl->setAttribute ("stopMode", face.core.gestures.vinylStopMode ? 1 : 0);
    vinyl->setAttribute ("stopSpeed", face.core.gestures.vinylStopSpeed);
    vinyl->setAttribute ("stopDelayOn", face.core.gestures.vinylStopDelayOn ? 1 : 0);
    vinyl->setAttribute ("rewindDelayOn", face.core.gestures.vinylRewindDelayOn ? 1 : 0);
    vinyl->setAttribute ("radioStation", face.core.radio.stationIndex);
    vinyl->setAttribute ("filterStep1", face.core.deck1Controls.stepped() ? 1 : 0);
    vinyl->setAttribute ("filterStep2", face.core.deck2Controls.stepped() ? 1 : 0);
    return tracks;
}

void SessionFace::readFaceSections (const juce::XmlElement& document)
{
    if (const auto* slots = findSessionSection (document, "DeckSlots"))
        readDeckSlots (*slots);
    if (const auto* playlist = findSessionSection (document, "Playlist"))
        readPlaylistSection (*playlist);
    if (const auto* vinyl = findSessionSection (document, "VinylSettings"))
        readVinylSettings (*vinyl);
}

void SessionFace::readDeckSlots (const juce::XmlElement& section)
{
    for (const auto* child : section.getChildIterator())
    {
        const auto index = readSessionIndex (*child, static_cast<int> (face.core.siren.slots.size()));
        if (index < 0)
            continue;
        auto& slot = face.core.siren.slots[static_cast<size_t> (index)];
        readSessionFields (*child, slotFields (slot));
        slot.valid = true;
    }
    // No slot is current any more: pressing the one recalled last must play the
    // slot just read, not keep the sound it had.
    face.core.siren.currentSlot = -1;
}

void SessionFace::readPlaylistSection (const juce::XmlElement& section)
{
    auto& panel = *face.panels.playlist;
    panel.autoPlay = readSessionFlag (section, "autoPlay", false);
    panel.buttons.autoButton.setToggleState (panel.autoPlay, juce::dontSendNotification);
    panel.sirenBetweenTracks = readSessionFlag (section, "autoSiren", true);
    panel.clearPlaylist();

    // A track whose stored path is malformed is left out; the others come.
    juce::StringArray paths;
    for (const auto* child : section.getChildIterator())
        if (const auto path = readSessionPath (*child); path.isNotEmpty())
            paths.add (path);
    // In the stored order: a running order is the performer's, not the names'.
    // Tracks whose files are gone keep their places, marked missing, so the
    // next save does not lose them.
    if (! paths.isEmpty())
        panel.addFilesInOrder (paths, PlaylistPanel::MissingFiles::keep);

    for (const auto* child : section.getChildIterator())
        if (readSessionFlag (*child, "played", false))
            panel.setPlayed (panel.entryIndexForPath (readSessionPath (*child)));
    panel.repaint();
}

void SessionFace::readVinylSettings (const juce::XmlElement& section)
{
    // The gestures' setters bring the engine's stops along with each setting.
    auto& gestures = face.core.gestures;
    const auto speed = readSessionInt (section, "stopSpeed", 1);
    gestures.setVinylStopSpeed (speed >= 0 && speed <= 2 ? speed : 1);
    gestures.setVinylStopDelayOn (readSessionFlag (section, "stopDelayOn", true));
    gestures.setVinylRewindDelayOn (readSessionFlag (section, "rewindDelayOn", true));
    const auto station = readSessionInt (section, "radioStation", 0);
    face.core.radio.stationIndex = station >= 0 && station < StationTable::numStations ? station : 0;
    face.core.deck1Controls.restoreStepped (readSessionFlag (section, "filterStep1", false));
    face.core.deck2Controls.restoreStepped (readSessionFlag (section, "filterStep2", false));
    gestures.setVinylStopMode (readSessionFlag (section, "stopMode", false));
    header.vinylStopModeButton.setToggleState (gestures.vinylStopMode, juce::dontSendNotification);
}
