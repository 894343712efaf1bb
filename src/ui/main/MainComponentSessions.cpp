// The SESSION menu and its dialogs, and the panels following a loaded session;
// the save and the load are the core's (app/SessionController.h).
#include "ui/main/MainComponent.h"

#include "app/RecentSessions.h"
#include "app/SessionDocument.h"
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
    core.sessions.setFace (this);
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
    buildSessionMenu (recent, core.sessions.hasLastSession())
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
        core.sessions.loadLastSession();
    else if (id >= firstRecentItem && id - firstRecentItem < recent.size() && existsAsSession (recent[id - firstRecentItem]))
        core.sessions.load (juce::File (recent[id - firstRecentItem]));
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
        core.sessions.save (target);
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
            safe->core.sessions.save (target);
    });
}

void MainComponent::showLoadSessionDialog()
{
    recordingDialogs->chooseFileToOpenFrom (getSessionsFolder(), "Load Session", "*.twh",
                                            [safe = SafePointer<MainComponent> (this)] (const juce::Array<juce::File>& chosen) {
                                                if (safe != nullptr && ! chosen.isEmpty() && chosen[0].existsAsFile())
                                                    safe->core.sessions.load (chosen[0]);
                                            });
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
    if (drawers.extInputPanel != nullptr)
        drawers.extInputPanel->repaint();
    resized();
    repaint();
}
