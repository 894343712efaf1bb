/*
 * Tries a real connection to the X display through libX11, loaded just for the test, and turns a
 * failure into a message to print. An unset or empty name, a missing library or function and a
 * refused connection all give that same message.
 */
#include "app/DisplayCheck.h"

#include <dlfcn.h>

namespace
{
// Opens and closes a connection to the display; false when it does not answer.
bool displayAnswers (const char* displayName)
{
    if (displayName == nullptr || *displayName == 0)
        return false;
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    using Open = void* (*) (const char*);
    using Close = int (*) (void*);
    const auto open = reinterpret_cast<Open> (dlsym (library, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close> (dlsym (library, "XCloseDisplay"));
    // Connects only when both functions were found, so an opened display can also be closed.
    auto* display = open != nullptr && close != nullptr ? open (displayName) : nullptr;
    if (display != nullptr)
        close (display);
    dlclose (library);
    return display != nullptr;
}
}   // namespace

juce::String displayCheck::problemWith (const char* displayName)
{
    if (displayAnswers (displayName))
        return {};
    return "Tarn Wick Hub needs an X11 display (DISPLAY=" + juce::String (displayName != nullptr ? displayName : "")
           + "): start it from an X session or XWayland";
}
