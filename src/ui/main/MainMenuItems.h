#pragma once

// The main window's choices by name: the cue-mode box, the recording mode and
// the item ids of the SETTINGS, AUDIO and THEME menus and of a mapping row's
// menu, one namespace each. The numbers stay as they are: the SETTINGS menu
// nests the AUDIO items at a fixed offset and tests choose items by number.
// Plain constants; any thread.

// The header's cue-mode box: one more than the engine's CueMode.
namespace CueModeBoxItem
{
enum : int
{
    off = 1,             // "CUE OFF"
    split = 2,           // "SPLIT L/R"
    externalDevice = 3   // "EXT DEVICE"
};
}   // namespace CueModeBoxItem

// What REC records (RecordingControl::mode).
namespace RecordingMode
{
enum : int
{
    stereoMix = 0,   // the master as one stereo file
    multitrack = 1   // each source dry to a file of its own
};
}   // namespace RecordingMode

// The AUDIO menu after its header. The SETTINGS menu's "Audio" submenu holds
// the same items at these plus `inSettingsMenu`.
namespace AudioMenuItem
{
enum : int
{
    deviceSettings = 1,    // "Audio Device Settings..."
    cueDevice = 2,         // "Cue Device..."
    vinylStopMode = 3,     // "Vinyl Stop Mode"
    firstCueMode = 10,     // "CUE OFF", "SPLIT L/R", "EXT DEVICE": the engine's CueMode on from here
    firstStopSpeed = 20,   // "Slow", "Medium", "Fast"
    stopDelay = 23,        // "Stop Delay On/Off"
    rewindDelay = 24,      // "Rewind Delay On/Off"
    delaySettings = 25,    // "Delay Settings..."
    inSettingsMenu = 100
};
}   // namespace AudioMenuItem

// The SETTINGS menu, besides its "Audio" submenu.
namespace SettingsMenuItem
{
enum : int
{
    midiLearn = 200,             // "Assign a Control (MIDI Learn)..."
    mappingEditor = 201,         // "View / Edit Mappings..."
    refreshMidiDevices = 202,    // "Refresh MIDI Devices"
    clearMidiMappings = 203,     // "Clear All Mappings"
    resendMidiState = 205,       // "Resend MIDI State (Relight LEDs)"
    keyAssign = 301,             // "View / Edit Assignments..."
    clearKeyAssignments = 302,   // "Clear All Assignments"
    firstTheme = 401,            // themes 0 to 4, "Dark Gray (Default)" to "Walnut Gold"
    lastBuiltInDarkTheme = 405,
    drawStyle = 406,             // "Draw Style... (Custom)"
    creamWhiteTheme = 407,       // theme 5, "Cream White (light)"
    firstWaveformColour = 410,   // "Spectrum", then the six single colours
    lastWaveformColour = 416,
    compactPlayer = 501,      // "Compact Player Mode"
    recordStereoMix = 601,    // "Use this mode" under "Stereo Mixer"
    recordMultitrack = 602,   // "Use this mode" under "Multitrack"
    description = 699         // the greyed lines that explain a recording mode
};
}   // namespace SettingsMenuItem

// The THEME menu of the header.
namespace ThemeMenuItem
{
enum : int
{
    firstTheme = 1,   // "Black" to "Sunset Dub"
    lastTheme = 4,
    greenKnobRings = 5,        // "Phosphor green"
    amberKnobRings = 6,        // "Amber gold"
    firstWaveformColour = 7,   // "Spectrum", then the six single colours
    lastWaveformColour = 13
};
}   // namespace ThemeMenuItem

// The menu of one row of the learn and key-assign menus.
namespace MappingRowMenuItem
{
enum : int
{
    assignAgain = 1,   // "Re-learn", "Re-assign"
    clear = 2          // "Clear mapping", "Clear key"
};
}   // namespace MappingRowMenuItem
