#include "ui/playlist/CompactPlayerComponent.h"

void CompactPlayerComponent::timerCallback() {}
