/*
 * Builds the modal window in which files are picked for opening or saving. Content lays out the
 * browser and the buttons and leaves each decision to FileDialog, whose constructor joins their
 * callbacks to choose(), cancel() and askForNewFolder(). An answer travels as the modal result
 * alone: 1 for chosen, 0 for cancelled. The callback set up in launch() then reads the files from
 * the browser, hides the window and tells the caller. Questions asked on the way are asynchronous,
 * so their callbacks hold safe pointers to the dialog.
 */
#include "ui/windows/FileDialog.h"

#include "platform/FolderListing.h"
#include "platform/PathBytes.h"

#include <sys/stat.h>

namespace
{
// Asks the default look-and-feel because the colour is needed for the base class constructor,
// before the window exists to be asked.
juce::Colour dialogBackground()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::AlertWindow::backgroundColourId);
}

// The compact player stays above other windows: a dialog opened from it must too.
bool anyWindowAlwaysOnTop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->isVisible() && window->isAlwaysOnTop())
            return true;
    return false;
}
}   // namespace

class FileDialog::Content final : public juce::Component
{
public:
    static constexpr int defaultWidth = 600, defaultHeight = 500;
    static constexpr int buttonHeight = 26, buttonMargin = 16, buttonGap = 14, titleGap = 8;

    explicit Content (const Request& request)
        : browser (request.patterns, { request.saving, request.multiple }, request.initial),
          choose (request.saving ? "Save" : "Open"),
          saving (request.saving)
    {
        // The name doubles as the heading's text: resized() reads it back through getName().
        setName (request.title);
        addAndMakeVisible (browser);
        addAndMakeVisible (choose);
        choose.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
        addAndMakeVisible (cancel);
        cancel.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
        // Added hidden; choiceChanged() decides when it shows.
        addChildComponent (newFolder);
        // Clicks on the bare background pass through to the window, while the browser and the
        // buttons still get theirs.
        setInterceptsMouseClicks (false, true);
    }

    void choiceChanged()
    {
        // Without a choice the button is greyed, yet choose() checks again, since Return and a
        // double click reach it without the button.
        choose.setEnabled (! browser.chosenFiles().isEmpty());
        newFolder.setVisible (saving && fileAtPath (browser.folder()).isDirectory());
    }

    void paint (juce::Graphics& g) override
    {
        // Draws the layout that resized() made, so the heading follows the width last laid out.
        title.draw (g, getLocalBounds().reduced (titleGap).removeFromTop ((int) title.getHeight()).toFloat());
    }

    void resized() override
    {
        auto area = getLocalBounds();
        // Laid out first, because the height the text wraps to decides where the browser begins.
        // At a width of 600 the text gets 584.
        title.createLayout (getLookAndFeel().createFileChooserHeaderText (getName(), {}), (float) (getWidth() - 2 * titleGap));
        area.removeFromTop ((int) title.getHeight() + 2 * titleGap);
        // A strip 26 + 2 * 8 = 42 high, cut by 8 above and below, leaves exactly the buttons' 26.
        auto buttons = area.removeFromBottom (buttonHeight + 2 * titleGap).reduced (buttonMargin, titleGap);
        browser.setBounds (area);
        // Widths come before places: the lines below read each button's fitted width to cut its
        // share from the strip.
        for (auto* button : { &choose, &cancel, &newFolder })
            button->changeWidthToFitText (buttonHeight);
        choose.setBounds (buttons.removeFromRight (choose.getWidth() + buttonMargin));
        buttons.removeFromRight (buttonGap);
        cancel.setBounds (buttons.removeFromRight (cancel.getWidth()));
        newFolder.setBounds (buttons.removeFromLeft (newFolder.getWidth()));
    }

    FileBrowser browser;
    juce::TextButton choose, cancel { "Cancel" }, newFolder { "New Folder" };

private:
    bool saving;
    juce::TextLayout title;
};

FileDialog::FileDialog (const Request& request)
    : juce::ResizableWindow (request.title, dialogBackground(), true), warnBeforeReplacing (request.warnBeforeReplacing)
{
    // The window takes ownership in the next line and deletes the content in its base class
    // destructor; the member is only a way to reach it.
    content = new Content (request);
    setContentOwned (content, false);
    setResizable (true, true);
    setResizeLimits (300, 300, 1200, 1000);   // room for the list and the buttons, no larger than a screen
    // Read once, here. The dialog is already on the desktop but not yet visible, so it does not
    // count itself.
    setAlwaysOnTop (anyWindowAlwaysOnTop());

    content->browser.onChoiceChanged = [this] { content->choiceChanged(); };
    content->browser.onFileOpened = [this] { choose(); };
    content->choose.onClick = [this] { choose(); };
    content->cancel.onClick = [this] { cancel(); };
    content->newFolder.onClick = [this] { askForNewFolder(); };
    // The browser was built before its callback was set, so the buttons' first state is worked out
    // by hand.
    content->choiceChanged();
}

