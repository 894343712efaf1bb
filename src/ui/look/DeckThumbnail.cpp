#include "ui/look/DeckThumbnail.h"

#include "engine/AudioFilePlayer.h"

DeckThumbnail::DeckThumbnail (AudioFilePlayer& deckPlayer)
    : player (deckPlayer), thumbnail (samplesPerThumbnailSample, deckPlayer.getFormatManager(), cache)
{
}

void DeckThumbnail::showPlayerFile()
{
    const auto path = player.getCurrentPath();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
    {
        thumbnail.clear();
        return;
    }
    thumbnail.setSource (new juce::FileInputSource (juce::File (path)));
}
