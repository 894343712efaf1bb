#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Opens a web page in the user's default browser. Tests replace the opener so
// that they can record the pages asked for without starting a browser.
// Message thread only.
namespace BrowserLauncher
{
using Opener = std::function<bool (const juce::String& address)>;

// Opens the page; false when the address is empty or no browser could be started.
bool openPage (const juce::String& address);

// Replaces the opener; an empty function restores the default browser.
void setOpener (Opener opener);
}   // namespace BrowserLauncher
