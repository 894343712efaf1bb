#include "ui/look/DeckThumbnail.h"

#include "engine/AudioFilePlayer.h"
#include "engine/AudioFormats.h"

DeckThumbnail::DeckThumbnail (AudioFilePlayer& deckPlayer)
    : player (deckPlayer), thumbnail (samplesPerThumbnailSample, deckPlayer.getFormatManager(), cache)
{
}

DeckThumbnail::~DeckThumbnail()
{
    cache.getTimeSliceThread().stopThread (-1);
}

void DeckThumbnail::showPlayerFile()
{
    const auto path = player.getCurrentPath();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
    {
        thumbnail.clear();
        return;
    }
    // Opened here, through the program's safe open, rather than by the thumbnail,
    // which would try every format on the file; the header read is short. The
    // hash is the one the thumbnail gives the file itself, so its cache still works.
    const juce::File file (path);
    auto reader = openAudioFileReader (player.getFormatManager(), file);
    if (reader == nullptr)
    {
        thumbnail.clear();
        return;
    }
    thumbnail.setReader (reader.release(), juce::FileInputSource (file).hashCode());
}
