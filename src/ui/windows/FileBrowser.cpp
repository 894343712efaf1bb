/*
 * Lets the user walk through folders and pick files to open or a name to save under. Each change
 * of folder goes through showFolder(), which empties the list and has startListing() read the
 * folder; showRows() then filters the result and tells the owner through onChoiceChanged. Opening
 * takes its files from the list's selection, saving from the name box, and chosenFiles() answers
 * for both. Names are kept twice, as exact bytes for building paths and as readable text for
 * showing, and offeredName links the text in the name box back to its bytes.
 */
#include "ui/windows/FileBrowser.h"

#include "platform/PathBytes.h"
#include "ui/look/ReadableInk.h"

#include <algorithm>
#include <cstring>

namespace
{
// Compares the bytes and not the readable text, so two paths that look alike on screen still count
// as different.
bool sameBytes (const juce::String& a, const juce::String& b)
{
    return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) == 0;
}

juce::String pathOfSpecialFolder (juce::File::SpecialLocationType location)
{
    return juce::File::getSpecialLocation (location).getFullPathName();
}
}   // namespace

FileBrowser::FileBrowser (const juce::String& patterns, Mode modeToUse, const juce::File& initial) : mode (modeToUse)
{
    // "*.wav;*.AIFF" gives .wav and .aiff, with the dot kept. Patterns of other forms add nothing,
    // and with no usable pattern only folders are listed.
    for (auto pattern : juce::StringArray::fromTokens (patterns, ";", {}))
    {
        pattern = pattern.trim();
        if (pattern == "*" || pattern == "*.*")
            everyFile = true;
        else if (pattern.startsWith ("*."))
            extensions.push_back (pattern.substring (1).toLowerCase());
    }

    addAndMakeVisible (pathBox);
    pathBox.setEditableText (true);
    const juce::StringArray shortcutNames { "/", "Home folder", "Desktop" };
    shortcutFolders = { "/", pathOfSpecialFolder (juce::File::userHomeDirectory), pathOfSpecialFolder (juce::File::userDesktopDirectory) };
    // Ids start at 1 because 0 means no selection in a combo box. Id n stands for
    // shortcutFolders[n - 1], a match that rememberVisited() and pathEntered() rely on.
    for (int i = 0; i < shortcutNames.size(); ++i)
        pathBox.addItem (shortcutNames[i], i + 1);
    pathBox.addSeparator();
    pathBox.onChange = [this] { pathEntered(); };

    addAndMakeVisible (list);
    list.setModel (this);
    list.setRowHeight (rowHeight);
    list.setOutlineThickness (1);
    list.setMultipleSelectionEnabled (mode.multiple);

    addAndMakeVisible (nameBox);
    nameBox.setMultiLine (false);
    nameBox.setSelectAllWhenFocused (true);
    // Opening takes the files picked in the list, never text: the box would turn
    // a name's bytes that are no UTF-8 into other characters.
    nameBox.setReadOnly (! mode.saving || mode.multiple);
    nameBox.onReturnKey = [this] { nameEntered(); };
    nameBox.onTextChange = [this] {
        if (onChoiceChanged)
            onChoiceChanged();
    };
    nameLabel.setText ("file:", juce::dontSendNotification);
    nameLabel.attachToComponent (&nameBox, true);

    makeUpButton();
    lookAndFeelChanged();

    // No path starts in the working directory and a folder is shown itself. Anything else,
    // existing or not, is split: /music/take.wav shows /music and offers take.wav.
    const auto path = initial.getFullPathName();
    auto start = path;
    if (path.isEmpty())
        start = juce::File::getCurrentWorkingDirectory().getFullPathName();
    else if (! initial.isDirectory())
    {
        start = folderOf (path).getFullPathName();
        offeredName = fileNameOf (path);
        nameBox.setText (readableText (offeredName), false);
    }
    showFolder (start);
}

FileBrowser::~FileBrowser()
{
    // The list holds a pointer to this object as its model, so it is detached before the members
    // are torn down.
    list.setModel (nullptr);
}

void FileBrowser::showFolder (const juce::String& path)
{
    shownFolder = path.isEmpty() ? juce::String ("/") : path;
    rememberVisited (shownFolder);
    // Set without a notification, since onChange would lead through pathEntered() back into this
    // method.
    pathBox.setText (readableText (shownFolder), juce::dontSendNotification);
    upButton->setEnabled (! sameBytes (shownFolder, "/") && folderOf (shownFolder).isDirectory());
    // Emptied at once, so that no row of the old folder can be opened against the new path before
    // the listing arrives.
    rows.clear();
    list.deselectAllRows();
    list.updateContent();
    list.scrollToEnsureRowIsOnscreen (0);
    startListing();
}

