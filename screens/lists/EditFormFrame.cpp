#include "screens/lists/EditFormFrame.h"

#include <context/DisplayState.h>

#include <framework/CeElement.h>

void SizeEditForm(CeElement& form, int heightUnits) {
    const LONG s = g_DisplayState.displayScale;
    form.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, heightUnits * s);
    form.frameRect = form.bounds;
    form.textRect = form.bounds;
    form.textRect.InflateRect(-s, -s, -s, -s);
}