FileDialog::~FileDialog()
{
    // If the dialog is still open, this ends its modal state; the callback from launch() then
    // finds its weak reference empty and tells nobody.
    exitModalState (0);
}

void FileDialog::launch (Finished onFinished)
{
    centreWithSize (Content::defaultWidth, Content::defaultHeight);
    // The last argument, false, keeps the modal manager from deleting the dialog when it is
    // dismissed: that stays with its owner.
    enterModalState (true, juce::ModalCallbackFunction::create ([weak = juce::WeakReference<FileDialog> (this), done = std::move (onFinished)] (int result) {
                         auto* self = weak.get();
                         if (self == nullptr)
                             return;
                         // Copied out before the caller is told, because the caller may destroy
                         // the dialog: nothing may touch self after done().
                         const auto chosen = result != 0 ? self->getBrowser().chosenFiles() : juce::Array<juce::File>();
                         self->setVisible (false);   // answered: gone from the screen
                         done (chosen);
                     }),
                     false);
    // Comes after enterModalState(), which takes the keyboard for the window itself and would undo
    // an earlier focus.
    content->browser.focusFirstControl();
}

FileDialog::Finished FileDialog::firstFileTo (std::function<void (const juce::File&)> onChosen)
{
    return [onChosen = std::move (onChosen)] (const juce::Array<juce::File>& chosen) {
        onChosen (chosen.isEmpty() ? juce::File() : chosen.getFirst());
    };
}

FileBrowser& FileDialog::getBrowser() noexcept
{
    return content->browser;
}

void FileDialog::choose()
{
    const auto chosen = getBrowser().chosenFiles();
    if (chosen.isEmpty())
        return;
    // Only the first file is looked at. With the question asked, the dialog stays modal until the
    // answer comes.
    if (warnBeforeReplacing && chosen.getFirst().exists())
        askBeforeReplacing (chosen.getFirst());
    else
        exitModalState (1);
}

void FileDialog::cancel()
{
    exitModalState (0);
}

bool FileDialog::keyPressed (const juce::KeyPress& key)
{
    // Matches the bare keys only: Return with a modifier held is not taken and is passed on.
    if (key == juce::KeyPress::escapeKey)
        cancel();
    else if (key == juce::KeyPress::returnKey)
        choose();
    else
        return false;
    return true;
}

void FileDialog::askBeforeReplacing (const juce::File& existing)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("File already exists")
                             .withMessage ("There's already a file called: " + readableText (existing.getFullPathName())
                                           + "\n\nAre you sure you want to overwrite it?")
                             .withButton ("Overwrite")
                             .withButton ("Cancel")
                             .withAssociatedComponent (this);
    juce::AlertWindow::showAsync (options, [safe = juce::Component::SafePointer<FileDialog> (this)] (int result) {
        // 1 is the first button, Overwrite. Any other answer leaves the dialog open with its
        // choice as it was.
        if (safe != nullptr && result == 1)
            safe->exitModalState (1);
    });
}

void FileDialog::askForNewFolder()
{
    auto* ask = new juce::AlertWindow ("New Folder", "Please enter the name for the folder", juce::MessageBoxIconType::NoIcon, this);
    // The field is found again by this name when the box is answered, so both strings must match.
    ask->addTextEditor ("Folder Name", {}, {}, false);
    ask->addButton ("Create Folder", 1, juce::KeyPress (juce::KeyPress::returnKey));
    ask->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The modal manager calls back before it deletes the box, so its field can still be read there.
    ask->enterModalState (true, juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<FileDialog> (this), ask] (int result) {
                              if (safe != nullptr && result == 1)
                                  safe->makeFolder (ask->getTextEditorContents ("Folder Name"));
                          }),
                          true);
}

void FileDialog::makeFolder (const juce::String& typedName)
{
    // Drops characters such as slashes, so "a/b" becomes "ab": one folder directly inside the one
    // shown. If nothing is left, no folder is made and no message appears.
    const auto name = juce::File::createLegalFileName (typedName);
    if (name.isEmpty())
        return;
    // Made at its bytes: the framework's createDirectory cuts the parent's path as
    // text, wrongly inside a folder whose name is not UTF-8.
    const auto path = pathInFolder (getBrowser().folder(), name);
    // The mode is narrowed by the process's umask. A name already taken fails here too and gets
    // the same message.
    if (::mkdir (path.toRawUTF8(), 0777) != 0)
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("New Folder")
                                          .withMessage ("Couldn't create the folder!")
                                          .withButton ("OK"),
                                      nullptr);
    // Runs after a failure as well, without waiting for the message to be closed.
    getBrowser().refresh();
}