void FileBrowser::showParentFolder()
{
    if (! sameBytes (shownFolder, "/"))
        showFolder (folderOf (shownFolder).getFullPathName());
}

// Unlike showFolder(), this leaves the present rows standing until the new listing replaces them.
void FileBrowser::refresh()
{
    startListing();
}

void FileBrowser::startListing()
{
    listing = true;
    // A result is dropped unless its number is still the latest: if listing 8 starts before 7 has
    // come back, only the rows of 8 reach showRows().
    const auto number = ++listingNumber;
    // Shared by both functions below, so it lives as long as either needs it. The first one works
    // on its own copy of the path and never touches the browser.
    auto listed = std::make_shared<std::vector<Row>>();
    lister.run (
        "listing",
        [folder = shownFolder, listed] {
            for (auto& entry : listFolder (folder))
                listed->push_back ({ std::move (entry), {} });
            // Converted once per entry here, as the sort compares each name many times.
            for (auto& row : *listed)
                row.shown = readableText (row.entry.name);
            std::sort (listed->begin(), listed->end(), [] (const Row& a, const Row& b) {
                // Natural order puts "take 2" before "take 10". Names that compare equal fall back
                // to their bytes, so the result does not depend on the order they were read in.
                // Folders and files are sorted together.
                const auto order = a.shown.compareNatural (b.shown);
                return order != 0 ? order < 0 : std::strcmp (a.entry.name.toRawUTF8(), b.entry.name.toRawUTF8()) < 0;
            });
            return true;
        },
        [this, number, listed] (bool) {
            if (number == listingNumber)   // a later folder's listing is on its way
                showRows (std::move (*listed));
        });
}

bool FileBrowser::takes (const FolderEntry& entry) const
{
    // The dot rule hides folders too, while the patterns below apply to files only.
    if (entry.name.toRawUTF8()[0] == '.' && ! showHidden)
        return false;
    return entry.isFolder || everyFile
           || std::any_of (extensions.begin(), extensions.end(),
                           [&] (const juce::String& extension) { return hasExtension (entry.name, extension); });
}

void FileBrowser::showRows (std::vector<Row> listed)
{
    listing = false;
    rows.clear();
    for (auto& row : listed)
        if (takes (row.entry))
            rows.push_back (std::move (row));
    // The selection is kept by row number, and the numbers now stand for other entries.
    list.deselectAllRows();
    list.updateContent();
    list.repaint();

    // The offered name is picked once it is listed, unless another was typed meanwhile.
    if (offeredName.isNotEmpty() && nameBox.getText() == readableText (offeredName))
        for (int row = 0; row < rowCount(); ++row)
            if (! rows[(size_t) row].entry.isFolder && sameBytes (rows[(size_t) row].entry.name, offeredName))
            {
                list.selectRow (row);
                break;
            }
    if (onChoiceChanged)
        onChoiceChanged();
}

juce::Array<juce::File> FileBrowser::chosenFiles() const
{
    juce::Array<juce::File> files;
    if (! mode.saving)
    {
        // Each row is checked against rowCount() because showFolder() empties `rows` before it
        // clears the selection. Selected folders are passed over.
        const auto selected = list.getSelectedRows();
        for (int i = 0; i < selected.size(); ++i)
            if (const auto row = selected[i]; row < rowCount() && ! rows[(size_t) row].entry.isFolder)
                files.add (fileAtPath (pathInFolder (shownFolder, rows[(size_t) row].entry.name)));
        return files;
    }
    const auto typed = nameBox.getText();
    if (typed.isEmpty())
        return files;
    // While the box still shows the offered name unchanged, its exact bytes are used; an edited
    // name is taken as typed.
    const auto name = offeredName.isNotEmpty() && typed == readableText (offeredName) ? offeredName : typed;
    const auto file = fileAtPath (name.startsWithChar ('/') ? name : pathInFolder (shownFolder, name));
    // A name that is an existing folder gives no file, and nameEntered() takes that empty result
    // as its sign to enter the folder.
    if (! file.isDirectory())
        files.add (file);
    return files;
}

