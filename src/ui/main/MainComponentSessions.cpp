// The SESSION menu, its dialogs and the whole-session save and load: the
// engine's sections (app/SessionDocument.h) with the panels' sections
// (MainComponentSessionPanels.cpp), the companion mapping file and the recent list.
#include "ui/main/MainComponent.h"

#include "app/RecentSessions.h"
#include "app/SessionDocument.h"
#include "midi/MappingDocument.h"
#include "platform/RegularFile.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"

namespace
{
constexpr int saveItem = 1, loadItem = 2, resetItem = 3, lastSessionItem = 4, firstRecentItem = 100;
constexpr int replaceResult = 1;

bool existsAsSession (const juce::String& path)
{
    return isRegularFile (path);
}
} // namespace

void MainComponent::wireSessionButtons()
{
    header.sessionButton.onClick = [this] { showSessionMenu(); };
    header.initButton.onClick = [this] { confirmResetToDefaults(); };
}

juce::PopupMenu MainComponent::buildSessionMenu (const juce::StringArray& recent, bool lastSessionExists)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("SESSION");
    menu.addItem (saveItem, "Save Session...");
    menu.addItem (loadItem, "Load Session...");
    menu.addSeparator();
    menu.addItem (lastSessionItem, "Load Last Session", lastSessionExists);
    menu.addSeparator();
    if (! recent.isEmpty())
    {
        juce::PopupMenu recentMenu;
        for (int i = 0; i < recent.size() && i < maxRecentSessions; ++i)
            if (existsAsSession (recent[i]))
                recentMenu.addItem (firstRecentItem + i, recentSessionLabel (recent[i]));
        menu.addSubMenu ("Recent Sessions", recentMenu);
        menu.addSeparator();
    }
    menu.addItem (resetItem, "Reset to Defaults");
    return menu;
}

void MainComponent::showSessionMenu()
{
    const auto recent = getRecentSessions();
    buildSessionMenu (recent, hasLastSession())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&header.sessionButton),
                        [safe = SafePointer<MainComponent> (this), recent] (int result) {
                            if (safe != nullptr)
                                safe->handleSessionMenuResult (result, recent);
                        });
}

void MainComponent::handleSessionMenuResult (int id, const juce::StringArray& recent)
{
    if (id == saveItem)
        showSaveSessionDialog();
    else if (id == loadItem)
        showLoadSessionDialog();
    else if (id == resetItem)
        confirmResetToDefaults();
    else if (id == lastSessionItem)
        loadLastSession();
    else if (id >= firstRecentItem && id - firstRecentItem < recent.size() && existsAsSession (recent[id - firstRecentItem]))
        loadSession (juce::File (recent[id - firstRecentItem]));
}

juce::File MainComponent::defaultSessionFile (juce::Time now)
{
    return getSessionsFolder().getChildFile ("Session " + now.formatted ("%Y-%m-%d %H-%M") + "." + sessionExtension);
}

void MainComponent::showSaveSessionDialog()
{
    recordingDialogs->chooseFileToSaveAsFrom (defaultSessionFile (juce::Time::getCurrentTime()), "Save Session",
                                              "*.twh", [safe = SafePointer<MainComponent> (this)] (const juce::File& chosen) {
                                                  if (safe != nullptr)
                                                      safe->saveChosenSession (chosen);
                                              });
}

void MainComponent::saveChosenSession (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto target = chosen.hasFileExtension (sessionExtension) ? chosen : chosen.withFileExtension (sessionExtension);
    if (! target.exists())
    {
        saveSession (target);
        return;
    }
    // The chooser asked about the name typed, not the one the extension made.
    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Replace existing session?";
    box.message = "\"" + target.getFileName() + "\" already exists in " + target.getParentDirectory().getFullPathName()
                  + ". Replace it with this session?";
    box.buttons = { { "Replace", replaceResult }, { "Cancel", 0 } };
    recordingDialogs->showBox (box, [safe = SafePointer<MainComponent> (this), target] (int result) {
        if (safe != nullptr && result == replaceResult)
            safe->saveSession (target);
    });
}

void MainComponent::showLoadSessionDialog()
{
    recordingDialogs->chooseFileToOpenFrom (getSessionsFolder(), "Load Session", "*.twh",
                                            [safe = SafePointer<MainComponent> (this)] (const juce::Array<juce::File>& chosen) {
                                                if (safe != nullptr && ! chosen.isEmpty() && chosen[0].existsAsFile())
                                                    safe->loadSession (chosen[0]);
                                            });
}

