// The SESSION menu, its choosers and its questions; the save, the load and the
// reset are the core's (app/SessionController.h).
#include "ui/main/SessionMenu.h"

#include "app/RecentSessions.h"
#include "app/SessionController.h"
#include "app/SessionDocument.h"
#include "platform/RegularFile.h"
#include "ui/main/HeaderBar.h"
#include "platform/PathBytes.h"

namespace
{
// Turns the chosen menu id into a call on `sessions`, with a file chooser or a question box in
// front of the calls that need a file or a confirmation. Answers come back through callbacks
// wrapped by whileAlive, so the work that depends on an answer sits inside the callback. The list
// of recent paths travels with the menu's callback, because the recent ids are offsets into that
// very list. Saving goes through saveChosenSession, which settles the extension before it looks
// for an existing file.
constexpr int saveItem = 1, loadItem = 2, resetItem = 3, lastSessionItem = 4, firstRecentItem = 100;
// Both can be 1 because each is compared only in its own box's callback. Cancel carries 0 in both
// boxes and matches neither.
constexpr int replaceResult = 1, resetResult = 1;

// Decides only whether a recent entry is listed; whether its contents can be read is left to
// sessions.load.
bool existsAsSession (const juce::String& path)
{
    return isRegularFile (path);
}

// Runs `step` on `menu` later, only while it is still there.
template <typename Step>
auto whileAlive (SessionMenu& menu, Step step)
{
    // The pointer is looked up when the answer arrives, not when the callback is made. `step` is
    // copied into the callback and runs after the caller has returned, so it must capture by
    // value. The generic `answer` lets one wrapper serve a menu's int, a chosen file and an array
    // of files.
    return [weak = juce::WeakReference<SessionMenu> (&menu), step] (const auto& answer) {
        if (auto* alive = weak.get())
            step (*alive, answer);
    };
}
}   // namespace

SessionMenu::SessionMenu (SessionController& sessionController, HeaderBar& headerBar,
                          std::unique_ptr<RecordingDialogs>& recordingDialogs)
    : sessions (sessionController), header (headerBar), dialogs (recordingDialogs)
{
}

SessionMenu::~SessionMenu() = default;

juce::PopupMenu SessionMenu::buildSessionMenu (const juce::StringArray& recent, bool lastSessionExists)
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
        // The id uses the position in the full list, not in the filtered menu. With three entries
        // and the second one's file gone, the ids are 100 and 102, and 102 still leads to
        // recent[2]. Numbering the visible items instead would load the wrong session.
        for (int i = 0; i < recent.size() && i < maxRecentSessions; ++i)
            if (existsAsSession (recent[i]))
                recentMenu.addItem (firstRecentItem + i, recentSessionLabel (recent[i]));
        // When none of the listed files exists the submenu is empty, and JUCE then shows its entry
        // disabled.
        menu.addSubMenu ("Recent Sessions", recentMenu);
        menu.addSeparator();
    }
    menu.addItem (resetItem, "Reset to Defaults");
    return menu;
}

void SessionMenu::showSessionMenu()
{
    // Read once and used both to build the menu and to decode its answer. Reading it again in the
    // callback could give a changed order, and an id would then point at another session.
    const auto recent = getRecentSessions();
    buildSessionMenu (recent, sessions.hasLastSession())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&header.sessionButton),
                        whileAlive (*this, [recent] (SessionMenu& menu, int result) {
                            menu.handleSessionMenuResult (result, recent);
                        }));
}

void SessionMenu::handleSessionMenuResult (int id, const juce::StringArray& recent)
{
    // A dismissed menu gives 0, which matches no branch. For recent ids the upper bound is the
    // list's size: with three entries 102 loads recent[2], while 103 is ignored.
    if (id == saveItem)
        showSaveSessionDialog();
    else if (id == loadItem)
        showLoadSessionDialog();
    else if (id == resetItem)
        confirmResetToDefaults();
    else if (id == lastSessionItem)
        sessions.loadLastSession();
    else if (id >= firstRecentItem && id - firstRecentItem < recent.size())
        sessions.load (fileAtPath (recent[id - firstRecentItem]));   // told when it has gone meanwhile
}

juce::File SessionMenu::defaultSessionFile (juce::Time now)
{
    // The time has a dash between hours and minutes because Windows does not allow a colon in file
    // names. It stops at minutes, so two saves within the same minute propose the same name.
    return getSessionsFolder().getChildFile ("Session " + now.formatted ("%Y-%m-%d %H-%M") + "." + sessionExtension);
}

void SessionMenu::showSaveSessionDialog()
{
    // `dialogs` refers to the owner's pointer and is followed at this moment, so it must hold an
    // object whenever a dialog is due.
    dialogs->chooseFileToSaveAsFrom (defaultSessionFile (juce::Time::getCurrentTime()), "Save Session", "*.twh",
                                     whileAlive (*this, [] (SessionMenu& menu, const juce::File& chosen) {
                                         menu.saveChosenSession (chosen);
                                     }));
}

void SessionMenu::saveChosenSession (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    // From here on only `target` counts. With "set" typed and "set.twh" on disk, testing `chosen`
    // would find nothing, and the save would replace the old session unasked.
    const auto target = withExtension (chosen, juce::String (".") + sessionExtension);
    if (! target.exists())
    {
        sessions.save (target);
        return;
    }
    // The chooser asked about the name typed, not the one the extension made.
    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Replace existing session?";
    box.message = "\"" + target.getFileName() + "\" already exists in " + target.getParentDirectory().getFullPathName()
                  + ". Replace it with this session?";
    box.buttons = { { "Replace", replaceResult }, { "Cancel", 0 } };
    // `target` is captured by value because the answer may come after this method has returned.
    // Any result but replaceResult leaves the existing file as it is.
    dialogs->showBox (box, whileAlive (*this, [target] (SessionMenu& menu, int result) {
                          if (result == replaceResult)
                              menu.sessions.save (target);
                      }));
}

void SessionMenu::showLoadSessionDialog()
{
    dialogs->chooseFileToOpenFrom (getSessionsFolder(), "Load Session", "*.twh",
                                   whileAlive (*this, [] (SessionMenu& menu, const juce::Array<juce::File>& chosen) {
                                       // An empty array means that nothing was chosen. Only the
                                       // first file is loaded, even if more come back.
                                       if (! chosen.isEmpty())
                                           menu.sessions.load (chosen[0]);
                                   }));
}

void SessionMenu::confirmResetToDefaults()
{
    RecordingDialogs::Box box;
    box.icon = juce::MessageBoxIconType::WarningIcon;
    box.title = "Reset to Defaults?";
    // The first piece has to be a juce::String, since two plain literals cannot be joined with +.
    box.message = juce::String ("This will reset everything to first-launch state:\n\n")
                  + "  - All EQ, Crossover, FX, and Siren settings\n"
                  + "  - Loaded tracks (decks will be cleared)\n"
                  + "  - All sample pads (A-H)\n"
                  + "  - Mic gain and sends\n"
                  + "  - Deck modes, vinyl, radio, ext input\n\n"
                  + "Your saved sessions and MIDI mappings will not be affected.\n\n"
                  + "Continue?";
    box.buttons = { { "Reset Everything", resetResult }, { "Cancel", 0 } };
    // The reset runs only from this callback, so showing the box changes nothing by itself.
    dialogs->showBox (box, whileAlive (*this, [] (SessionMenu& menu, int result) {
                          if (result == resetResult)
                              menu.sessions.resetToDefaults();
                      }));
}