void FileBrowser::focusFirstControl()
{
    if (mode.saving)
        nameBox.grabKeyboardFocus();
    else
        list.grabKeyboardFocus();
}

void FileBrowser::selectedRowsChanged (int)
{
    juce::StringArray names;
    const auto selected = list.getSelectedRows();
    for (int i = 0; i < selected.size(); ++i)
        if (const auto row = selected[i]; row < rowCount() && ! rows[(size_t) row].entry.isFolder)
            names.add (rows[(size_t) row].shown);

    if (! mode.saving)
        nameBox.setText (names.joinIntoString (", "), false);
    else if (names.size() == 1)   // a file to save over; a folder leaves the name typed
    {
        // Keeps the bytes behind the shown text, so that chosenFiles() names this very file.
        offeredName = rows[(size_t) selected[0]].entry.name;
        nameBox.setText (names[0], false);
    }
    // Called by hand because the name box was set without a notification.
    if (onChoiceChanged)
        onChoiceChanged();
}

void FileBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    open (row);
}

void FileBrowser::returnKeyPressed (int lastRowSelected)
{
    open (lastRowSelected);
}

juce::String FileBrowser::getNameForRow (int row)
{
    return row >= 0 && row < rowCount() ? rows[(size_t) row].shown : juce::String();
}

void FileBrowser::open (int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const auto& entry = rows[(size_t) row].entry;
    if (entry.isFolder)
    {
        // The new path is built before showFolder() empties `rows`, which ends the life of
        // `entry`; it must not be used after this call.
        showFolder (pathInFolder (shownFolder, entry.name));
        return;
    }
    // Selected first so that chosenFiles() includes this row when the owner asks. A row already
    // selected is left alone, which keeps a multiple selection whole.
    if (! list.isRowSelected (row))
        list.selectRow (row);
    if (onFileOpened)
        onFileOpened();
}

void FileBrowser::nameEntered()
{
    const auto typed = nameBox.getText();
    if (mode.saving && typed.isNotEmpty() && chosenFiles().isEmpty())
    {
        // A folder's name: into it, as a double click would.
        const auto name = typed == readableText (offeredName) ? offeredName : typed;
        showFolder (fileAtPath (name.startsWithChar ('/') ? name : pathInFolder (shownFolder, name)).getFullPathName());
        // The folder's name has served its purpose; left in the box, it would be taken for a file
        // name inside the new folder.
        offeredName.clear();
        nameBox.clear();
        return;
    }
    if (onFileOpened)
        onFileOpened();
}

void FileBrowser::pathEntered()
{
    // The id is 0 when the text was typed and matches no item, which leads on to the path handling
    // below.
    const auto id = pathBox.getSelectedId();
    if (id > 0 && id <= static_cast<int> (shortcutFolders.size()))
    {
        showFolder (shortcutFolders[(size_t) id - 1]);
        return;
    }
    // A typed path: the nearest folder it lies in.
    const auto typed = pathBox.getText().trim().unquoted();
    if (typed.isEmpty() || typed == readableText (shownFolder))
        return;
    auto folder = fileAtPath (typed.startsWithChar ('/') ? typed : pathInFolder (shownFolder, typed));
    // Climbs until a folder exists: with only /music present, /music/old/take.wav goes to
    // /music/old and then /music. The one-byte path "/" ends the climb in any case.
    while (! folder.isDirectory() && byteCountOf (folder.getFullPathName()) > 1)
        folder = folderOf (folder.getFullPathName());
    showFolder (folder.getFullPathName());
}

void FileBrowser::rememberVisited (const juce::String& path)
{
    if (std::any_of (shortcutFolders.begin(), shortcutFolders.end(), [&] (const juce::String& known) { return sameBytes (known, path); }))
        return;
    shortcutFolders.push_back (path);
    // The size after the push is the new id: the first folder added to the three shortcuts gets id
    // 4 and sits at index 3. Entries are never removed, so the ids stay in step.
    pathBox.addItem (readableText (path), static_cast<int> (shortcutFolders.size()));
}

bool FileBrowser::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown() && (key.getKeyCode() == 'H' || key.getKeyCode() == 'h'))
    {
        showHidden = ! showHidden;
        // The folder has to be read again because showRows() kept none of the entries that takes()
        // refused.
        refresh();
        return true;
    }
    return false;
}

