#pragma once

#include "platform/FileWorker.h"
#include "platform/FolderListing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The file browser of the program's file dialogs (FileDialog): a folder's
// folders and the files its patterns take, sorted by name, with the folder's
// path above them (the root, the home folder, the desktop and each folder
// visited a click away), the way up, and the name box ("file:").
//
// The folder is listed at its names' bytes (platform/FolderListing.h) on a
// thread of the browser's own: the framework's browser lists through its
// directory iterator, which writes past a string it makes of a name whose
// bytes decode to nothing (a lone 0x80, Latin-1 "\xe0" before ASCII). A name
// shows readably (a byte that is no UTF-8 as U+FFFD) and a picked file comes
// back as its own bytes, inside a folder whose own name is not UTF-8 too.
// Names beginning with a dot are hidden until Ctrl+H shows them.
//
// Message thread only.
class FileBrowser final : public juce::Component, private juce::ListBoxModel
{
public:
    struct Mode
    {
        bool saving = false;     // a name may be typed; else the name box is read-only
        bool multiple = false;   // several files may be selected (opening)
    };

    // `patterns`: "*.wav;*.aif" by extension, "*" for every file. `initial`: the
    // folder to show, or a file whose folder is shown and whose name is offered;
    // none: the working folder.
    FileBrowser (const juce::String& patterns, Mode mode, const juce::File& initial);
    ~FileBrowser() override;

    // The folder shown, as its bytes.
    const juce::String& folder() const noexcept { return shownFolder; }
    void showFolder (const juce::String& path);
    void showParentFolder();
    // Lists the folder again.
    void refresh();

    // What the performer has chosen: opening, the files selected in the list;
    // saving, the name in the name box inside the folder (a name picked in the
    // list or offered at the start as its own bytes). None while nothing that
    // can be chosen is.
    juce::Array<juce::File> chosenFiles() const;

    // The keyboard goes to the list (opening) or to the name box (saving).
    void focusFirstControl();

    // Told when chosenFiles() may have changed.
    std::function<void()> onChoiceChanged;
    // Told when a file is opened by a double click or Return: the dialog answers.
    std::function<void()> onFileOpened;

    // The rows as shown, for the dialog's tests: true while the folder is read.
    bool isListing() const noexcept { return listing; }
    int rowCount() const noexcept { return static_cast<int> (rows.size()); }
    const FolderEntry& rowEntry (int row) const { return rows.at (static_cast<size_t> (row)).entry; }
    const juce::String& rowText (int row) const { return rows.at (static_cast<size_t> (row)).shown; }
    juce::ListBox& rowList() noexcept { return list; }

    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

private:
    struct Row
    {
        FolderEntry entry;
        juce::String shown;   // readableText of the name
    };

    // ListBoxModel
    int getNumRows() override { return rowCount(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;
    juce::String getNameForRow (int row) override;

    bool takes (const FolderEntry& entry) const;
    void startListing();
    void showRows (std::vector<Row> listed);
    void open (int row);
    void nameEntered();
    void pathEntered();
    void rememberVisited (const juce::String& path);
    void makeUpButton();

    static constexpr int controlHeight = 24, rowHeight = 22, sideMargin = 16, gap = 8, upButtonWidth = 44, labelWidth = 36;
    static constexpr float nameFontHeight = 15.0f, detailFontHeight = 11.0f;
    static constexpr int detailsMinWidth = 420;   // narrower rows show the name alone

    std::vector<juce::String> extensions;   // ".wav", lower case
    bool everyFile = false, showHidden = false, listing = false;
    Mode mode;
    juce::String shownFolder;
    juce::String offeredName;                    // saving: the bytes the name box shows readably
    std::vector<juce::String> shortcutFolders;   // the path box's items, by id - 1
    std::vector<Row> rows;
    int listingNumber = 0;

    juce::ComboBox pathBox;
    std::unique_ptr<juce::Button> upButton;
    juce::ListBox list;
    juce::TextEditor nameBox;
    juce::Label nameLabel;
    // Last, so it goes first: its destruction waits for a listing in hand and
    // drops the answers still posted, which touch the members above.
    FileWorker lister;

    JUCE_DECLARE_NON_COPYABLE (FileBrowser)
};
