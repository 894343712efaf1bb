// A header that reaches the UI past the engine's include root: the include
// check must refuse it (never compiled).
#pragma once
#include "../ui/look/Palette.h"
