// The preference bundle's start-up routine: the Settings app loads the library when
// a person opens "Nivora", then makes the principal class by name.

#include "panel/PanelClasses.h"

__attribute__((constructor)) static void nivorapanelStart()
{
    nivora::panel::registerPanelClasses();
}
