/*
 * Turns the engine's two device callbacks into notices for the performer. A loss stores the
 * device's text, which decks were playing and whether the radio was on; the return words its own
 * notice from the same three fields, so they stay until the next loss overwrites them. Each
 * callback first closes the other's notice, then posts its own through tellPerformer. Deck
 * positions are read from the players when a notice is written, not stored at the loss.
 */
#include "app/DeviceLossNotices.h"

#include <cmath>

namespace
{
// "1:02.3": minutes, seconds and tenths, as a performer reads a deck's clock.
juce::String clockText (double seconds)
{
    // Tenths are cut, not rounded, and a negative position counts as 0: 62.35 s gives 623 tenths,
    // so 623 / 600 = 1 minute, 62 % 60 = 2 seconds and 3 tenths, "1:02.3".
    const auto tenths = static_cast<juce::int64> (std::floor (juce::jmax (0.0, seconds) * 10.0));
    return juce::String::formatted ("%d:%02d.%d", static_cast<int> (tenths / 600), static_cast<int> (tenths / 10 % 60),
                                    static_cast<int> (tenths % 10));
}
}   // namespace

DeviceLossNotices::DeviceLossNotices (AudioEngine& e, RadioController& r, Notices& n) : engine (e), radio (r), notices (n)
{
    engine.onDeviceLost = [this] (const AudioEngine::DeviceLoss& loss) { deviceLost (loss); };
    engine.onDeviceBack = [this] { deviceBack(); };
}

DeviceLossNotices::~DeviceLossNotices()
{
    // Both callbacks capture this, so they are cleared before the object goes.
    engine.onDeviceLost = nullptr;
    engine.onDeviceBack = nullptr;
}

// "Deck 1 (at 1:02.3) and deck 2 (at 0:45.1)": the decks that were playing, where they wait now.
juce::String DeviceLossNotices::waitingDecks() const
{
    juce::StringArray decks;
    for (int deck = 0; deck < 2; ++deck)
        if (decksWaiting[(size_t) deck])
            decks.add ("deck " + juce::String (deck + 1) + " (at "
                       + clockText ((deck == 0 ? engine.deck1Player : engine.deck2Player).getPositionSeconds()) + ")");
    // With no deck waiting the text stays empty, which both callers test before adding their
    // sentence.
    const auto text = decks.joinIntoString (" and ");
    return text.substring (0, 1).toUpperCase() + text.substring (1);
}

// A notice of an earlier loss or return no longer says how things stand.
void DeviceLossNotices::closeShown (const char* title)
{
    for (const auto& notice : notices.current())
        if (notice.title == title)
            notices.close (notice.number);
}

void DeviceLossNotices::deviceLost (const AudioEngine::DeviceLoss& loss)
{
    closeShown (backTitle);
    device = loss.typeName + " \"" + loss.deviceName + "\"";
    // Must be set before waitingDecks() runs below, which picks the decks from it.
    decksWaiting = loss.deckWasPlaying;
    radioStopped = radio.on;
    if (radioStopped)
        radio.stop();

    auto detail = device + " went away: nothing sounds.";
    if (const auto decks = waitingDecks(); decks.isNotEmpty())
        detail << " " << decks << (decksWaiting[0] && decksWaiting[1] ? " were playing and wait" : " was playing and waits")
               << " there, paused.";
    if (radioStopped)
        detail << " The radio on deck 1 stopped.";
    detail << " The device opens again by itself once it is back (or choose one under SETTINGS, Audio, "
              "\"Audio Device Settings...\"); nothing plays until you start it.";
    tellPerformer (lostTitle, detail);
}

void DeviceLossNotices::deviceBack()
{
    closeShown (lostTitle);

    // What is open now: the lost device, or the one chosen instead.
    const auto open = engine.openAudioDevice();
    // When the engine reports no open device, the text kept from the loss is used.
    auto detail = (open.has_value() ? open->type + " \"" + open->outputName + "\"" : device) + " is open again.";
    if (const auto decks = waitingDecks(); decks.isNotEmpty())
        detail << " " << decks << " wait" << (decksWaiting[0] && decksWaiting[1] ? "" : "s") << ", paused: press PLAY to go on.";
    if (radioStopped)
        detail << " Start the radio again from RADIO.";
    tellPerformer (backTitle, detail);
}