void MainComponent::saveSession (const juce::File& file, std::function<void (bool written)> onSaved)
{
    // Only the snapshot is taken here; the playlist's elements, the formatting and
    // the synced writes of the session and its companion are the worker's. The
    // whole document is written once, so a failed write leaves the previous
    // session exactly as it was.
    auto snapshot = std::make_shared<SessionSnapshot>();
    snapshot->document = buildSessionDocument (engine);
    snapshot->tracks = writePanelSections (*snapshot->document);
    snapshot->mappings = makeMappingDocument (midiMapper);
    sessionFiles.run (
        file.getFullPathName(),
        [file, snapshot] {
            if (! writeSessionFiles (file, *snapshot))
                return false;
            if (file != getLastSessionFile())
                addRecentSession (file);
            return true;
        },
        [safe = SafePointer<MainComponent> (this), file, snapshot, onSaved = std::move (onSaved)] (bool written) {
            if (safe == nullptr)
                return;
            if (written)
                safe->rememberSession (file, std::move (snapshot->document));   // the worker is done with it
            if (written && safe->onSessionMappings)
                safe->onSessionMappings (true, getSessionCompanionFile (file));
            if (onSaved)
                onSaved (written);
        });
}

bool MainComponent::loadSession (const juce::File& file, std::function<void (bool loaded)> onLoaded)
{
    if (! file.existsAsFile())
        return false;
    readSession (file, {}, std::move (onLoaded));
    return true;
}

void MainComponent::readSession (const juce::File& file, std::function<void()> beforeRead,
                                 std::function<void (bool loaded)> onLoaded)
{
    engine.echoSettingsFromSession = true;
    // Parsed on the worker's thread (a long playlist's session takes longer than
    // a frame), after any save of the same file asked for before.
    auto read = std::make_shared<SessionRead>();
    sessionFiles.run (
        "load " + file.getFullPathName(),
        [file, read, beforeRead = std::move (beforeRead)] {
            if (beforeRead)
                beforeRead();
            read->document = readSessionDocument (file);
            if (read->document != nullptr)
                read->mappings = readSessionCompanion (file);
            return read->document != nullptr;
        },
        [safe = SafePointer<MainComponent> (this), file, read, onLoaded = std::move (onLoaded)] (bool loaded) {
            if (safe == nullptr)
                return;
            if (loaded)
            {
                safe->applyLoadedSession (file, *read);
                safe->rememberSession (file, std::move (read->document));
            }
            if (onLoaded)
                onLoaded (loaded);
        });
}

void MainComponent::applyLoadedSession (const juce::File& file, const SessionRead& read)
{
    applySessionDocument (engine, *read.document);
    applySessionMappings (file, read.mappings.get());
    readPanelSections (*read.document);
    // Through the worker, so it never races the list a save in hand writes. The
    // last session's copy stands for the session it was taken from.
    if (file != getLastSessionFile())
        sessionFiles.run ("recent list", [file] {
            addRecentSession (file);
            return true;
        });
    refreshPanelsFromEngine();
}

// A session saved or loaded becomes the last session: the copy holds the
// document as saved or read and the mappings now in use (those the session
// brought, or the ones kept when it had none). The copy itself, loaded, is not:
// it stands for the session it was taken from.
void MainComponent::rememberSession (const juce::File& file, std::unique_ptr<juce::XmlElement> document)
{
    if (file == getLastSessionFile())
        return;
    lastSessionCopy.keep (std::move (document), makeMappingDocument (midiMapper));
}

bool MainComponent::hasLastSession() const
{
    return lastSessionCopy.isPending() || getLastSessionFile().existsAsFile();
}

void MainComponent::loadLastSession()
{
    if (! hasLastSession())
        return;
    // A copy still on its way is the last session: the worker's thread waits
    // for it to be on disk before reading, the window never does. The copy
    // outlives the worker, which is joined first.
    readSession (getLastSessionFile(), [copy = &lastSessionCopy] { copy->flush(); });
}

void MainComponent::refreshBandButtons()
{
    const auto low = engine.delay.bandLow.load(), mid = engine.delay.bandMid.load(), top = engine.delay.bandTop.load();
    deck1Panel->setEchoBands (low, mid, top);
    deck2Panel->setEchoBands (low, mid, top);
    delayPanel->setBandSendButtons (low, mid, top);
}

void MainComponent::refreshPanelsFromEngine()
{
    delayPanel->syncFromEngine();
    reverbPanel->syncFromEngine();
    eqPanel->syncFromEngine();
    crossoverPanel->refreshFromEngine();
    sirenPanel->refreshFromEngine();
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        panel->syncFromEngine();
    for (auto [panel, phaser] : { std::pair { deck1Panel.get(), &engine.deck1Phaser },
                                  std::pair { deck2Panel.get(), &engine.deck2Phaser } })
    {
        panel->setPhaserOn (phaser->enabled.load());
        panel->setPhaserRate (phaser->rate.load());
    }
    refreshBandButtons();
    reverbPanel->syncFromEngine();
    const auto mode = engine.cueMode.load();
    // Any number a file brings beyond the known modes shows as the external device, as it always has.
    header.cueModeBox.setSelectedId (mode == CueMode::off     ? CueModeBoxItem::off
                              : mode == CueMode::split ? CueModeBoxItem::split
                                                       : CueModeBoxItem::externalDevice,
                              juce::dontSendNotification);
    deck1Panel->cueButton.setToggleState (engine.cueDeck1.load(), juce::dontSendNotification);
    deck2Panel->cueButton.setToggleState (engine.cueDeck2.load(), juce::dontSendNotification);
    if (extInputPanel != nullptr)
        extInputPanel->repaint();
    resized();
    repaint();
}