void FileBrowser::makeUpButton()
{
    // The enabled state is carried over to the new button, as a change of look does not pass
    // through showFolder(), which sets it.
    const auto enabled = upButton == nullptr || upButton->isEnabled();
    upButton.reset (getLookAndFeel().createFileBrowserGoUpButton());
    addAndMakeVisible (*upButton);
    upButton->setTooltip ("Go up to parent directory");
    upButton->setEnabled (enabled);
    upButton->onClick = [this] { showParentFolder(); };
}

void FileBrowser::lookAndFeelChanged()
{
    if (upButton != nullptr)
        makeUpButton();
    pathBox.setColour (juce::ComboBox::backgroundColourId, findColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId));
    pathBox.setColour (juce::ComboBox::textColourId, findColour (juce::FileBrowserComponent::currentPathBoxTextColourId));
    pathBox.setColour (juce::ComboBox::arrowColourId, findColour (juce::FileBrowserComponent::currentPathBoxArrowColourId));
    nameBox.setColour (juce::TextEditor::backgroundColourId, findColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId));
    // Setting the colour id alone would leave text already in the box in its old colour.
    nameBox.applyColourToAllText (findColour (juce::FileBrowserComponent::filenameBoxTextColourId));
    // On the dialog's own ground, which stays as it is in every theme.
    nameLabel.setColour (juce::Label::textColourId, findColour (juce::AlertWindow::textColourId));
    // The button made above has no bounds until the layout runs again.
    resized();
    repaint();
}

void FileBrowser::resized()
{
    if (upButton == nullptr)
        return;
    auto area = getLocalBounds().reduced (sideMargin, gap / 2);
    auto top = area.removeFromTop (controlHeight);
    upButton->setBounds (top.removeFromRight (upButtonWidth));
    top.removeFromRight (gap);
    pathBox.setBounds (top);
    auto bottom = area.removeFromBottom (controlHeight);
    bottom.removeFromLeft (labelWidth);   // the attached "file:" label
    nameBox.setBounds (bottom);
    list.setBounds (area.reduced (0, gap));
}

void FileBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= rowCount())
        return;
    const auto& shown = rows[(size_t) row];
    if (selected)
        g.fillAll (findColour (juce::DirectoryContentsDisplayComponent::highlightColourId));

    auto area = juce::Rectangle<int> (0, 0, width, height);
    const auto iconArea = area.removeFromLeft (height + gap).reduced (3).toFloat();
    auto& look = getLookAndFeel();
    if (const auto* icon = shown.entry.isFolder ? look.getDefaultFolderImage() : look.getDefaultDocumentFileImage())
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

    // Readable on the list's ground in every theme: the look's file-list ink is
    // the dark scheme's, and the list takes the theme's background.
    const auto ground = selected ? findColour (juce::DirectoryContentsDisplayComponent::highlightColourId)
                                 : list.findColour (juce::ListBox::backgroundColourId);
    const auto text = readableOn (findColour (selected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                                       : juce::DirectoryContentsDisplayComponent::textColourId),
                                  ground);
    if (! shown.entry.isFolder && width >= detailsMinWidth)
    {
        // Its length and when it last changed, dimmer, at the right.
        const juce::Font detailFont (detailFontHeight);
        const auto columnWidth = [&] (const char* widest) { return detailFont.getStringWidth (widest) + gap; };
        area.removeFromRight (gap);
        // Columns are cut from the right, first the date and then the size, and the name gets what
        // is left. Widths come from sample texts and not from the row's own, so the columns line
        // up down the list.
        const auto dateArea = area.removeFromRight (columnWidth ("30 May '00 00:00"));
        const auto sizeArea = area.removeFromRight (columnWidth ("1023.9 MB"));
        // Dimming takes contrast away, so the paler ink is fitted to the row's ground once more.
        g.setColour (readableOn (text.withMultipliedAlpha (0.5f), ground));
        g.setFont (detailFont);
        g.drawFittedText (shown.entry.modified.formatted ("%d %b '%y %H:%M"), dateArea, juce::Justification::centredRight, 1);
        g.drawFittedText (juce::File::descriptionOfSizeInBytes (shown.entry.sizeBytes), sizeArea,
                          juce::Justification::centredRight, 1);
    }
    g.setColour (text);
    g.setFont (nameFontHeight);
    g.drawFittedText (shown.shown, area.withTrimmedRight (gap), juce::Justification::centredLeft, 1);
}
