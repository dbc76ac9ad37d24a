#include "controls/kodra_ruzne.h"

#include "platform/ui/MessageBoxes.h"

bool dotaz(const QString& Text, const QString& Caption)
{
    return ui::askYesNo(Text, Caption);
}
