// The frame of the form an edit screen of this folder shows under its title strip.
#pragma once

#include <framework/CeTextStyle.h>

class CeElement;

// The form's style: the title text's, in font 0, centred, in a black outline.
CeTextStyle MakeEditFormStyle(const CeTextStyle& titleText);

// Sizes the form to the work area's width less the 4-unit margins on both sides and
// `heightUnits` units high, its frame on its bounds and its text one unit inside them.
void SizeEditForm(CeElement& form, int heightUnits);
