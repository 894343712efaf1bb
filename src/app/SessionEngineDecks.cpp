// The Decks section of a session: each deck's file, levels, filter, sends, loop
// and pitch.
#include "app/SessionEngineSections.h"

#include "app/SessionFields.h"
#include "platform/PathBytes.h"
#include "platform/RegularFile.h"

namespace sessionSections
{
namespace
{
struct DeckParts
{
    AudioFilePlayer& player;
    DeckFilter& filter;
    std::atomic<float>& delaySend;
    std::atomic<float>& reverbSend;
    std::function<void (const juce::File&)>& onLoaded;
};

DeckParts deckParts (AudioEngine& e, int index)
{
    if (index == 0)
        return { e.deck1Player, e.deck1Filter, e.delay.deck1SendLevel, e.reverb.deck1SendLevel, e.onDeck1Loaded };
    return { e.deck2Player, e.deck2Filter, e.delay.deck2SendLevel, e.reverb.deck2SendLevel, e.onDeck2Loaded };
}

SessionFields levelFields (DeckParts& deck)
{
    return { { "gain", &deck.player.volume, 1.0f, 0.0f, 1.0f },
             { "trimGain", &deck.player.trimGain, 1.0f, 0.0f, 4.0f } };
}

SessionFields sendFields (DeckParts& deck)
{
    return { { "delaySend", &deck.delaySend, 1.0f, 0.0f, 1.0f },
             { "reverbSend", &deck.reverbSend, 1.0f, 0.0f, 1.0f } };
}

void writeDeck (juce::XmlElement& section, AudioEngine& engine, int index)
{
    auto deck = deckParts (engine, index);
    auto& child = *section.createNewChildElement ("Deck");
    child.setAttribute ("index", index);
    const auto path = deck.player.getCurrentPath();
    if (isRegularFile (path))
        writeSessionPath (child, path);
    writeSessionFields (child, levelFields (deck));
    writeSessionFloat (child, "filterCutoff", deck.filter.cutoff);
    writeSessionFlag (child, "filterHighPass", deck.filter.highPass.load());
    writeSessionFlag (child, "filterEnabled", deck.filter.enabled.load());
    writeSessionFloat (child, "filterResonance", deck.filter.resonance);
    writeSessionFields (child, sendFields (deck));
    writeSessionFlag (child, "looping", deck.player.loaded.load() && deck.player.isLooping());
    writeSessionFloat (child, "pitchPercent", deck.player.pitchPercent.load());
}

// The deck's file is loaded at once but not started; a file that cannot be
// played leaves the deck's current file in place. A file the session names that
// is not there empties the deck: the previous session's tune must not play on
// under this session's settings (the load tells which files were missing).
// A deck the session names no file for keeps what it holds.
void loadDeckFile (DeckParts& deck, const juce::XmlElement& child)
{
    if (isMissingSessionFile (child))
        return deck.player.unload();
    const auto path = readSessionFilePath (child);
    if (path.isEmpty())
        return;
    deck.player.loadFile (fileAtPath (path));
    if (deck.onLoaded)
        deck.onLoaded (fileAtPath (path));
}

void readDeck (const juce::XmlElement& child, AudioEngine& engine, int index)
{
    auto deck = deckParts (engine, index);
    loadDeckFile (deck, child);
    readSessionFields (child, levelFields (deck));
    deck.filter.setCutoff (readSessionFloat (child, "filterCutoff", DeckFilter::maxCutoffHz));
    deck.filter.setHighPass (readSessionFlag (child, "filterHighPass", false));
    deck.filter.setEnabled (readSessionFlag (child, "filterEnabled", false));
    deck.filter.setResonance (readSessionFloat (child, "filterResonance", DeckFilter::defaultResonance));
    readSessionFields (child, sendFields (deck));
    deck.player.setLooping (readSessionFlag (child, "looping", false));
    deck.player.pitchPercent.store (readSessionFloat (child, "pitchPercent", 0.0f, -18.0f, 18.0f));
}
}   // namespace

void writeDecks (juce::XmlElement& root, AudioEngine& engine)
{
    auto& section = *root.createNewChildElement ("Decks");
    writeDeck (section, engine, 0);
    writeDeck (section, engine, 1);
}

void readDecks (const juce::XmlElement& section, AudioEngine& engine)
{
    for (const auto* child : section.getChildIterator())
    {
        if (const auto index = readSessionIndex (*child, 2); index >= 0)
            readDeck (*child, engine, index);
    }
}
}   // namespace sessionSections
