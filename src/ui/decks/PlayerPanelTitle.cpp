/*
 * Keeps a deck's title and clock labels in step with its player. showFile stores the file's name
 * in loadedFileName and puts it on the title as it is; showClock later rebuilds the whole line
 * from that stored name, the prefix and the time left. The clock therefore reads no path itself,
 * and a name change reaches it through that shared field.
 */
#include "ui/decks/PlayerPanelTitle.h"

#include "engine/AudioFilePlayer.h"
#include "platform/PathBytes.h"
#include "ui/decks/DeckFileLoading.h"
#include "ui/look/Palette.h"
#include "ui/look/WaveformDisplay.h"

namespace
{
constexpr double redBelowSeconds = 1.5;
constexpr juce::uint32 endingTitleColour = 0xffff3b3b;

// The name without its extension: before the last dot, empty for ".wav".
juce::String nameWithoutExtension (const juce::String& name)
{
    // Only the last dot counts: "mix.v2.wav" becomes "mix.v2", and a name with no dot stays whole.
    const auto dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (0, dot) : name;
}
}   // namespace

PlayerPanelTitle::PlayerPanelTitle (Views titleViews, AudioFilePlayer& deckPlayer, const DeckTransport& deckTransport,
                                    const juce::String& titlePrefix)
    : views (titleViews), player (deckPlayer), transport (deckTransport), deckId (titlePrefix)
{
}

void PlayerPanelTitle::showFile (const juce::String& path)
{
    // The name as the file system splits it: a backslash is an ordinary character here.
    loadedFileName = readableFileName (path);
    views.title.setText (loadedFileName, juce::dontSendNotification);
    // The waveform is built after this object, so an early call still sets the title and skips the
    // analysis.
    if (views.waveform != nullptr)
        views.waveform->startColourAnalysis (path, player.getFormatManager());
}

void PlayerPanelTitle::showFileIfChanged (const juce::String& path)
{
    // Building the file without checking its path lets an empty or relative string reach the test
    // below instead of tripping JUCE's absolute-path assertion.
    if (views.waveform == nullptr || ! DeckFileLoading::isUsableFile (juce::File::createFileWithoutCheckingPath (path)))
        return;
    if (! views.waveform->hasAnalysis() || readableFileName (path) != loadedFileName)
        showFile (path);
}

void PlayerPanelTitle::clear()
{
    loadedFileName.clear();
    // showClock sets the colour only while a file is loaded, so a title left red would stay red
    // without this.
    views.title.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
}

juce::String PlayerPanelTitle::formatDeckTime (double seconds)
{
    // 75.48 s gives whole 75 and tenths 4, so "01:15.4". Minutes are not wrapped into hours: 6000
    // s reads "100:00.0".
    const auto whole = (int) seconds;
    const auto tenths = (int) ((seconds - whole) * 10.0);
    return juce::String::formatted ("%02d:%02d.%01d", whole / 60, whole % 60, tenths);
}

void PlayerPanelTitle::showClock()
{
    juce::String remaining { "--:--.---" }, elapsed { "--:--.---" };
    const auto loaded = transport.loaded();
    if (loaded)
    {
        // A position past the reported length counts as no time left, never as a negative time.
        const auto left = juce::jmax (player.getLengthSeconds() - player.getPositionSeconds(), 0.0);
        remaining = "-" + formatDeckTime (left);
        elapsed = formatDeckTime (player.getPositionSeconds());
        // Paused, or with exactly 0 s left, the title goes back to the plain colour.
        const auto ending = transport.isPlaying() && left > 0.0 && left <= redBelowSeconds;
        const auto colour = juce::Colour (ending ? endingTitleColour : Palette::getColour (Palette::text));
        if (views.title.findColour (juce::Label::textColourId) != colour)
            views.title.setColour (juce::Label::textColourId, colour);
    }
    const auto name = nameWithoutExtension (loadedFileName.isEmpty() ? juce::String ("No file loaded") : loadedFileName);
    const auto title = loaded ? deckId + "   |   " + name + "   |   " + remaining : deckId + "   |   No file loaded";
    if (views.title.getText() != title)
        views.title.setText (title, juce::dontSendNotification);
    views.remaining.setText (remaining, juce::dontSendNotification);
    views.elapsed.setText (elapsed, juce::dontSendNotification);
}
