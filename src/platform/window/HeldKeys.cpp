/*
 * Keeps a set of held key codes: a press inserts its code, and a later pass erases the codes that
 * the server's keymap shows up.
 */
#include "platform/window/HeldKeys.h"

#include "platform/window/KeyboardState.h"

#include <memory>

namespace
{
// 'A' (65) becomes 97, the code of 'a', so both share one entry.
int oneCodePerKey (int keyCode) noexcept
{
    return keyCode >= 'A' && keyCode <= 'Z' ? keyCode + ('a' - 'A') : keyCode;
}
}   // namespace

HeldKeys::HeldKeys()
    : serverShowsDown ([keyboard = std::make_shared<KeyboardState>()] (int keyCode) {
          // Read anew for each code asked, so two held keys cost two round trips.
          keyboard->refresh();
          return keyboard->isDown (keyCode);
      }),
      keyEventsWait ([] { return KeyboardState::keyEventsWait(); })
{
}

bool HeldKeys::pressed (int keyCode)
{
    return held.insert (oneCodePerKey (keyCode)).second;
}

void HeldKeys::letGoOfKeysUp()
{
    if (held.empty())
        return;
    // Asked first: the keymap's answer reads in the key events sent before it.
    std::set<int> up;
    for (const auto code : held)
        if (! serverShowsDown (code))
            up.insert (code);
    if (up.empty() || keyEventsWait())
        return;
    for (const auto code : up)
        held.erase (code);
}
