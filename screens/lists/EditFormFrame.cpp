/*
 * Builds the style and the size shared by edit forms. The style is the title text's, recast in
 * font 0, centred, in an outline of border colour 0. The bounds are scaled by the display scale.
 */
#include "screens/lists/EditFormFrame.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>

#include <framework/CeElement.h>

CeTextStyle MakeEditFormStyle(const CeTextStyle& titleText) {
    CeTextStyle style = titleText;
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.borderColor = 0;
    style.shape = kShapeOutline;
    style.alignment = kAlignCenter;
    return style;
}

void SizeEditForm(CeElement& form, int heightUnits) {
    const LONG s = g_DisplayState.displayScale;
    // The width leaves 8 units, 4 on each side. For example, at scale 2 on a 480-pixel work area
    // the form is 464 wide and 2 * heightUnits high.
    form.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, heightUnits * s);
    form.frameRect = form.bounds;
    form.textRect = form.bounds;
    form.textRect.InflateRect(-s, -s, -s, -s);
}
