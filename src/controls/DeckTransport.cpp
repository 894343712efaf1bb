/*
 * Splits one deck's operations between two collaborators: PLAY, the pauses and stops, the
 * take-over and CUE go to the load controller with this deck's index, while the plain start,
 * seeking, loading and unloading go straight to the player. The vinyl stop mode is a reference
 * read at each call, so a switch takes effect at the next stop. Listeners hear of CUE and
 * completed loads.
 */
#include "controls/DeckTransport.h"

#include "controls/DeckLoadController.h"
#include "engine/AudioFilePlayer.h"

#include <cmath>

DeckTransport::DeckTransport (int deck, AudioFilePlayer& deckPlayer, DeckLoadController& deckLoads, const bool& vinylStopModeOn)
    : deckIndex (deck), player (deckPlayer), loads (deckLoads), vinylStopMode (vinylStopModeOn)
{
}

DeckTransport::~DeckTransport() = default;

void DeckTransport::play() { loads.playFromPanel (deckIndex); }

void DeckTransport::pause() { loads.pauseFromPanel (deckIndex, vinylStopMode); }

void DeckTransport::takeOver() { loads.takeOver (deckIndex); }

void DeckTransport::start() { player.play(); }

void DeckTransport::stop() { loads.stopForPlaylist (deckIndex, vinylStopMode); }

void DeckTransport::vinylStop() { loads.vinylStop (deckIndex); }

void DeckTransport::setCue (bool on)
{
    // The controller answers whether lighting this CUE put the other deck's out. Only then do the
    // other deck's views need telling, and `other` stays null until pairWith().
    const auto otherWentOff = loads.setCue (deckIndex, on);
    changed();
    if (otherWentOff && other != nullptr)
        other->changed();
}

bool DeckTransport::cueOn() const noexcept { return loads.cueOn (deckIndex); }

void DeckTransport::engineChanged() { changed(); }

void DeckTransport::seek (double seconds) { player.seek (seconds); }

bool DeckTransport::seekToShare (double share)
{
    const auto length = player.getLengthSeconds();
    // jlimit would not catch a NaN share, hence the finite check. A share of 0.25 in a 240 s file
    // seeks to 60 s.
    if (length <= 0.0 || ! std::isfinite (share))
        return false;
    player.seek (juce::jlimit (0.0, 1.0, share) * length);
    return true;
}

void DeckTransport::load (const juce::File& file)
{
    // The player drops the completion of a load a newer one overtook.
    player.loadFileAsync (file, [weak = juce::WeakReference<DeckTransport> (this), file] (bool success) {
        // The weak reference turns null if this transport is destroyed while the file is still
        // being read.
        auto* self = weak.get();
        if (self == nullptr || ! success)
            return;
        self->listeners.tell ([self, &file] (Listener& l) { l.deckLoaded (*self, file); });
    });
}

void DeckTransport::unload() { player.unload(); }

bool DeckTransport::isPlaying() const noexcept { return player.isPlaying(); }

bool DeckTransport::loaded() const noexcept { return player.loaded.load(); }

void DeckTransport::changed()
{
    listeners.tell ([this] (Listener& l) { l.transportChanged (*this); });
}
