#include "platform/BrowserLauncher.h"

namespace
{
BrowserLauncher::Opener& replacement()
{
    static BrowserLauncher::Opener opener;
    return opener;
}
}   // namespace

bool BrowserLauncher::openPage (const juce::String& address)
{
    if (replacement())
        return replacement() (address);
    // Handing an empty address to the system would open some unrelated page.
    if (address.trim().isEmpty())
        return false;
    return juce::URL (address.trim()).launchInDefaultBrowser();
}

void BrowserLauncher::setOpener (Opener opener)
{
    replacement() = std::move (opener);
}
