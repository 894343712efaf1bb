// The RADIO control of the main component.
#include "ui/main/MainComponent.h"

void MainComponent::updateRadioDisplay()
{
}
